#pragma once

namespace lumo {

// Measures the host's ad banner and icon heights once, on first use; never destroyed.
class LumoCore {
public:
    static LumoCore* getInstance();
    float getAdBannerHeight() const { return adBannerHeight; }
    float getAdIconHeight() const { return adIconHeight; }

    static LumoCore* _instance;

private:
    LumoCore();
    // Design units.
    float adBannerHeight = 0.0f;
    float adIconHeight = 0.0f;
};

}  // namespace lumo
