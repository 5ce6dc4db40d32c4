#include "lumo/ads/nend/AdNendInterstitial.h"

#include "engine/core/Log.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

AdNendInterstitial::AdNendInterstitial(const std::string& key, const std::string& spot)
    : apiKey(key), spotId(spot) {
    engine::log(LUMO_LOG_TAG, "AdNendInterstitial::AdNendInterstitial apiKey=%s spotId=%s", apiKey.c_str(),
                spotId.c_str());
}

void AdNendInterstitial::prepare() {
    engine::log(LUMO_LOG_TAG, "AdNendInterstitial::prepare");
}
void AdNendInterstitial::show() {
    engine::log(LUMO_LOG_TAG, "AdNendInterstitial::show");
}
