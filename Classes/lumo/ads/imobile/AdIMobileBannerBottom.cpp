#include "lumo/ads/imobile/AdIMobileBannerBottom.h"

#include "engine/core/Log.h"
#include "lumo/util/UtilImpl.h"

AdIMobileBannerBottom::AdIMobileBannerBottom(int pub, int media, int spot, bool test)
    : AdIMobile(pub, media, spot, test) {
    name = "imobile(bottom)";
    engine::log(lumo::LUMO_LOG_TAG,
                "AdIMobileBannerBottom::AdIMobileBannerBottom pubId=%d mediaId=%d spotId=%d testMode=%s",
                publisherId, mediaId, spotId, text(testMode));
}

void AdIMobileBannerBottom::prepare() {
    callHost("AdIMobileBannerBottom", "prepare", "prepareAdIMobileBannerBottom");
}
void AdIMobileBannerBottom::show() {
    callHost("AdIMobileBannerBottom", "show", "showAdIMobileBannerBottom");
}
void AdIMobileBannerBottom::hide() {
    callHost("AdIMobileBannerBottom", "hide", "hideAdIMobileBannerBottom");
}
