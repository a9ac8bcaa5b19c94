package org.zandrel.game;

/** Stands in for the host's activity: its static methods record their arguments. */
public final class AppActivity {
    private AppActivity() {}

    public static void sendEvent(String name, String value) {
        Recorder.record("sendEvent(SS)", name, value);
    }

    public static void sendEvent(String name, String[] keys, String[] values) {
        String[] call = new String[3 + keys.length + values.length];
        call[0] = "sendEvent(S[S[S)";
        call[1] = name;
        call[2] = keys.length + "/" + values.length;
        System.arraycopy(keys, 0, call, 3, keys.length);
        System.arraycopy(values, 0, call, 3 + keys.length, values.length);
        Recorder.record(call);
    }

    public static void openURL(String url) {
        if (url.equals("https://throw.example/")) {
            throw new IllegalStateException("the host failed to open " + url);
        }
        Recorder.record("openURL", url);
    }

    public static void showPolicy() {
        Recorder.record("showPolicy");
    }

    public static void hiddenRect() {
        Recorder.record("hiddenRect");
    }
}
