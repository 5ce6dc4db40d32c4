#include "lumo/ads/nend/AdNendIconMulti.h"

#include "engine/core/Log.h"
#include "lumo/util/UtilImpl.h"

AdNendIconMulti::AdNendIconMulti(const std::string& key, const std::string& spot, int a, int b)
    : AdNendIcon(key, spot), first(a), second(b) {
    name = "nend(icon multi)";
    engine::log(lumo::LUMO_LOG_TAG, "AdNendIconMulti::AdNendIconMulti apiKey=%s spotId=%s", apiKey.c_str(),
                spotId.c_str());
}

void AdNendIconMulti::prepare() {
    engine::log(lumo::LUMO_LOG_TAG, "AdNendIconMulti::prepare");
}
