#pragma once

namespace lumo {

// The hosts' reports that an ad they showed was closed, on the main thread (the exports post
// them here), with the handles that went out with its show.
class AdCloseCallbacks {
public:
    static void onClosedAdMobInterstitial(int adaptorHandle, int delegateHandle);
    static void onClosedIMobileInterstitial(int adaptorHandle, int delegateHandle);
    static void onClosedAppliPromotionWall(int adaptorHandle, int delegateHandle);
};

inline constexpr const char* AD_ADMOB_CLOSED_EXPORT =
    "Java_jp_co_vandu_pelko_adaptors_AdAdMobAdaptor_onClosedInterstitial";
inline constexpr const char* AD_IMOBILE_CLOSED_EXPORT =
    "Java_jp_co_vandu_pelko_adaptors_AdIMobileAdaptor_onClosedInterstitial";
inline constexpr const char* AD_APPLIPROMOTION_CLOSED_EXPORT =
    "Java_jp_co_vandu_lumobase_adaptors_AdAppliPromotionWallAdaptor_onClosedAdAppliPromotionWall";

}  // namespace lumo
