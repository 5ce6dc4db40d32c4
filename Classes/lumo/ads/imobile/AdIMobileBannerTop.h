#pragma once

#include "lumo/ads/imobile/AdIMobile.h"

// An i-mobile banner at the top of the screen.
class AdIMobileBannerTop : public AdIMobile {
public:
    AdIMobileBannerTop(int publisherId, int mediaId, int spotId, bool testMode);
    void prepare() override;
    void show() override;
    void hide() override;
};
