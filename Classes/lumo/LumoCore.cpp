#include "lumo/LumoCore.h"

#include "engine/core/Director.h"
#include "lumo/util/Util.h"

namespace lumo {

LumoCore* LumoCore::_instance = nullptr;

LumoCore* LumoCore::getInstance() {
    if (_instance == nullptr) _instance = new LumoCore();
    return _instance;
}

LumoCore::LumoCore() {
    // Read as the phone's framework reads them at start; neither is kept.
    (void)engine::Director::getInstance()->getVisibleSize();
    (void)Util::getLoacalize();
    adBannerHeight = Util::getAdBannerHeight();
    adIconHeight = Util::getAdIconHeight();
}

}  // namespace lumo
