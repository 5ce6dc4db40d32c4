// The notification feed's answer on any body: no crash, no hang, no undefined behaviour, and
// the delegate hears success only with whole entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpResponse.h"
#include "lumo/feed/NotificationController.h"
#include "lumo/feed/NotificationControllerDelegate.h"

namespace {

class CheckingDelegate : public lumo::NotificationControllerDelegate {
public:
    void onNotificationReceived(bool success, const std::vector<lumo::NotificationEntity>* entries) override {
        if (success != (entries != nullptr)) __builtin_trap();
        if (!entries) return;
        for (const lumo::NotificationEntity& e : *entries)
            if (e.caption.empty() || e.url.empty() || e.appid.empty()) __builtin_trap();
    }
};

lumo::NotificationController* controller() {
    static lumo::NotificationController* c = [] {
        engine::setLogQuiet(true);
        lumo::NotificationController* made = lumo::NotificationController::create();
        made->retain();
        static CheckingDelegate delegate;
        made->setDelegate(&delegate);
        return made;
    }();
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the status, so the error path sees bodies too.
    const long code = size > 0 && data[0] == 'E' ? 404 : 200;
    engine::HttpResponse response(nullptr);
    response.setSucceed(code == 200);
    response.setResponseCode(code);
    response.setResponseData(std::vector<char>(data, data + size));
    controller()->receivedNotificationResponce(nullptr, &response);
    return 0;
}
