package org.zandrel.game;

/** Stands in for the host's news object. */
public final class NewsBlast {
    static {
        System.loadLibrary("zandrel_host");
    }

    public static native void nativeInit(Object object);

    public static native void nativeDestroy();

    public void doNewsBlast_always() {
        Recorder.record("NewsBlast.doNewsBlast_always");
    }
}
