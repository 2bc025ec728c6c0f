package vlq.easyndk.classes;

import java.util.ArrayList;
import java.util.List;

/** The bridge class of the Java side as the game's native library sees it, recording what it gets. */
public final class AndroidNDKHelper {
    /** One message the game sent, with the thread it arrived on. */
    public static final class Received {
        public final String text;
        public final Thread thread;

        Received(String text, Thread thread) {
            this.text = text;
            this.thread = thread;
        }
    }

    private static final List<Received> received = new ArrayList<>();

    private AndroidNDKHelper() {}

    /** The game's entry point for messages from this side. */
    public static native void CPPNativeCallHandler(String json);

    /** Called by the game for every message it sends. */
    public static void ReceiveCppMessage(String json) {
        synchronized (received) {
            received.add(new Received(json, Thread.currentThread()));
        }
    }

    public static List<Received> takeReceived() {
        synchronized (received) {
            List<Received> taken = new ArrayList<>(received);
            received.clear();
            return taken;
        }
    }
}
