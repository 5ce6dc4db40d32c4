package jp.co.vandu.lumobase.adaptors;

/** Where the host reports the AppliPromotion wall's close to the native side. */
public final class AdAppliPromotionWallAdaptor {
    private AdAppliPromotionWallAdaptor() {}

    public static native void onClosedAdAppliPromotionWall(int adaptor, int delegate);
}
