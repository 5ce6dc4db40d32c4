package jp.co.vandu.pelko.adaptors;

import pelko.host.HostRecord;

/** The host's i-mobile banners, icon rows and interstitials: records each call; a shown interstitial closes at once. */
public final class AdIMobileAdaptor {
    private static final String CLS = "jp/co/vandu/pelko/adaptors/AdIMobileAdaptor";

    private AdIMobileAdaptor() {}

    public static native void onClosedInterstitial(int adaptor, int delegate);

    private static void ids(String method, int pub, int media, int spot) {
        HostRecord.record(CLS, method, "(III)V", pub, media, spot);
    }

    public static void prepareAdIMobileBannerTop(int pub, int media, int spot) { ids("prepareAdIMobileBannerTop", pub, media, spot); }
    public static void showAdIMobileBannerTop(int pub, int media, int spot) { ids("showAdIMobileBannerTop", pub, media, spot); }
    public static void hideAdIMobileBannerTop(int pub, int media, int spot) { ids("hideAdIMobileBannerTop", pub, media, spot); }
    public static void prepareAdIMobileBannerBottom(int pub, int media, int spot) { ids("prepareAdIMobileBannerBottom", pub, media, spot); }
    public static void showAdIMobileBannerBottom(int pub, int media, int spot) { ids("showAdIMobileBannerBottom", pub, media, spot); }
    public static void hideAdIMobileBannerBottom(int pub, int media, int spot) { ids("hideAdIMobileBannerBottom", pub, media, spot); }
    public static void showAdIMobileIconMulti(int pub, int media, int spot) { ids("showAdIMobileIconMulti", pub, media, spot); }
    public static void hideAdIMobileIconMulti(int pub, int media, int spot) { ids("hideAdIMobileIconMulti", pub, media, spot); }
    public static void prepareAdIMobileInterstitial(int pub, int media, int spot) { ids("prepareAdIMobileInterstitial", pub, media, spot); }

    public static void prepareAdIMobileIconMulti(int pub, int media, int spot, int y, int count) {
        HostRecord.record(CLS, "prepareAdIMobileIconMulti", "(IIIII)V", pub, media, spot, y, count);
    }

    public static void showAdIMobileInterstitial(int spot, int adaptor, int delegate) {
        HostRecord.record(CLS, "showAdIMobileInterstitial", "(III)V", spot, adaptor, delegate);
        AdCloser.close("imobile-ui", () -> onClosedInterstitial(adaptor, delegate));
    }

    public static void pause() {
        HostRecord.record(CLS, "pause", "()V");
    }

    public static void resume() {
        HostRecord.record(CLS, "resume", "()V");
    }
}
