package jp.co.vandu.pelko.adaptors;

import pelko.host.HostRecord;

/** The host's AdMob banners and interstitials: records each call; a shown interstitial closes at once. */
public final class AdAdMobAdaptor {
    private static final String CLS = "jp/co/vandu/pelko/adaptors/AdAdMobAdaptor";

    private AdAdMobAdaptor() {}

    public static native void onClosedInterstitial(int adaptor, int delegate);

    public static void prepareAdMobBannerTop(String unitId) {
        HostRecord.record(CLS, "prepareAdMobBannerTop", "(Ljava/lang/String;)V", unitId);
    }

    public static void prepareAdMobBannerBottom(String unitId) {
        HostRecord.record(CLS, "prepareAdMobBannerBottom", "(Ljava/lang/String;)V", unitId);
    }

    public static void showTop() {
        HostRecord.record(CLS, "showTop", "()V");
    }

    public static void showBottom() {
        HostRecord.record(CLS, "showBottom", "()V");
    }

    public static void hideTop() {
        HostRecord.record(CLS, "hideTop", "()V");
    }

    public static void hideBottom() {
        HostRecord.record(CLS, "hideBottom", "()V");
    }

    public static void prepareInterstitial(String unitId) {
        HostRecord.record(CLS, "prepareInterstitial", "(Ljava/lang/String;)V", unitId);
    }

    public static void showInterstitial(int adaptor, int delegate) {
        HostRecord.record(CLS, "showInterstitial", "(II)V", adaptor, delegate);
        AdCloser.close("admob-ui", () -> onClosedInterstitial(adaptor, delegate));
    }
}
