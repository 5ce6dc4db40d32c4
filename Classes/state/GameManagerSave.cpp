// Saving, loading and the progress made while the app was closed or in the background.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "actors/CNeetBase.h"
#include "actors/NeetTables.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"

namespace {

constexpr const char* kTag = "GameManager";
constexpr const char* kFoodKeys[GameManager::FOOD_COUNT] = {"water", "potato", "drink", "dvd", "book"};
constexpr const char* kWeaponKeys[GameManager::WEAPON_COUNT] = {"TYPE_A", "TYPE_B", "TYPE_C", "TYPE_D",
                                                                "TYPE_E"};
constexpr int kNewWeaponLv[GameManager::WEAPON_COUNT] = {1, 0, 0, 0, 0};
constexpr int kNewMoney = 500;
constexpr int kLevelMax = 99;
constexpr int kZukanPages = 8;
constexpr int kDiaryPages = 4;
constexpr int kDiaryEntries = 16;
constexpr int kFoodQuantityMax = 5;
// The longest arrival window a food opens (8 hours).
constexpr int kLongestWindow = 28800;
// The live spawner compares the window's age with createTiming × createNeetCount (in 64 bits).
constexpr int kMaxCreateNeetCount = INT_MAX / 10;
// The number of NEET records the last save wrote. "neetNum" is the actors' running count: it
// moves with every arrival and removal after the save, so after a kill it no longer says how
// many records that save holds.
constexpr const char* kSavedNeetNumKey = "saveNeetNum";
constexpr const char* kNeetNumKey = "neetNum";

struct RecordKeys {
    std::string type[GameManager::NEET_SLOTS];
    std::string life[GameManager::NEET_SLOTS];
    std::string runAway[GameManager::NEET_SLOTS];
};

// Record k (1 … 50) is at index k - 1; built once so a save formats no key.
const RecordKeys& Records() {
    static const RecordKeys keys = [] {
        RecordKeys r;
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
            const std::string k = std::to_string(i + 1);
            r.type[i] = "nowNeetType" + k;
            r.life[i] = "nowNeetLife" + k;
            r.runAway[i] = "runAwayTime" + k;
        }
        return r;
    }();
    return keys;
}

int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The saved value when it lies in [lo, hi], else the new-game value (logged).
int InRange(const char* key, int value, int lo, int hi, int newGame) {
    if (value >= lo && value <= hi) return value;
    engine::log(kTag, "saved \"%s\" = %d is outside %d..%d: loaded as %d", key, value, lo, hi, newGame);
    return newGame;
}

int LoadInt(const engine::SettingsStore* store, const char* key, int lo, int hi, int newGame) {
    return InRange(key, store->getIntegerForKey(key), lo, hi, newGame);
}

// A saved clock value: 64-bit, from 1970 to the game's farthest date.
int64_t LoadClock(const engine::SettingsStore* store, const char* key) {
    const int64_t value = store->getInteger64ForKey(key);
    if (value >= 0 && value <= GameManager::CLOCK_MAX) return value;
    engine::log(kTag, "saved \"%s\" = %lld is not a date: loaded as 0", key, static_cast<long long>(value));
    return 0;
}

// Whole seconds at one arrival per 10 s, truncated toward zero; negative gives none.
int OfflineArrivals(int64_t seconds) {
    return static_cast<int>(static_cast<float>(ClampToInt(seconds)) /
                            BalanceTablesInForce().offlineArrivalSeconds);
}

bool RegistryFull(const GameManager& gm) {
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i)
        if (gm.GetNeetPtr(i) == nullptr) return false;
    return true;
}

// CreateNeet `arrivals` times, the count rising after each call; a window of `length` seconds
// has at most length / 10 arrivals, whatever the saved times say. Once a call makes nothing
// (a full house, or no type that can come) every later call would make nothing too, so the
// rest is counted without calling: a damaged save cannot turn into millions of calls.
// Returns how many came into the house.
int ArriveOffline(GameManager& gm, int& createNeetCount, int arrivals, int length) {
    arrivals = std::min(arrivals, OfflineArrivals(length));
    int64_t count = createNeetCount;
    int made = 0;
    for (int i = 0; i < arrivals; ++i) {
        if (RegistryFull(gm) || !gm.CreateNeet()) {
            count += arrivals - i;
            break;
        }
        ++count;
        ++made;
    }
    createNeetCount = static_cast<int>(std::min<int64_t>(count, kMaxCreateNeetCount));
    return made;
}

}  // namespace

void GameManager::UpdateAutoSave(float dt) {
    // Frame times only add up: a long frame (a stall) saves once, not once per minute in it.
    playSinceSave += dt;
    if (playSinceSave >= kAutoSaveSeconds) DataSave();
}

void GameManager::DataSave() {
    playSinceSave = 0.0f;
    engine::SettingsStore* store = settingsStore;
    store->setIntegerForKey("save", 1);
    store->setIntegerForKey("noNewNeetCount", noNewNeetCount);
    store->setBoolForKey("Bgm", bgm);
    store->setBoolForKey("Se", se);
    store->setBoolForKey("Push", push);
    store->setBoolForKey("canCreateNeet", canCreateNeet);
    store->setInteger64ForKey("createStartTime", createStartTime);
    store->setIntegerForKey("createNeetCount", createNeetCount);
    store->setIntegerForKey("createTimeMax", createTimeMax);

    // Souls still flying are paid now: they are not saved.
    store->setIntegerForKey("money", money + waitSoul);
    store->setIntegerForKey("exp", exp);
    store->setIntegerForKey("socialReturnLevel", socialReturnLevel);

    for (int f = 0; f < FOOD_COUNT; ++f) store->setIntegerForKey(kFoodKeys[f], foodSelectNum[f]);
    store->setIntegerForKey("nowSelectFood", nowSelectFood);
    store->setIntegerForKey("equipWeapon", equipWeapon);
    for (int w = 0; w < WEAPON_COUNT; ++w) store->setIntegerForKey(kWeaponKeys[w], weaponLv[w]);

    store->setIntegerForKey("zukanPage", zukanPage);
    store->setIntegerForKey("diaryPage", diaryPage);
    store->setIntegerForKey("pageType", pageType);
    store->setIntegerForKey("diaryNum", diaryNum);
    store->setInteger64ForKey("saveTime", GetRealTime());

    const RecordKeys& keys = Records();
    int k = 0;
    for (int i = 0; i < NEET_SLOTS; ++i) {
        const CNeetBase* neet = neets[i];
        // A defeated NEET is leaving for good, even when withering has given it a life again.
        if (neet == nullptr || neet->GetLife() <= 0 || neet->CanDelete() ||
            neet->GetNeetState() == CNeetBase::NEET_STATE_DEFEAT)
            continue;
        store->setIntegerForKey(keys.type[k].c_str(), neet->GetNeetType());
        store->setIntegerForKey(keys.life[k].c_str(), neet->GetLife());
        store->setFloatForKey(keys.runAway[k].c_str(), neet->GetRunAwayTime());
        ++k;
    }
    store->setIntegerForKey(kSavedNeetNumKey, k);
    // One commit: a kill before it leaves the previous save whole.
    store->flush();
}

void GameManager::DataLoad() {
    engine::SettingsStore* store = settingsStore;
    playSinceSave = 0.0f;
    whiteMoney = true;
    waitSoul = 0;
    helpPtr = nullptr;
    isEndingSprite = false;
    createTiming = BalanceTablesInForce().createTiming;
    // No actor exists yet when the main scene is built: nothing to destroy.
    std::fill(std::begin(neets), std::end(neets), nullptr);
    std::fill(std::begin(souls), std::end(souls), nullptr);
    std::fill(std::begin(attackEffects), std::end(attackEffects), nullptr);
    std::fill(std::begin(alphaEffects), std::end(alphaEffects), nullptr);
    filledSouls = filledAttackEffects = filledAlphaEffects = 0;

    if (store->getIntegerForKey("save") == 0) {
        money = kNewMoney;
        noNewNeetCount = 0;
        pageType = ZUKAN;
        zukanPage = 1;
        diaryPage = 1;
        diaryNum = 0;
        exp = 0;
        socialReturnLevel = 1;
        canCreateNeet = false;
        createStartTime = 0;
        createTimeMax = 0;
        createNeetCount = 1;
        lastReturnArrivals = -1;
        for (int f = 0; f < FOOD_COUNT; ++f) foodSelectNum[f] = 1;
        nowSelectFood = WATER;
        equipWeapon = TYPE_A;
        for (int w = 0; w < WEAPON_COUNT; ++w) weaponLv[w] = kNewWeaponLv[w];
        store->setIntegerForKey("isStartHelp", 0);
        store->setIntegerForKey(kNeetNumKey, 0);
        store->setIntegerForKey("revueCount", 0);
        store->setBoolForKey("isRevue", false);
        for (int t = 0; t < TYPE_COUNT; ++t) {
            store->setIntegerForKey(NeetDefeatKey(t), 0);
            store->setBoolForKey(("isNewZukan" + std::to_string(t + 1)).c_str(), false);
        }
        for (int d = 1; d <= kDiaryEntries; ++d)
            store->setBoolForKey(("isNewDiary" + std::to_string(d)).c_str(), false);
        store->flush();
        bgm = true;
        se = true;
        push = true;
        return;
    }

    // The save is outside input: whatever would index past a table or a registry, or push the
    // arrival arithmetic out of an int, loads as a new game's value.
    noNewNeetCount = store->getIntegerForKey("noNewNeetCount");
    diaryNum = LoadInt(store, "diaryNum", 0, kDiaryEntries, 0);
    // Uncollected souls were saved as money; collecting them would have stopped at the cap.
    money = std::min(LoadInt(store, "money", 0, INT_MAX, kNewMoney), MONEY_MAX);
    exp = LoadInt(store, "exp", 0, INT_MAX, 0);
    socialReturnLevel = LoadInt(store, "socialReturnLevel", 1, kLevelMax, 1);
    canCreateNeet = store->getBoolForKey("canCreateNeet");
    createStartTime = LoadClock(store, "createStartTime");
    createNeetCount = LoadInt(store, "createNeetCount", 0, kMaxCreateNeetCount, 1);
    createTimeMax = LoadInt(store, "createTimeMax", 0, kLongestWindow, 0);
    pageType = static_cast<PAGE_TYPE>(LoadInt(store, "pageType", ZUKAN, DIARY, ZUKAN));
    zukanPage = LoadInt(store, "zukanPage", 1, kZukanPages, 1);
    diaryPage = LoadInt(store, "diaryPage", 1, kDiaryPages, 1);
    for (int f = 0; f < FOOD_COUNT; ++f)
        foodSelectNum[f] = LoadInt(store, kFoodKeys[f], 1, kFoodQuantityMax, 1);
    nowSelectFood = static_cast<FOOD_TYPE>(LoadInt(store, "nowSelectFood", WATER, BOOK, WATER));
    equipWeapon = static_cast<WEAPON_TYPE>(LoadInt(store, "equipWeapon", TYPE_A, TYPE_E, TYPE_A));
    for (int w = 0; w < WEAPON_COUNT; ++w)
        weaponLv[w] = LoadInt(store, kWeaponKeys[w], 0, WEAPON_LEVEL_COUNT - 1, kNewWeaponLv[w]);

    const int64_t now = GetRealTime();
    int64_t elapsed = now - createStartTime;
    // The clock was set back.
    if (elapsed < 0) elapsed = 1;
    // Stores written before the save kept its own record count have only the running count.
    const char* countKey = store->hasKey(kSavedNeetNumKey) ? kSavedNeetNumKey : kNeetNumKey;
    const int n = LoadInt(store, countKey, 0, NEET_SLOTS, 0);

    const bool windowClosedSince = canCreateNeet && createTimeMax < elapsed;
    const bool windowOpen = canCreateNeet && !windowClosedSince;
    // Neglected since the window closed; nothing while it is still open.
    const float kareTime = windowOpen ? 0.0f : static_cast<float>(elapsed - createTimeMax);

    const RecordKeys& keys = Records();
    int restored = 0;
    for (int k = 0; k < n; ++k) {
        const int t = store->getIntegerForKey(keys.type[k].c_str());
        const int life = store->getIntegerForKey(keys.life[k].c_str());
        float runAway = store->getFloatForKey(keys.runAway[k].c_str());
        // A stored infinity or NaN is no time: the key's default.
        if (!std::isfinite(runAway)) runAway = 0.0f;
        if (t < 0 || t >= TYPE_COUNT || life < 1) {
            engine::log(kTag, "saved NEET %d (type %d, life %d) skipped", k + 1, t, life);
            continue;
        }
        if (!std::isfinite(runAway)) {
            engine::log(kTag, "saved \"%s\" is not a number of seconds: loaded as 0",
                        keys.runAway[k].c_str());
            runAway = 0.0f;
        }
        neets[k] = new CNeetBase(neetParam[t].moveType, t, neetParam[t].waitMoveType, true, life, runAway,
                                 kareTime, true);
        ++restored;
    }
    // A kill before the next save brings back these same records; the running count starts
    // again from the NEETs in the house, and each arrival below raises it.
    store->setIntegerForKey(kSavedNeetNumKey, n);
    store->setIntegerForKey(kNeetNumKey, restored);
    store->flush();

    const int64_t saveTime = GetSaveTime();
    lastReturnArrivals = 0;
    if (windowClosedSince) {
        // The part of the window still to run at the save.
        lastReturnArrivals =
            ArriveOffline(*this, createNeetCount, OfflineArrivals(createStartTime + createTimeMax - saveTime),
                          createTimeMax);
        canCreateNeet = false;
    } else if (windowOpen) {
        lastReturnArrivals =
            ArriveOffline(*this, createNeetCount, OfflineArrivals(now - saveTime), createTimeMax);
    }

    bgm = store->getBoolForKey("Bgm");
    se = store->getBoolForKey("Se");
    push = store->getBoolForKey("Push");
}

void GameManager::BackGroundLoad() {
    const int64_t now = GetRealTime();
    const int64_t inBackGround =
        std::clamp<int64_t>(settingsStore->getInteger64ForKey("inBackGroundTime"), -CLOCK_MAX, CLOCK_MAX);
    const int away = ClampToInt(now - inBackGround);
    for (CNeetBase* neet : neets) {
        // Only a hurt NEET's run-away clock runs.
        if (neet != nullptr && neet->GetLife() != neetParam[neet->GetNeetType()].life)
            neet->AddRunAwayTime(away);
    }
    const int64_t windowEnd = createStartTime + createTimeMax;
    const int sinceEnd = ClampToInt(now - windowEnd);
    const int64_t elapsed = now - createStartTime;
    auto addKare = [&] {
        for (CNeetBase* neet : neets)
            if (neet != nullptr) neet->AddKareTime(sinceEnd);
    };

    lastReturnArrivals = 0;
    if (!canCreateNeet) {
        addKare();
    } else if (createTimeMax < elapsed) {
        // The window closed while in the background.
        addKare();
        lastReturnArrivals =
            ArriveOffline(*this, createNeetCount, OfflineArrivals(windowEnd - inBackGround), createTimeMax);
        canCreateNeet = false;
    } else {
        lastReturnArrivals =
            ArriveOffline(*this, createNeetCount, OfflineArrivals(now - inBackGround), createTimeMax);
    }
}
