#pragma once

#include "lumo/ads/imobile/AdIMobile.h"

// An i-mobile banner at the bottom of the screen.
class AdIMobileBannerBottom : public AdIMobile {
public:
    AdIMobileBannerBottom(int publisherId, int mediaId, int spotId, bool testMode);
    void prepare() override;
    void show() override;
    void hide() override;
};
