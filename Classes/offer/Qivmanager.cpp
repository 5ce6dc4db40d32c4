#include "offer/Qivmanager.h"

#include <atomic>
#include <string>

#include "actors/BalanceTables.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HostBridge.h"
#include "engine/store/SettingsStore.h"
#include "offer/QivADVideoBTN.h"
#include "offer/QivADVideoLayer.h"
#include "offer/QivUpdateNode.h"
#include "state/GameManager.h"
#include "state/StoredCount.h"

namespace {
constexpr const char* kActivityClass = "jp/co/vandu/pelko/LumoMainActivity";
constexpr const char* kCallJavaMethod = "QivCallJava";
constexpr const char* kCallJavaSignature = "(Ljava/lang/String;)V";
constexpr const char* kStartKey = "StarCDtime";
constexpr const char* kLoadsKey = "GameTime";
// The first start ever begins its cooldown this far in the past: the first offer after 30 s.
constexpr uint32_t kFirstStartHeadStart = 270;
constexpr float kButtonZ = 999.0f;
constexpr float kPromptZ = 1000.0f;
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

namespace {
Qivmanager* qivInstance = nullptr;
}  // namespace

Qivmanager* Qivmanager::getInstance() {
    if (qivInstance == nullptr) qivInstance = new Qivmanager();
    return qivInstance;
}

void Qivmanager::destroyInstance() {
    if (qivInstance == nullptr) return;
    if (std::atomic_ref<Qivmanager*>(mQivmanager).load(std::memory_order_acquire) == qivInstance)
        initQivmanager(nullptr);
    delete qivInstance;
    qivInstance = nullptr;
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
        GameManager::GetInstance()->SetCreateTiming(BalanceTablesInForce().createTiming);
    }
}

void Qivmanager::CreatADVideoBTN() {
    if (hostLayer == nullptr) {
        engine::log(QIV_LOG_TAG, "Qiv ------ no host layer for the offer button");
        return;
    }
    QivADVideoBTN* button = QivADVideoBTN::create();
    if (button == nullptr) return;
    button->setGlobalZOrder(kButtonZ);
    hostLayer->addChild(button);
}

void Qivmanager::CreatADVideoLayer() {
    if (hostLayer == nullptr) {
        engine::log(QIV_LOG_TAG, "Qiv ------ no host layer for the offer prompt");
        return;
    }
    QivADVideoLayer* prompt = QivADVideoLayer::create();
    if (prompt == nullptr) return;
    prompt->setGlobalZOrder(kPromptZ);
    hostLayer->addChild(prompt);
}

void Qivmanager::LoadDBAndSetCD() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    if (getGameTime() == 0) {
        // In 32-bit wrapping arithmetic, as the cooldown is measured.
        coolDownStart = static_cast<int32_t>(static_cast<uint32_t>(getNowTime()) - kFirstStartHeadStart);
        store->setIntegerForKey(kStartKey, coolDownStart);
    } else {
        LoadCDDB();
    }
    // Committed at once: killed before the next save, the app would otherwise lose the count
    // and the first start's mark, and the next start would count as the first again.
    store->flush();
    setCD();
}

void Qivmanager::reStartCD() {
    if (updateNode != nullptr) updateNode->reStartCD();
    SavaCDDB();
}

void Qivmanager::setCD() {
    // Unsigned: a start later than now (a clock set back) is a huge elapsed time, so the offer
    // comes at once.
    const uint32_t elapsed = static_cast<uint32_t>(getNowTime()) - static_cast<uint32_t>(coolDownStart);
    float remaining = coolDownSeconds - static_cast<float>(elapsed);
    if (remaining < 0.0f) remaining = 0.0f;
    if (remaining > coolDownSeconds) remaining = coolDownSeconds;
    if (updateNode != nullptr) updateNode->SetCD(remaining);
}

void Qivmanager::LoadCDDB() {
    coolDownStart = engine::SettingsStore::getInstance()->getIntegerForKey(kStartKey, 0);
}

void Qivmanager::SavaCDDB() {
    coolDownStart = getNowTime();
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(kStartKey, coolDownStart);
    // A restart lost to a kill would bring the offer back at once on the next start.
    store->flush();
}

int Qivmanager::getGameTime() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const int loads = store->getIntegerForKey(kLoadsKey, 0);
    AddToStoredCount(store, kLoadsKey, 1);
    return loads;
}

int32_t Qivmanager::getNowTime() {
    const auto now = GameManager::GetInstance()->GetRealTime();
    return static_cast<int32_t>(static_cast<uint32_t>(now));
}
