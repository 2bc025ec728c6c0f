package org.cardoria.blackjack;

import java.util.ArrayList;
import java.util.List;

/** The main activity's static entry the game calls with the analytics record. */
public final class AppActivity {
    private static final List<String> posted = new ArrayList<>();

    private AppActivity() {}

    public static void postAnalyticsData(String text) {
        synchronized (posted) {
            posted.add(text);
        }
    }

    public static List<String> takePosted() {
        synchronized (posted) {
            List<String> taken = new ArrayList<>(posted);
            posted.clear();
            return taken;
        }
    }
}
