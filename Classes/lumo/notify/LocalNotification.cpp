/*
 * Hands notification requests to static methods of the host's class. show and cancel both go
 * through call, which looks the method up first; where the lookup fails, the request is dropped
 * and leaves only the log lines, since neither method returns a result.
 */
#include "lumo/notify/LocalNotification.h"

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "lumo/util/UtilImpl.h"

namespace {
// A string and two ints, in the order message, interval, tag; the argument list in show must
// match.
constexpr const char* kShowSignature = "(Ljava/lang/String;II)V";
constexpr const char* kCancelSignature = "(I)V";

void call(const char* method, const char* sig, const std::vector<engine::HostValue>& args) {
    engine::HostBridge* host = engine::HostBridge::get();
    if (host->lookupStatic(LOCAL_NOTIFICATION_CLASS, method, sig))
        host->callStatic(LOCAL_NOTIFICATION_CLASS, method, sig, args);
}
}  // namespace

void LocalNotification::show(std::string message, int interval, int tag) {
    engine::log(lumo::LUMO_LOG_TAG, "LocalNotification::show in message=%s interval=%d tag=%d",
                message.c_str(), interval, tag);
    call("showLocalNotification", kShowSignature, {message, interval, tag});
    engine::log(lumo::LUMO_LOG_TAG, "LocalNotification::show out");
}

void LocalNotification::cancel(int tag) {
    engine::log(lumo::LUMO_LOG_TAG, "LocalNotification::cancel in tag=%d", tag);
    call("cancelLocalNotification", kCancelSignature, {tag});
    engine::log(lumo::LUMO_LOG_TAG, "LocalNotification::cancel out");
}
