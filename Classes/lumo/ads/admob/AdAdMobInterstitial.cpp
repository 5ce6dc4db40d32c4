#include "lumo/ads/admob/AdAdMobInterstitial.h"

#include "engine/core/Log.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/ads/AdInterstitialShow.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

AdAdMobInterstitial::AdAdMobInterstitial(const std::string& id) : unitId(id) {
    name = "admob(interstitial)";
    engine::log(LUMO_LOG_TAG, "AdAdMobInterstitial::AdAdMobInterstitial id=%s ", unitId.c_str());
}

void AdAdMobInterstitial::prepare() {
    engine::log(LUMO_LOG_TAG, "AdAdMobInterstitial::prepare in");
    lumo::callAdHost(lumo::AD_ADMOB_CLASS, "prepareInterstitial", "(Ljava/lang/String;)V", {unitId});
    engine::log(LUMO_LOG_TAG, "AdAdMobInterstitial::prepare out");
}

void AdAdMobInterstitial::show() {
    engine::log(LUMO_LOG_TAG, "AdAdMobInterstitial::show in");
    lumo::showInterstitialOnHost(lumo::AD_ADMOB_CLASS, "showInterstitial", "(II)V", {}, this);
    engine::log(LUMO_LOG_TAG, "AdAdMobInterstitial::show out");
}
