package jp.co.vandu.pelko.adaptors;

import pelko.host.HostRecord;

/** The host's AppliPromotion wall and trigger icons: records each call; a shown wall closes at once. */
public final class AdAppliPromotionWallAdaptor {
    private static final String CLS = "jp/co/vandu/pelko/adaptors/AdAppliPromotionWallAdaptor";

    private AdAppliPromotionWallAdaptor() {}

    public static void prepare(String mediaId) {
        HostRecord.record(CLS, "prepare", "(Ljava/lang/String;)V", mediaId);
    }

    public static void disp(String mediaId, int adaptor, int delegate) {
        HostRecord.record(CLS, "disp", "(Ljava/lang/String;II)V", mediaId, adaptor, delegate);
        AdCloser.close("applipromotion-ui",
                () -> jp.co.vandu.lumobase.adaptors.AdAppliPromotionWallAdaptor.onClosedAdAppliPromotionWall(
                        adaptor, delegate));
    }

    public static void dispTrigger(String mediaId, String triggerId, int x, int y, int width, int height) {
        HostRecord.record(CLS, "dispTrigger", "(Ljava/lang/String;Ljava/lang/String;IIII)V", mediaId, triggerId, x, y,
                width, height);
    }

    public static void showTrigger(String mediaId, String triggerId) {
        HostRecord.record(CLS, "showTrigger", "(Ljava/lang/String;Ljava/lang/String;)V", mediaId, triggerId);
    }

    public static void hideTrigger(String mediaId, String triggerId) {
        HostRecord.record(CLS, "hideTrigger", "(Ljava/lang/String;Ljava/lang/String;)V", mediaId, triggerId);
    }
}
