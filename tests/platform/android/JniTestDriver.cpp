// Native side of the JNI round-trip test: the headless engine and a test handler for the Java
// program in java/org/cardoria/test/JniRoundTrip.java.
#include <jni.h>

#include <string>
#include <thread>

#include "common/BuildSettings.h"
#include "engine/app/Shutdown.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/storage/UserDefault.h"
#include "services/JavaNativeCalls.h"
#include "services/NDKHelper.h"
#include "services/NativePeer.h"

namespace {
// Neither setUp nor tearDown resets this, so the count runs on for as long as the library stays
// loaded.
int g_handled = 0;

// Returns an owned copy, so the result stays valid after the JNI characters are released. If the
// JVM cannot supply them, the result is empty and there is nothing to release.
std::string text(JNIEnv* env, jstring value) {
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string copy(chars ? chars : "");
    if (chars) env->ReleaseStringUTFChars(value, chars);
    return copy;
}
}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_cardoria_test_JniRoundTrip_setUp(JNIEnv* env, jclass, jstring settings,
                                                                     jstring store) {
    // The virtual clock and the store path come first, so the later steps run on test time and
    // against the caller's store.
    engine::Clock::instance().setVirtual(true);
    engine::UserDefault::setStorePath(text(env, store));
    std::string error;
    if (!BuildSettings::getInstance()->loadFromFile(text(env, settings), error)) return JNI_FALSE;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::Node* target = engine::Node::create();
    scene->addChild(target);
    // One incoming message exercises both ways back to Java: the parameters are echoed unchanged,
    // then an analytics post follows.
    NDKHelper::addSelector(
        "JniTest", "echo",
        [](engine::Node*, const engine::Value& params) {
            ++g_handled;
            NDKHelper::sendMessageWithParams("echoed", params);
            JavaNativeCalls::postAnalyticsData(R"({"app_state":"1"})");
        },
        target);
    // Setup also counts as failed when no native peer exists, since the calls into Java go through
    // it.
    return NativePeer::get() != nullptr ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_cardoria_test_JniRoundTrip_runFrames(JNIEnv*, jclass, jint frames) {
    // Each step is a sixtieth of a second, so 60 frames make one second of game time.
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

JNIEXPORT jint JNICALL Java_org_cardoria_test_JniRoundTrip_handledCount(JNIEnv*, jclass) {
    return g_handled;
}

JNIEXPORT jboolean JNICALL Java_org_cardoria_test_JniRoundTrip_callJava(JNIEnv* env, jclass,
                                                                        jstring classPath, jstring method,
                                                                        jstring message) {
    NativePeer* peer = NativePeer::get();
    if (peer == nullptr) return JNI_FALSE;
    return peer->callStaticStringMethod(text(env, classPath), text(env, method), text(env, message))
               ? JNI_TRUE
               : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_cardoria_test_JniRoundTrip_postAnalytics(JNIEnv* env, jclass,
                                                                         jstring message) {
    // A JNIEnv and its local references belong to the calling thread, so the text is copied before
    // the new thread starts. That thread is unknown to the JVM at first, which is the case being
    // exercised; the join keeps Java waiting until the post has returned.
    const std::string body = text(env, message);
    std::thread native([body] { JavaNativeCalls::postAnalyticsData(body); });
    native.join();
}

JNIEXPORT void JNICALL Java_org_cardoria_test_JniRoundTrip_tearDown(JNIEnv*, jclass) {
    // The handler is bound to a node in the running scene, so it is removed before the engine goes
    // down.
    NDKHelper::removeSelectorsInGroup("JniTest");
    engine::shutdown();
}

}  // extern "C"
