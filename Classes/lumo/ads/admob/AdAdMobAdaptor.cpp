#include "lumo/ads/admob/AdAdMobAdaptor.h"

#include "engine/core/Log.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

AdAdMobAdaptor::AdAdMobAdaptor(const std::string& id, int pos) : unitId(id), position(pos) {
    name = "AdMob";
    engine::log(LUMO_LOG_TAG, "AdAdMobAdaptor::AdAdMobAdaptor");
}

void AdAdMobAdaptor::prepare() {
    engine::log(LUMO_LOG_TAG, "AdAdMobAdaptor::prepare in");
    lumo::callAdHost(lumo::AD_ADMOB_CLASS, top() ? "prepareAdMobBannerTop" : "prepareAdMobBannerBottom",
                     "(Ljava/lang/String;)V", {unitId});
    engine::log(LUMO_LOG_TAG, "AdAdMobAdaptor::prepare out");
}

void AdAdMobAdaptor::show() {
    engine::log(LUMO_LOG_TAG, "AdAdMobAdaptor::show in");
    lumo::callAdHost(lumo::AD_ADMOB_CLASS, top() ? "showTop" : "showBottom", "()V", {});
    engine::log(LUMO_LOG_TAG, "AdAdMobAdaptor::show out");
}

void AdAdMobAdaptor::hide() {
    engine::log(LUMO_LOG_TAG, "AdAdMobAdaptor::hide in");
    lumo::callAdHost(lumo::AD_ADMOB_CLASS, top() ? "hideTop" : "hideBottom", "()V", {});
    engine::log(LUMO_LOG_TAG, "AdAdMobAdaptor::hide out");
}
