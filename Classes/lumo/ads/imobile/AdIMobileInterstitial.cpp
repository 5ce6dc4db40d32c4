#include "lumo/ads/imobile/AdIMobileInterstitial.h"

#include "engine/core/Log.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/ads/AdInterstitialShow.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

AdIMobileInterstitial::AdIMobileInterstitial(int pub, int media, int spot)
    : publisherId(pub), mediaId(media), spotId(spot) {
    name = "imobile(interstitial)";
    engine::log(LUMO_LOG_TAG, "AdIMobileInterstitial::AdIMobileInterstitial pubId=%d mediaId=%d spotId=%d",
                publisherId, mediaId, spotId);
}

void AdIMobileInterstitial::prepare() {
    engine::log(LUMO_LOG_TAG, "AdIMobileInterstitial::prepare in");
    lumo::callAdHost(lumo::AD_IMOBILE_CLASS, "prepareAdIMobileInterstitial", "(III)V",
                     {publisherId, mediaId, spotId});
    engine::log(LUMO_LOG_TAG, "AdIMobileInterstitial::prepare out");
}

void AdIMobileInterstitial::show() {
    engine::log(LUMO_LOG_TAG, "AdIMobileInterstitial::show in");
    lumo::showInterstitialOnHost(lumo::AD_IMOBILE_CLASS, "showAdIMobileInterstitial", "(III)V", {spotId},
                                 this);
    engine::log(LUMO_LOG_TAG, "AdIMobileInterstitial::show out");
}
