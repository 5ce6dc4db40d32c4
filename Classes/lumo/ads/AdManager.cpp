#include "lumo/ads/AdManager.h"

#include <stdlib.h>

#include "lumo/ads/promotion/AdAppliPromotionWall.h"
#include "lumo/util/Util.h"
#include "state/GameManager.h"

AdManager* AdManager::mySingleton = nullptr;

AdManager::AdManager() : interstitialCount(static_cast<int>(lrand48() % 10)) {}

AdManager* AdManager::GetInstance() {
    if (!mySingleton) mySingleton = new AdManager();
    return mySingleton;
}

void AdManager::ShowBanner(POSITION) {}
void AdManager::HideBanner() {}
void AdManager::ShowIcon(float, float) {}
void AdManager::HideIcon() {}
void AdManager::HideInterstitial() {}

bool AdManager::ShowInterstitial(int weight, bool force) {
    if (!force) {
        if (interstitialCount < 0) interstitialCount = 0;
        // A weight past what the counter can hold opens the gate as any weight of 10 would.
        if (weight > 9 - interstitialCount) {
            interstitialCount = 0;
        } else {
            interstitialCount += weight;
            return false;
        }
    }
    if (lumo::Util::getLoacalize() == 0) (void)GameManager::GetInstance()->GetRandom(0, 100);
    if (interstitial) interstitial->show();
    return true;
}

void AdManager::ShowApplipromotion() {
    appliPromotionCount += 1;
    if (appliPromotionCount != 1) {
        appliPromotionCount = 1;
        return;
    }
    AdAppliPromotionWall wall(appliPromotionMediaId, nullptr);
    const int x = static_cast<int>(460 * lumo::Util::getSizeRateWidth(640));
    const int y = static_cast<int>(750 * lumo::Util::getSizeRateHeight(1136));
    wall.dispTrigger(appliPromotionTriggerId, x, y, 128, 128);
    wall.showTrigger(appliPromotionTriggerId);
}

void AdManager::HideApplipromotion() {
    if (appliPromotionCount != 0) appliPromotionCount = 0;
}
