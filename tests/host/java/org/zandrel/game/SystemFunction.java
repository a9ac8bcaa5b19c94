package org.zandrel.game;

/** Stands in for the host's system-function object. */
public final class SystemFunction {
    static {
        System.loadLibrary("zandrel_host");
    }

    public static native void nativeInit(Object object);

    public static native void nativeDestroy();

    public void rateUs() {
        Recorder.record("SystemFunction.rateUs");
    }
}
