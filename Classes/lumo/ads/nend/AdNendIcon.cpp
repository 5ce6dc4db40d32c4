#include "lumo/ads/nend/AdNendIcon.h"

#include "engine/core/Log.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

AdNendIcon::AdNendIcon(const std::string& key, const std::string& spot) : apiKey(key), spotId(spot) {
    name = "nend(icon)";
    engine::log(LUMO_LOG_TAG, "AdNendIcon::AdNendIcon apiKey=%s spotId=%s", apiKey.c_str(), spotId.c_str());
}

void AdNendIcon::prepare() {
    engine::log(LUMO_LOG_TAG, "AdNendIcon::prepare");
}
void AdNendIcon::show() {
    engine::log(LUMO_LOG_TAG, "AdNendIcon::show");
}
void AdNendIcon::hide() {
    engine::log(LUMO_LOG_TAG, "AdNendIcon::hide");
}

void AdNendIcon::addIconPos(engine::Vec2 point) {
    engine::log(LUMO_LOG_TAG, "AdNendIcon::addIconPos x=%f y=%f", point.x, point.y);
    iconPositions.push_back(point);
}
