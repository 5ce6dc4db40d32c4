#include "lumo/ads/adcrops/AdAdcropsTaskControll.h"

#include "engine/core/Log.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

void AdAdcropsTaskControll::startTask() {
    engine::log(LUMO_LOG_TAG, "AdAdcropsTaskControll::startTask in");
    lumo::callAdHost(lumo::AD_ADCROPS_CLASS, "startTask", "()V", {});
    engine::log(LUMO_LOG_TAG, "AdAdcropsTaskControll::startTask out");
}

void AdAdcropsTaskControll::stopTask() {
    engine::log(LUMO_LOG_TAG, "AdAdcropsTaskControll::stopTask in");
    lumo::callAdHost(lumo::AD_ADCROPS_CLASS, "stopTask", "()V", {});
    engine::log(LUMO_LOG_TAG, "AdAdcropsTaskControll::stopTask out");
}
