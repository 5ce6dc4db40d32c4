#include "lumo/ads/nend/AdNendIconSingle.h"

#include "engine/core/Log.h"
#include "lumo/util/UtilImpl.h"

AdNendIconSingle::AdNendIconSingle(const std::string& key, const std::string& spot, int a, int b)
    : AdNendIcon(key, spot), first(a), second(b) {
    name = "nend(icon single)";
    engine::log(lumo::LUMO_LOG_TAG, "AdNendIconSingle::AdNendIconSingle apiKey=%s spotId=%s", apiKey.c_str(),
                spotId.c_str());
}

void AdNendIconSingle::prepare() {
    engine::log(lumo::LUMO_LOG_TAG, "AdNendIconSingle::prepare");
}
