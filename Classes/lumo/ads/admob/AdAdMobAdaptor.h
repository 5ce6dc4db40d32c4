#pragma once

#include <string>

#include "lumo/ads/AdBaseAdaptor.h"

// An AdMob banner at the top (position 0) or the bottom (any other position) of the screen.
class AdAdMobAdaptor : public lumo::AdBaseAdaptor {
public:
    AdAdMobAdaptor(const std::string& unitId, int position);
    void prepare() override;
    void show() override;
    void hide() override;

    const std::string& getUnitId() const { return unitId; }
    int getPosition() const { return position; }

private:
    bool top() const { return position == 0; }

    std::string unitId;
    int position;
};
