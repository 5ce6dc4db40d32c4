#pragma once

#include <memory>

#include "engine/core/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class InProcessHost;
}  // namespace engine
namespace lumo {
class AdController;
}
class AdAdMobInterstitial;
class AdIMobileIconMulti;

namespace pelko {

// `pelko --ads`: the ad hosts' calls shown as labelled placeholders over the game (a banner
// strip, an icon row, the AppliPromotion trigger, a full-window interstitial that a click closes
// with the host's close callback), and a demo that drives them as an owner would: a banner
// rotating between top and bottom from launch to launch, an icon row, the trigger icon, and an
// interstitial through the manager's frequency gate each time a game window closes.
class DesktopAds {
public:
    explicit DesktopAds(engine::InProcessHost& host);
    ~DesktopAds();
    DesktopAds(const DesktopAds&) = delete;
    DesktopAds& operator=(const DesktopAds&) = delete;

    // Once the app has launched.
    void startDemo();
    // Every frame, after the engine's: keeps the overlays on the running scene and watches the
    // game's windows.
    void update();

private:
    struct Overlay;
    void defineHost(engine::InProcessHost& host);
    void closeInterstitial();

    std::unique_ptr<Overlay> overlay_;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    std::unique_ptr<lumo::AdController> banner_;
    std::unique_ptr<AdIMobileIconMulti> icons_;
    std::unique_ptr<AdAdMobInterstitial> interstitial_;
    struct Closed;
    std::unique_ptr<Closed> closed_;
    bool windowWasOpen_ = false;
};

}  // namespace pelko
