#include "jni/NativeEntry.h"

#include <atomic>

#include "app/GameApplication.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "offer/Qivmanager.h"

// The engine owns the application object from here (engine::Application::getInstance()).
extern "C" void pelko_native_init() {
    engine::log("main", "pelko_android_app_init");
    new GameApplication();
}

// The host may call this on any thread, and nothing in the game is locked: here only the receipt
// is logged and the work posted. The manager is looked up again when the work runs on the main
// thread: the app may have been stopped (and the manager freed) since the host's thread saw it.
extern "C" void pelko_native_host_code(int code) {
    if (code == 15) {
        engine::log(QIV_LOG_TAG, "Qiv ------ Java call C 1 ");
        return;
    }
    engine::log(QIV_LOG_TAG, "Qiv ------ Java call C !1 ");
    if (std::atomic_ref<Qivmanager*>(mQivmanager).load(std::memory_order_acquire) == nullptr) {
        engine::log(QIV_LOG_TAG, "Qiv ------ Java call C %d faild!", static_cast<int>(code));
        return;
    }
    const int value = code;
    engine::Director::getInstance()->getScheduler()->performInMainThread([value] {
        if (Qivmanager* manager = std::atomic_ref<Qivmanager*>(mQivmanager).load(std::memory_order_acquire))
            manager->JavaCallBack(value);
    });
}
