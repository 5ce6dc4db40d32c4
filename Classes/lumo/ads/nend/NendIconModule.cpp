#include "lumo/ads/nend/NendIconModule.h"

#include "engine/core/Log.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/ads/AdPixels.h"
#include "lumo/util/UtilImpl.h"

void NendIconModule::createNADIconView(float x, float y) {
    lumo::callAdHost(lumo::AD_NEND_ICON_CLASS, "createIconView", "(FF)V", {x, y});
}

void NendIconModule::createNADIconViewSingle(float x, float y) {
    createNADIconView(x, y);
}

void NendIconModule::createNADIconViewMulti(float posY, int count) {
    engine::log(lumo::LUMO_LOG_TAG, "NendIconModule::createNADIconViewMulti posy=%f", posY);
    lumo::callAdHost(lumo::AD_NEND_ICON_CLASS, "createNADIconViewMulti", "(FI)V",
                     {lumo::AdPixels::iconRowY(posY), count});
}
