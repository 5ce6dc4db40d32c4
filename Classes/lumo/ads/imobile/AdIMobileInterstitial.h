#pragma once

#include "lumo/ads/AdBaseIntestitialAdaptor.h"

// An i-mobile interstitial; its close comes back through the i-mobile close callback.
class AdIMobileInterstitial : public lumo::AdBaseIntestitialAdaptor {
public:
    AdIMobileInterstitial(int publisherId, int mediaId, int spotId);
    void prepare() override;
    void show() override;
    // The host closes it.
    void hide() override {}

    int getPublisherId() const { return publisherId; }
    int getMediaId() const { return mediaId; }
    int getSpotId() const { return spotId; }

private:
    int publisherId;
    int mediaId;
    int spotId;
};
