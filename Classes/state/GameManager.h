#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Types.h"
#include "state/CRandom.h"

namespace engine {
class Node;
class SettingsStore;
class Sprite;
}  // namespace engine

class CNeetBase;
class CSoul;
class CEffect;
class CMother;
class CGameMain;
class CHelp;

// The whole game state: progress, options, arrival timing and the registries of live actors.
// Only the main thread touches it.
class GameManager {
public:
    // Values are those of the stored data and the tables.
    enum WEAPON_TYPE { TYPE_A = 0, TYPE_B, TYPE_C, TYPE_D, TYPE_E };
    enum FOOD_TYPE { WATER = 0, POTATO, DRINK, DVD, BOOK };
    enum PAGE_TYPE { ZUKAN = 0, DIARY };

    static constexpr int NEET_SLOTS = 50;
    static constexpr int SOUL_SLOTS = 256;
    static constexpr int EFFECT_SLOTS = 256;
    static constexpr int FOOD_COUNT = 5;
    static constexpr int WEAPON_COUNT = 5;
    static constexpr int TYPE_COUNT = 40;
    static constexpr int MONEY_MAX = 999999;

    // Created on first use; destroyed with the application, so that a next game in the same
    // process (the simulator, the tests) starts from a fresh state and a freshly seeded random.
    // Inline: it is asked for thousands of times a frame.
    static GameManager* GetInstance() { return mySingleton != nullptr ? mySingleton : CreateInstance(); }
    static void DestroyInstance();

    // The game uses the instance above; a separate object is a fresh state (tests).
    GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // --- registries: indices are trusted ---
    CNeetBase* GetNeetPtr(int i) const { return neets[i]; }
    void SetPtrNeet(int i, CNeetBase* neet) { neets[i] = neet; }
    CSoul* GetSoulPtr(int i) const { return souls[i]; }
    // The whole registries, for ForEachFilled (state/SlotScan.h), and how many slots are filled:
    // a frame with none passes over them at once.
    const auto& Neets() const { return neets; }
    const auto& Souls() const { return souls; }
    const auto& AttackEffects() const { return attackEffects; }
    const auto& AlphaEffects() const { return alphaEffects; }
    int FilledSouls() const { return filledSouls; }
    int FilledAttackEffects() const { return filledAttackEffects; }
    int FilledAlphaEffects() const { return filledAlphaEffects; }
    void SetSoul(int i, CSoul* soul) {
        filledSouls += (soul != nullptr) - (souls[i] != nullptr);
        souls[i] = soul;
    }
    bool isThereSoul(CSoul* soul) const;
    void DeleteSoulData(CSoul* soul);
    CEffect* GetAttackEffectPtr(int i) const { return attackEffects[i]; }
    void SetAttackEffect(int i, CEffect* effect) {
        filledAttackEffects += (effect != nullptr) - (attackEffects[i] != nullptr);
        attackEffects[i] = effect;
    }
    bool isThereAttackEffect(CEffect* effect) const;
    void DeleteAttackEffect(CEffect* effect);
    CEffect* GetAlphaEffectPtr(int i) const { return alphaEffects[i]; }
    void SetAlphaEffect(int i, CEffect* effect) {
        filledAlphaEffects += (effect != nullptr) - (alphaEffects[i] != nullptr);
        alphaEffects[i] = effect;
    }
    bool isThereAlphaEffect(CEffect* effect) const;
    void DeleteAlphaEffect(CEffect* effect);
    // Destroy the object in the slot, if any, and clear it (GameManagerActors.cpp).
    void DelNeet(int i);
    void DelSoul(int i);
    void DelAttackEffect(int i);
    // Removes the effect's sprite first.
    void DelAlphaEffect(int i);
    // The tutorial overlay (GameManagerHelp.cpp).
    void CreateHelp();
    void DelHelp();
    CHelp* GetHelpPtr() const { return helpPtr; }
    void SetMotherData(CMother* mother) { motherData = mother; }
    CMother* GetMotherData() const { return motherData; }
    void SetMainScene(CGameMain* scene) { mainScene = scene; }
    CGameMain* GetMainScene() const { return mainScene; }
    // How actors, the HUD and the windows put a sprite on screen: into the main scene's layer,
    // so none of them needs the scene's own header.
    void AddToMainScene(engine::Node* node) const;
    // A picture at (x, y) with a global draw order, added as above.
    engine::Sprite* AddMainSceneSprite(const char* name, float x, float y, float drawOrder) const;
    // The main scene's child with this tag, or null (also with no main scene).
    engine::Node* FindInMainScene(int tag) const;
    // A visible sprite of the main scene showing this picture, the one nearest to nearY when
    // given (NaN: the first); null when there is none. For players driving the game from outside.
    engine::Sprite* FindMainSceneSprite(const std::string& picture, float nearY) const;

    // --- progress and options ---
    int GetMoney() const { return money; }
    // Capped at MONEY_MAX; no lower bound, callers check the price first.
    void AddMoney(int n);
    void AddWaitSoul(int n) { waitSoul += n; }
    int GetWaitSoul() const { return waitSoul; }
    int GetExp() const { return exp; }
    void AddExp(int n) { exp += n; }
    // Pays the current level's cost; called on level-up before the level rises.
    void ResetExp();
    int GetSocialReturnLevel() const { return socialReturnLevel; }
    void AddSocialReturnLevel() { ++socialReturnLevel; }
    int GetWeaponLv(WEAPON_TYPE type) const { return weaponLv[type]; }
    void AddWeaponLv(WEAPON_TYPE type);
    WEAPON_TYPE GetEquipWeapon() const { return equipWeapon; }
    void SetEquipWeapon(WEAPON_TYPE type) { equipWeapon = type; }
    int GetFoodSelectNum(int food) const { return foodSelectNum[food]; }
    void SetFoodSelectNum(int food, int n) { foodSelectNum[food] = n; }
    // Clamped to 1 … 5.
    void AddFoodSelectNum(int food, int delta);
    FOOD_TYPE GetNowSelectFood() const { return nowSelectFood; }
    void SetNowSelectFood(FOOD_TYPE food) { nowSelectFood = food; }
    int GetZukanPage() const { return zukanPage; }
    int GetDiaryPage() const { return diaryPage; }
    // d is +1 or -1; encyclopedia pages 1 … 8, diary pages 1 … 4.
    void AddPage(int d, bool zukan);
    PAGE_TYPE GetPageType() const { return pageType; }
    void SetPageType(PAGE_TYPE type) { pageType = type; }
    int GetDiaryNum() const { return diaryNum; }
    void AddDiaryNum() { ++diaryNum; }
    bool GetBgm() const { return bgm; }
    void SetBgm(bool on) { bgm = on; }
    bool GetSe() const { return se; }
    void SetSe(bool on) { se = on; }
    bool GetPush() const { return push; }
    void SetPush(bool on) { push = on; }
    bool GetIsOpenMenu() const { return isOpenMenu; }
    void SetIsOpenMenu(bool open) { isOpenMenu = open; }
    bool GetIsWhiteMoney() const { return whiteMoney; }
    void SetWhiteMoney(bool white) { whiteMoney = white; }
    bool GetIsEndingSprite() const { return isEndingSprite; }
    void SetIsEndingSprite(bool shown) { isEndingSprite = shown; }
    bool GetIsGameMain() const { return isGameMain; }
    void OnIsGameMain() { isGameMain = true; }
    void SetStartTime();

    // --- arrival timing ---
    bool GetCanCreateNeet() const { return canCreateNeet; }
    void SetCanCreateNeet(bool can) { canCreateNeet = can; }
    int64_t GetCreateStartTime() const { return createStartTime; }
    void SetCreateStartTime();
    int GetCreateTimeMax() const { return createTimeMax; }
    void SetCreateTimeMax(int seconds) { createTimeMax = seconds; }
    int GetCreateTiming() const { return createTiming; }
    void SetCreateTiming(int seconds) { createTiming = seconds; }
    int GetCreateNeetCount() const { return createNeetCount; }
    void AddCreateNeetCount() { ++createNeetCount; }
    // A window's count starts at 1.
    void ResetCreateNeetCount() { createNeetCount = 1; }
    void ResetNoNewNeetCount() { noNewNeetCount = 0; }
    void AddNoNewNeetCount() { ++noNewNeetCount; }
    int GetNoNewNeetCount() const { return noNewNeetCount; }
    // NEETs that came into the house while the game was away, on the last return of this
    // process (a load of a save, or back from the background); -1 before any. Not stored.
    int GetLastReturnArrivals() const { return lastReturnArrivals; }
    int64_t GetStartTime() const { return startTime; }

    // --- clock and random: wall-clock whole seconds, 64-bit from the clock to the store ---
    // Clock values are kept within ±CLOCK_MAX (285 million years), so that every difference
    // and sum of them the game makes is defined at any date.
    static constexpr int64_t CLOCK_MAX = int64_t{1} << 53;
    int64_t GetRealTime() const;
    // Seconds since the main scene was built.
    int64_t GetTime() const;
    // Seconds between the last save and this run's start.
    int64_t GetEndSecond() const;
    // Seconds since the current arrival window opened.
    int64_t GetCreateElapsedTime() const;
    // Read from the store at each call.
    int64_t GetSaveTime() const;
    // --- save, load and arrivals (GameManagerSave.cpp, GameManagerActors.cpp) ---
    void DataSave();
    // While the house is shown: DataSave after every kAutoSaveSeconds of play, so that a process
    // killed without a background event (a crash, the system) loses at most that much.
    static constexpr float kAutoSaveSeconds = 60.0f;
    void UpdateAutoSave(float dt);
    void DataLoad();
    void BackGroundLoad();
    // At most one new NEET, in the first free slot; false when none was made.
    bool CreateNeet();
    void CreateSearch();

    int GetRandom(int a, int b) { return random.GetRandom(a, b); }
    float GetRandom(float a, float b) { return random.GetRandom(a, b); }

    // Touch rectangle centred on the sprite's position, content size × factors truncated to
    // whole points; the sprite's own anchor and scale are ignored.
    engine::Rect GetSpriteRect(engine::Sprite* sprite, float scaleX, float scaleY) const;

private:
    float playSinceSave{};  // seconds of play in the house since the last save
    static GameManager* mySingleton;
    static GameManager* CreateInstance();

    WEAPON_TYPE equipWeapon{};
    FOOD_TYPE nowSelectFood{};
    PAGE_TYPE pageType{};
    CRandom random;
    engine::SettingsStore* settingsStore{};
    int64_t startTime{};
    int64_t createStartTime{};
    bool isGameMain{};
    CGameMain* mainScene{};
    CNeetBase* neets[NEET_SLOTS]{};
    CSoul* souls[SOUL_SLOTS]{};
    CEffect* attackEffects[EFFECT_SLOTS]{};
    CEffect* alphaEffects[EFFECT_SLOTS]{};
    int filledSouls = 0;
    int filledAttackEffects = 0;
    int filledAlphaEffects = 0;
    CMother* motherData{};
    bool isOpenMenu{};
    bool canCreateNeet{};
    int createNeetCount{};
    int createTimeMax{};
    int createTiming{};
    int money{};
    int foodSelectNum[FOOD_COUNT]{};
    int zukanPage{};
    int diaryPage{};
    int weaponLv[WEAPON_COUNT]{};
    int socialReturnLevel{};
    int diaryNum{};
    int exp{};
    int waitSoul{};
    int noNewNeetCount{};
    int lastReturnArrivals = -1;
    bool bgm{};
    bool se{};
    bool push{};
    bool whiteMoney{};
    bool isEndingSprite{};
    CHelp* helpPtr{};
    int createCandidates[TYPE_COUNT]{};
    int createCandidateNum{};
    int createWeightSum{};
    int createRareTier{};
};
