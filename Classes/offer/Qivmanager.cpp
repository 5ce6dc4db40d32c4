#include "offer/Qivmanager.h"

#include <atomic>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "state/GameManager.h"

namespace {
constexpr const char* kActivityClass = "jp/co/vandu/pelko/LumoMainActivity";
constexpr const char* kCallJavaMethod = "QivCallJava";
constexpr const char* kCallJavaSignature = "(Ljava/lang/String;)V";
}  // namespace

extern "C" {

Qivmanager* mQivmanager = nullptr;

// The host's thread reads the binding when a callback arrives.
void initQivmanager(Qivmanager* manager) {
    std::atomic_ref<Qivmanager*>(mQivmanager).store(manager, std::memory_order_release);
}

void QivCallJava(const char* command) {
    engine::HostBridge* host = engine::HostBridge::get();
    if (host == nullptr || !host->lookupStatic(kActivityClass, kCallJavaMethod, kCallJavaSignature)) {
        engine::log(QIV_LOG_TAG, "Qiv ------ C++ call java %s faild!", command);
        return;
    }
    engine::log(QIV_LOG_TAG, "Qiv ------ C++ call java %s", command);
    host->callStatic(kActivityClass, kCallJavaMethod, kCallJavaSignature, {std::string(command)});
}

}  // extern "C"

Qivmanager* Qivmanager::getInstance() {
    static Qivmanager* instance = new Qivmanager();
    return instance;
}

void Qivmanager::initJni() {
    initQivmanager(this);
    QivManagerCallJni("start");
    engine::log(QIV_LOG_TAG, "Qiv ------ Qivmanager::initJni");
}

void Qivmanager::QivManagerCallJni(const char* command) {
    QivCallJava(command);
}

void Qivmanager::JavaCallBack(int code) {
    engine::log(QIV_LOG_TAG, "Qiv ------ C call C++ %d", code);
    switch (code) {
        case 1:
            // The video was watched: the reward is a burst of arrivals.
            GameManager::GetInstance()->SetCreateTiming(0);
            QivManagerCallJni("ShowVideoOnYes");
            break;
        case 50: {
            // The host's quit: save through the background path first, as leaving the app does.
            engine::Application* app = engine::Application::getInstance();
            if (app != nullptr) app->applicationDidEnterBackground();
            engine::Director::getInstance()->end();
            break;
        }
        case 98:
            tapTapEnabled = true;
            break;
        case 99:
            ownQuitDialog = false;
            break;
        case 100:
            debugUnlockEnabled = true;
            break;
        default:
            break;
    }
}

void Qivmanager::SetNeetCreateTiming() {
    const int before = rewardSpawnCount;
    ++rewardSpawnCount;
    if (before == 19) {
        rewardSpawnCount = 0;
        GameManager::GetInstance()->SetCreateTiming(10);
    }
}
