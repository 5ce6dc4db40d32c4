#include "lumo/ads/promotion/AdAppliPromotionWall.h"

#include "engine/core/Log.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/ads/AdPixels.h"
#include "lumo/util/UtilImpl.h"

using lumo::LUMO_LOG_TAG;

AdAppliPromotionWall::AdAppliPromotionWall(const std::string& id, AdAppliPromotionWallDelegate* d)
    : mediaId(id), delegate(d) {
    name = "applipromotion (wall)";
    engine::log(LUMO_LOG_TAG, "AdAppliPromotionWall::AdAppliPromotionWall mediaId=%s", mediaId.c_str());
}

void AdAppliPromotionWall::prepare() {
    engine::log(LUMO_LOG_TAG, "AdAppliPromotionWall::prepare in");
    lumo::callAdHost(lumo::AD_APPLIPROMOTION_CLASS, "prepare", "(Ljava/lang/String;)V", {mediaId});
    engine::log(LUMO_LOG_TAG, "AdAppliPromotionWall::prepare out");
}

void AdAppliPromotionWall::show() {
    engine::log(LUMO_LOG_TAG, "AdAppliPromotionWall::show in");
    constexpr const char* kSig = "(Ljava/lang/String;II)V";
    engine::HostBridge* host = engine::HostBridge::get();
    // Handles only for a host that will answer.
    if (host->lookupStatic(lumo::AD_APPLIPROMOTION_CLASS, "disp", kSig)) {
        const int self = handles().add(this);
        const int del = AdAppliPromotionWallDelegate::handles().add(delegate);
        host->callStatic(lumo::AD_APPLIPROMOTION_CLASS, "disp", kSig, {mediaId, self, del});
    }
    engine::log(LUMO_LOG_TAG, "AdAppliPromotionWall::show out");
}

void AdAppliPromotionWall::dispTrigger(const std::string& triggerId, int x, int y, int width, int height) {
    engine::log(LUMO_LOG_TAG, "AdAppliPromotionWall::dispTrigger triggerId=%s x=%d y=%d width=%d height=%d",
                triggerId.c_str(), x, y, width, height);
    const lumo::AdPixels::Rect px = lumo::AdPixels::triggerRect(x, y, width, height);
    lumo::callAdHost(lumo::AD_APPLIPROMOTION_CLASS, "dispTrigger",
                     "(Ljava/lang/String;Ljava/lang/String;IIII)V",
                     {mediaId, triggerId, px.x, px.y, px.width, px.height});
    engine::log(LUMO_LOG_TAG, "AdAppliPromotionWall::dispTrigger out");
}

void AdAppliPromotionWall::showTrigger(const std::string& triggerId) {
    engine::log(LUMO_LOG_TAG, "AdAppliPromotionWall::showTrigger triggerId=%s", triggerId.c_str());
    lumo::callAdHost(lumo::AD_APPLIPROMOTION_CLASS, "showTrigger", "(Ljava/lang/String;Ljava/lang/String;)V",
                     {mediaId, triggerId});
    engine::log(LUMO_LOG_TAG, "AdAppliPromotionWall::showTrigger out");
}

void AdAppliPromotionWall::hideTrigger(const std::string& triggerId) {
    engine::log(LUMO_LOG_TAG, "AdAppliPromotionWall::hideTrigger triggerId=%s", triggerId.c_str());
    lumo::callAdHost(lumo::AD_APPLIPROMOTION_CLASS, "hideTrigger", "(Ljava/lang/String;Ljava/lang/String;)V",
                     {mediaId, triggerId});
    engine::log(LUMO_LOG_TAG, "AdAppliPromotionWall::hideTrigger out");
}
