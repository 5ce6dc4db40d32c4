#include "lumo/ads/nend/AdNendBannerBottom.h"

#include "engine/core/Log.h"
#include "lumo/util/UtilImpl.h"

AdNendBannerBottom::AdNendBannerBottom(const std::string& key, const std::string& spot) : AdNend(key, spot) {
    name = "nend(bottom)";
    engine::log(lumo::LUMO_LOG_TAG, "AdNendBannerBottom::AdNendBannerBottom apiKey=%s spotId=%s",
                apiKey.c_str(), spotId.c_str());
}

void AdNendBannerBottom::prepare() {
    engine::log(lumo::LUMO_LOG_TAG, "AdNendBannerBottom::prepare");
}
