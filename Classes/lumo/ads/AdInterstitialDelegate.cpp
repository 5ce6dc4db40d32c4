#include "lumo/ads/AdInterstitialDelegate.h"

AdInterstitialDelegate::~AdInterstitialDelegate() {
    handles().releaseAll(this);
}

engine::HandleTable<AdInterstitialDelegate>& AdInterstitialDelegate::handles() {
    static auto* table = new engine::HandleTable<AdInterstitialDelegate>("interstitial delegate");
    return *table;
}
