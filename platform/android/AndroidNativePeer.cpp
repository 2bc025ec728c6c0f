/*
 * Carries calls between the game and its Java side in both directions. JNI_OnLoad builds the one
 * peer and installs it; callStaticStringMethod then gets an environment for the current thread,
 * resolves the class, makes the call and undoes its own attach. The other way, the exported
 * handler turns a Java string into C characters and posts them through NDKHelper. Exceptions from
 * class lookups and Java calls are cleared before the next step, because most JNI functions may
 * not be called while one is pending.
 */
#include "platform/android/AndroidNativePeer.h"

#include <memory>

#include "services/NDKHelper.h"

namespace android {
namespace {
std::unique_ptr<AndroidNativePeer> g_peer;

// "vlq/easyndk/classes/AndroidNDKHelper" as the class loader names it.
std::string binaryName(const std::string& classPath) {
    std::string name = classPath;
    for (char& c : name)
        if (c == '/') c = '.';
    return name;
}

// Returns true when an exception was pending, so callers use it both to clean up and as their
// failure test.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}
}  // namespace

AndroidNativePeer::AndroidNativePeer(JavaVM* vm, JNIEnv* env, jclass bridgeClass) : vm_(vm) {
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = env->CallObjectMethod(bridgeClass, getClassLoader);
    // The exception test stands first so that it also runs when loader is null. On failure both
    // members stay null and findClass falls back to FindClass.
    if (!clearException(env) && loader != nullptr) {
        // A local reference ends when JNI_OnLoad returns; the global one lets later calls on other
        // threads use the loader.
        classLoader_ = env->NewGlobalRef(loader);
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        env->DeleteLocalRef(loaderClass);
    }
    clearException(env);
    if (loader) env->DeleteLocalRef(loader);
    env->DeleteLocalRef(classClass);
}

AndroidNativePeer::~AndroidNativePeer() {
    JNIEnv* env = nullptr;
    if (classLoader_ && vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        env->DeleteGlobalRef(classLoader_);
}

JNIEnv* AndroidNativePeer::environment(bool& attached) {
    attached = false;
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    // Reached only when the thread has no environment yet. For a thread attached elsewhere the
    // flag stays false, so the caller does not detach it.
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    attached = true;
    return env;
}

jclass AndroidNativePeer::findClass(JNIEnv* env, const std::string& classPath) {
    if (classLoader_ == nullptr || loadClass_ == nullptr) {
        jclass found = env->FindClass(classPath.c_str());
        return clearException(env) ? nullptr : found;
    }
    // loadClass takes the dotted name, while FindClass above takes the slashed path as given.
    jstring name = env->NewStringUTF(binaryName(classPath).c_str());
    auto found = static_cast<jclass>(env->CallObjectMethod(classLoader_, loadClass_, name));
    env->DeleteLocalRef(name);
    if (clearException(env)) {
        if (found) env->DeleteLocalRef(found);
        return nullptr;
    }
    return found;
}

bool AndroidNativePeer::callStaticStringMethod(const std::string& classPath, const std::string& method,
                                               const std::string& text) {
    bool attached = false;
    JNIEnv* env = environment(attached);
    if (env == nullptr) return false;
    bool called = false;
    if (jclass target = findClass(env, classPath)) {
        jmethodID call = env->GetStaticMethodID(target, method.c_str(), "(Ljava/lang/String;)V");
        // A missing method leaves a NoSuchMethodError pending: cleared, and the call dropped.
        const bool missing = clearException(env) || call == nullptr;
        if (!missing) {
            jstring argument = env->NewStringUTF(text.c_str());
            env->CallStaticVoidMethod(target, call, argument);
            // An exception of the Java side's own does not travel into the game.
            clearException(env);
            env->DeleteLocalRef(argument);
            called = true;
        }
        env->DeleteLocalRef(target);
    }
    // Detaching comes last, because env and the local references made through it become invalid
    // with it.
    if (attached) vm_->DetachCurrentThread();
    return called;
}

AndroidNativePeer* installedPeer() {
    return g_peer.get();
}

}  // namespace android

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jclass bridge = env->FindClass(NDKHelper::kBridgeClass);
    if (bridge == nullptr) {
        env->ExceptionClear();
        return JNI_VERSION_1_6;  // no bridge class: every outgoing call is dropped
    }
    android::g_peer = std::make_unique<android::AndroidNativePeer>(vm, env, bridge);
    env->DeleteLocalRef(bridge);
    NativePeer::install(android::g_peer.get());
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    // Uninstalled before it is freed, so that NativePeer is not left with a dangling pointer.
    NativePeer::install(nullptr);
    android::g_peer.reset();
}

// Called by the Java side from any of its threads; the message is handed to the game's main loop.
JNIEXPORT void JNICALL Java_vlq_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* env, jclass,
                                                                                      jstring json) {
    if (json == nullptr) return;
    const char* text = env->GetStringUTFChars(json, nullptr);
    // Null means the JVM could not provide the characters: nothing is posted and there is nothing
    // to release.
    if (text == nullptr) return;
    NDKHelper::postMessageFromNative(text);
    env->ReleaseStringUTFChars(json, text);
}

}  // extern "C"
