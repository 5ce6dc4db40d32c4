#include "lumo/ads/adcrops/AdAdcropsWall.h"

#include "engine/core/Log.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

AdAdcropsWall::AdAdcropsWall() {
    name = "Adcrops (wall)";
    engine::log(LUMO_LOG_TAG, "AdAdcropsWall::AdAdcropsWall");
}

void AdAdcropsWall::prepare() {
    // The wall needs nothing ahead of its show.
    engine::log(LUMO_LOG_TAG, "AdAdcropsWall::prepare in");
    engine::log(LUMO_LOG_TAG, "AdAdcropsWall::prepare out");
}

void AdAdcropsWall::show() {
    engine::log(LUMO_LOG_TAG, "AdAdcropsWall::show in");
    lumo::callAdHost(lumo::AD_ADCROPS_CLASS, "show", "()V", {});
    engine::log(LUMO_LOG_TAG, "AdAdcropsWall::show out");
}
