/*
 * Forwards an AdMob interstitial to the host: prepare() sends the unit id, and show() sends
 * handles through which the close finds its way back.
 */
#include "lumo/AdAdMobInterstitial.h"

#include "engine/core/Log.h"
#include "lumo/AdHostCall.h"
#include "lumo/AdInterstitialShow.h"
#include "lumo/UtilImpl.h"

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
    // The list starts empty because both ints of the signature are the adaptor and delegate
    // handles that the helper appends.
    lumo::showInterstitialOnHost(lumo::AD_ADMOB_CLASS, "showInterstitial", "(II)V", {}, this);
    engine::log(LUMO_LOG_TAG, "AdAdMobInterstitial::show out");
}
