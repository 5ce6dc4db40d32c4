#pragma once

#include <string>

#include "lumo/ads/AdBaseIntestitialAdaptor.h"

// An AdMob interstitial; its close comes back through the AdMob close callback.
class AdAdMobInterstitial : public lumo::AdBaseIntestitialAdaptor {
public:
    explicit AdAdMobInterstitial(const std::string& unitId);
    void prepare() override;
    void show() override;
    // The host closes it.
    void hide() override {}

    const std::string& getUnitId() const { return unitId; }

private:
    std::string unitId;
};
