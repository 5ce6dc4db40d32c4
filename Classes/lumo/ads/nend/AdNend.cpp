#include "lumo/ads/nend/AdNend.h"

#include "engine/core/Log.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

AdNend::AdNend(const std::string& key, const std::string& spot) : apiKey(key), spotId(spot) {
    engine::log(LUMO_LOG_TAG, "AdNend::AdNend apiKey=%s spotId=%s", apiKey.c_str(), spotId.c_str());
}

void AdNend::show() {
    engine::log(LUMO_LOG_TAG, "AdNend::show");
}
void AdNend::hide() {
    engine::log(LUMO_LOG_TAG, "AdNend::hide");
}
