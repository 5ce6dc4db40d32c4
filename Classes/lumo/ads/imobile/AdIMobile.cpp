#include "lumo/ads/imobile/AdIMobile.h"

#include "engine/core/Log.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

AdIMobile::AdIMobile(int pub, int media, int spot, bool test)
    : publisherId(pub), mediaId(media), spotId(spot), testMode(test) {
    name = "imobile";
    engine::log(LUMO_LOG_TAG, "AdIMobile::AdIMobile pubId=%d mediaId=%d spotId=%d testMode=%s", publisherId,
                mediaId, spotId, text(testMode));
}

void AdIMobile::callHost(const char* logClass, const char* operation, const char* method) {
    engine::log(LUMO_LOG_TAG, "%s::%s in", logClass, operation);
    lumo::callAdHost(lumo::AD_IMOBILE_CLASS, method, "(III)V", {publisherId, mediaId, spotId});
    engine::log(LUMO_LOG_TAG, "%s::%s out", logClass, operation);
}
