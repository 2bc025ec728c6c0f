#pragma once
#include <jni.h>

#include <string>

#include "services/NativePeer.h"

namespace android {

// The Java side of the Android application, reached through JNI. It calls static Java methods
// that take one string, finding the classes through the class loader of the bridge class (so a
// thread the JVM did not start still finds the application's classes), and releases every local
// reference it makes. A missing class or method drops the call and clears the Java exception.
class AndroidNativePeer : public NativePeer {
public:
    // vm: the JVM the library was loaded into; bridgeClass: the bridge class, whose class loader
    // finds the others.
    AndroidNativePeer(JavaVM* vm, JNIEnv* env, jclass bridgeClass);
    ~AndroidNativePeer() override;

    bool callStaticStringMethod(const std::string& classPath, const std::string& method,
                                const std::string& text) override;

    // The environment of the calling thread, attaching it to the JVM when it is not yet attached
    // (attached is then true and the caller detaches it when done).
    JNIEnv* environment(bool& attached);

private:
    // A local reference to the class, or nullptr (exception cleared) when there is none.
    jclass findClass(JNIEnv* env, const std::string& classPath);

    JavaVM* vm_;
    jobject classLoader_ = nullptr;  // global reference
    jmethodID loadClass_ = nullptr;
};

// The peer installed by JNI_OnLoad, nullptr before.
AndroidNativePeer* installedPeer();

}  // namespace android
