#include "lumo/ads/imobile/AdIMobileIconMulti.h"

#include "engine/core/Log.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/ads/AdPixels.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

AdIMobileIconMulti::AdIMobileIconMulti(int pub, int media, int spot, bool test, int posY, int count)
    : AdIMobile(pub, media, spot, test), y(posY), iconCount(count) {
    name = "imobile(icon multi)";
    engine::log(LUMO_LOG_TAG,
                "AdIMobileIconMulti::AdIMobileIconMulti pubId=%d mediaId=%d spotId=%d testMode=%s posy=%d "
                "icon_count=%d",
                publisherId, mediaId, spotId, text(testMode), y, iconCount);
}

void AdIMobileIconMulti::prepare() {
    engine::log(LUMO_LOG_TAG, "AdIMobileIconMulti::prepare in");
    const int pixelY = static_cast<int>(lumo::AdPixels::iconRowY(static_cast<float>(y)));
    lumo::callAdHost(lumo::AD_IMOBILE_CLASS, "prepareAdIMobileIconMulti", "(IIIII)V",
                     {publisherId, mediaId, spotId, pixelY, iconCount});
    engine::log(LUMO_LOG_TAG, "AdIMobileIconMulti::prepare out");
}

void AdIMobileIconMulti::show() {
    callHost("AdIMobileIconMulti", "show", "showAdIMobileIconMulti");
}
void AdIMobileIconMulti::hide() {
    callHost("AdIMobileIconMulti", "hide", "hideAdIMobileIconMulti");
}
