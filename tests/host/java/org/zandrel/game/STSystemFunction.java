package org.zandrel.game;

/** Stands in for the game's own system-function class on the host side. */
public final class STSystemFunction {
    static {
        System.loadLibrary("zandrel_host");
    }

    /** Declared as an instance method here; the native works either way. */
    public native void nativeInit(Object object);

    public native void nativeDestroy();

    public void sendMailByIntent(String subject, String body) {
        Recorder.record("STSystemFunction.sendMailByIntent", subject, body);
    }

    public void popAlertDialog(String message) {}

    public void makeToast(String message) {}

    public void showMoreGame() {}

    public void go2MarketDetail(String packageName) {}

    public void rateUs() {}

    public void contactUs() {}

    public void sendEmailAndAssetPic(String subject, String body, String asset) {}

    public void sendEmailAndFilePic(String subject, String body, String file) {}

    public String getSdCardPath() {
        return "";
    }

    public boolean checkNetworkAvailable() {
        return false;
    }

    public boolean isTabletAvailable() {
        return false;
    }

    public float densityScale() {
        return 1f;
    }

    public void endSession() {}

    public void refreshDCIM(String path) {}

    public boolean isRate() {
        return false;
    }
}
