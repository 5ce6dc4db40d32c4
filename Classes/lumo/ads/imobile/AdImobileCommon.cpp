#include "lumo/ads/imobile/AdImobileCommon.h"

#include "engine/core/Log.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

void AdImobileCommon::pause() {
    engine::log(LUMO_LOG_TAG, "AdImobileCommon::pause in");
    lumo::callAdHost(lumo::AD_IMOBILE_CLASS, "pause", "()V", {});
    engine::log(LUMO_LOG_TAG, "AdImobileCommon::pause out");
}

void AdImobileCommon::resume() {
    engine::log(LUMO_LOG_TAG, "AdImobileCommon::resume in");
    lumo::callAdHost(lumo::AD_IMOBILE_CLASS, "resume", "()V", {});
    engine::log(LUMO_LOG_TAG, "AdImobileCommon::resume out");
}
