package org.zandrel.game;

import java.util.ArrayList;
import java.util.List;

/** What the stand-ins received, in order; each entry is the call's name and its arguments. */
public final class Recorder {
    private static final List<String[]> calls = new ArrayList<>();

    private Recorder() {}

    static synchronized void record(String... call) {
        calls.add(call.clone());
    }

    /** Returns every call recorded since the last take and forgets them. */
    public static synchronized String[][] take() {
        String[][] out = calls.toArray(new String[0][]);
        calls.clear();
        return out;
    }
}
