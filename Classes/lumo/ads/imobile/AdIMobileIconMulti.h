#pragma once

#include "lumo/ads/imobile/AdIMobile.h"

// A row of i-mobile icons at a height given in design units.
class AdIMobileIconMulti : public AdIMobile {
public:
    AdIMobileIconMulti(int publisherId, int mediaId, int spotId, bool testMode, int y, int iconCount);
    void prepare() override;
    void show() override;
    void hide() override;

    int getY() const { return y; }
    int getIconCount() const { return iconCount; }

private:
    int y;
    int iconCount;
};
