#pragma once

#include <cstdint>

namespace engine {
class Layer;
}  // namespace engine

class QivUpdateNode;

// Log tag of the reward-video module; its lines begin "Qiv ------ ".
inline constexpr const char* QIV_LOG_TAG = "Qiv";

// The reward-video offer and the command channel to the host activity.
class Qivmanager {
public:
    // Created on first use; destroyed with the application (a next game in the same process
    // starts from the initial values, with no pointer into the last game's scene).
    static Qivmanager* getInstance();
    static void destroyInstance();

    // The game uses the instance above; a separate object starts from the initial values (tests).
    Qivmanager() = default;
    Qivmanager(const Qivmanager&) = delete;
    Qivmanager& operator=(const Qivmanager&) = delete;

    // Binds the host callback to this manager and tells the host the game has started.
    void initJni();
    void QivManagerCallJni(const char* command);
    // The host's numeric codes; runs on the main thread (the export posts it there).
    void JavaCallBack(int code);
    // Counts one arrival of a reward burst; the 20th restores the normal spawn interval.
    void SetNeetCreateTiming();

    // The offer button and the prompt, put into the host layer (skipped without one).
    void CreatADVideoBTN();
    void CreatADVideoLayer();
    // At main-scene load: the first start ever offers after 30 s; later starts go on from the
    // stored start, so time with the app closed counts.
    void LoadDBAndSetCD();
    // A whole new cooldown from now, stored.
    void reStartCD();
    // Hands the update node what is left of the cooldown that began at coolDownStart.
    void setCD();
    void LoadCDDB();
    void SavaCDDB();
    // Main-scene loads so far; counts this one.
    int getGameTime();
    // Wall-clock seconds, truncated to 32 bits: the cooldown is their unsigned difference, which
    // stays right across 2038 and makes a clock set back offer at once.
    int32_t getNowTime();

    // Host code 100: the options window offers its unlock-all area.
    bool debugUnlockEnabled = false;
    // Host code 99 clears it: the back key then asks the host's own quit dialog.
    bool ownQuitDialog = true;
    // The main scene layer; receives the offer button and the prompt.
    engine::Layer* hostLayer = nullptr;
    // Wall-clock start of the running cooldown, mirrored in "StarCDtime".
    int32_t coolDownStart = 0;
    // Set while the offer button is up; stops the cooldown count.
    bool offerShown = false;
    float coolDownSeconds = 300.0f;
    QivUpdateNode* updateNode = nullptr;
    // Spawn steps taken since the reward set the spawn interval to 0.
    int rewardSpawnCount = 0;
    // Host code 98: enables the title scene's tap area.
    bool tapTapEnabled = false;
};

extern "C" {
// The manager host callbacks reach; null until initJni. Set through initQivmanager only: the
// host's thread reads it.
extern Qivmanager* mQivmanager;
void initQivmanager(Qivmanager* manager);
// Sends a command word to the host activity; skipped (and logged) when the host lacks the method.
void QivCallJava(const char* command);
}
