package org.cardoria.test;

import java.util.List;
import org.cardoria.blackjack.AppActivity;
import vlq.easyndk.classes.AndroidNDKHelper;

/**
 * The game's JNI glue in a real JVM: messages from a Java thread that is not the game's reach the
 * game's handlers on its main loop, the game's messages and its direct analytics call reach the Java
 * side, and calls to Java methods that do not exist are dropped without an exception.
 */
public final class JniRoundTrip {
    private static int failures = 0;

    // The game's main loop, headless, with a test handler: "echo" answers "echoed" with the same
    // parameters and posts an analytics text.
    private static native boolean setUp(String settingsFile, String storeFile);
    private static native void runFrames(int frames);
    private static native int handledCount();
    private static native boolean callJava(String classPath, String method, String text);
    private static native void postAnalytics(String text);
    private static native void tearDown();

    private static void check(boolean ok, String what) {
        if (!ok) {
            System.out.println("FAIL: " + what);
            failures++;
        }
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("cardoria_jni_test");
        check(setUp(args[0], args[1]), "the game's engine and settings start");
        Thread main = Thread.currentThread();

        // From a thread of the Java side's own.
        Thread javaThread = new Thread(() -> {
            AndroidNDKHelper.CPPNativeCallHandler(
                    "{\"calling_method_name\":\"echo\",\"calling_method_params\":{\"n\":1,\"t\":\"Zo\u00eb\"}}");
            AndroidNDKHelper.CPPNativeCallHandler(null);
            AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":");
        }, "java-side");
        javaThread.start();
        javaThread.join();
        check(handledCount() == 0, "a message waits for the main loop");
        check(AndroidNDKHelper.takeReceived().isEmpty(), "nothing answered before the main loop ran");

        runFrames(3);
        check(handledCount() == 1, "the handler ran once on the main loop, got " + handledCount());
        List<AndroidNDKHelper.Received> received = AndroidNDKHelper.takeReceived();
        check(received.size() == 1, "one message came back, got " + received.size());
        if (received.size() == 1) {
            String expected = "{\"calling_method_name\":\"echoed\",\"calling_method_params\":{\"n\":1,\"t\":\"Zo\\u00EB\"}}";
            check(received.get(0).text.equals(expected), "the answer reads " + received.get(0).text);
            check(received.get(0).thread == main, "the answer came on the game's main thread");
        }
        List<String> posted = AppActivity.takePosted();
        check(posted.size() == 1 && posted.get(0).equals("{\"app_state\":\"1\"}"),
                "the analytics text reached the main activity: " + posted);

        // Methods and classes the Java side does not have: dropped, no exception left behind.
        check(!callJava("vlq/easyndk/classes/AndroidNDKHelper", "NoSuchMethod", "{}"), "a missing method is refused");
        check(!callJava("vlq/easyndk/classes/NoSuchClass", "ReceiveCppMessage", "{}"), "a missing class is refused");
        check(callJava("vlq/easyndk/classes/AndroidNDKHelper", "ReceiveCppMessage", "{}"), "the bridge method is found");
        check(AndroidNDKHelper.takeReceived().size() == 1, "the direct call arrived");
        // A call from a thread the JVM did not start itself goes through as well.
        postAnalytics("{\"app_state\":\"0\"}");
        check(AppActivity.takePosted().size() == 1, "the analytics call from a native thread arrived");

        tearDown();
        System.out.println(failures == 0 ? "JNI round trip: ok" : "JNI round trip: " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
