#pragma once

#include "lumo/ads/AdBaseIntestitialAdaptor.h"

// The game's side of ads: an interstitial frequency gate and the AppliPromotion trigger icon.
// The banner and icon operations show nothing in this game.
class AdManager {
public:
    enum POSITION { POSITION_TOP, POSITION_BOTTOM };

    static AdManager* GetInstance();

    void ShowBanner(POSITION position);
    void HideBanner();
    void ShowIcon(float x, float y);
    void HideIcon();
    // True when the gate opened; then the interstitial set below, if any, is shown.
    bool ShowInterstitial(int weight, bool force);
    void HideInterstitial();
    void ShowApplipromotion();
    void HideApplipromotion();

    // What an open gate shows; not owned, null (the game's case) for nothing.
    void SetInterstitial(lumo::AdBaseIntestitialAdaptor* adaptor) { interstitial = adaptor; }

    static constexpr const char* appliPromotionMediaId = "PELKO0MEDIA00001";
    static constexpr const char* appliPromotionTriggerId = "PELKOTRIG001";

    // 1 while the trigger icon has been put up and not hidden.
    int appliPromotionCount = 0;
    // The gate's counter; starts somewhere in 0 … 9.
    int interstitialCount;

private:
    AdManager();
    ~AdManager() = default;

    static AdManager* mySingleton;
    lumo::AdBaseIntestitialAdaptor* interstitial = nullptr;
};
