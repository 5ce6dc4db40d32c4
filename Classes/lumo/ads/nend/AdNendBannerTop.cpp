#include "lumo/ads/nend/AdNendBannerTop.h"

#include "engine/core/Log.h"
#include "lumo/util/UtilImpl.h"

AdNendBannerTop::AdNendBannerTop(const std::string& key, const std::string& spot) : AdNend(key, spot) {
    name = "nend(top)";
    engine::log(lumo::LUMO_LOG_TAG, "AdNendBannerTop::AdNendBannerTop apiKey=%s spotId=%s", apiKey.c_str(),
                spotId.c_str());
}

void AdNendBannerTop::prepare() {
    engine::log(lumo::LUMO_LOG_TAG, "AdNendBannerTop::prepare");
}
