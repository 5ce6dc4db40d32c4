#pragma once

#include <string>

#include "lumo/ads/AdBaseIntestitialAdaptor.h"

// A nend interstitial: the network's own module shows it; this only logs, and has no name.
class AdNendInterstitial : public lumo::AdBaseIntestitialAdaptor {
public:
    AdNendInterstitial(const std::string& apiKey, const std::string& spotId);
    void prepare() override;
    void show() override;
    void hide() override {}

    const std::string& getApiKey() const { return apiKey; }
    const std::string& getSpotId() const { return spotId; }

private:
    std::string apiKey;
    std::string spotId;
};
