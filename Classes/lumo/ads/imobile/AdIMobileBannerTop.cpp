#include "lumo/ads/imobile/AdIMobileBannerTop.h"

#include "engine/core/Log.h"
#include "lumo/util/UtilImpl.h"

AdIMobileBannerTop::AdIMobileBannerTop(int pub, int media, int spot, bool test)
    : AdIMobile(pub, media, spot, test) {
    name = "imobile(top)";
    engine::log(lumo::LUMO_LOG_TAG,
                "AdIMobileBannerTop::AdIMobileBannerTop pubId=%d mediaId=%d spotId=%d testMode=%s",
                publisherId, mediaId, spotId, text(testMode));
}

void AdIMobileBannerTop::prepare() {
    callHost("AdIMobileBannerTop", "prepare", "prepareAdIMobileBannerTop");
}
void AdIMobileBannerTop::show() {
    callHost("AdIMobileBannerTop", "show", "showAdIMobileBannerTop");
}
void AdIMobileBannerTop::hide() {
    callHost("AdIMobileBannerTop", "hide", "hideAdIMobileBannerTop");
}
