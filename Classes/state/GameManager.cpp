/*
 * Keeps the state that the rest of the game shares: money, experience, upgrade levels, page
 * numbers, wall-clock marks, and the slots for souls and effects. The slots hold plain pointers;
 * the Delete methods for souls and effects empty a slot and lower its fill count but do not delete
 * the object. Elapsed times are differences of GetRealTime values, so the matching start mark must
 * be set first. The scene helpers at the end add sprites to the main scene and find them there.
 */
#include "state/GameManager.h"

#include <algorithm>
#include <cmath>

#include "actors/BalanceTables.h"
#include "app/CGameMain.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "state/SeName.h"

GameManager* GameManager::mySingleton = nullptr;

GameManager* GameManager::CreateInstance() {
    // An earlier instance is not deleted here, so DestroyInstance must come before a second call.
    mySingleton = new GameManager();
    return mySingleton;
}

void GameManager::DestroyInstance() {
    if (mySingleton == nullptr) return;
    // Runs while mySingleton is still set, so code reached from it can still use the instance.
    mySingleton->DelHelp();
    delete mySingleton;
    mySingleton = nullptr;
}

GameManager::GameManager() : settingsStore(engine::SettingsStore::getInstance()) {}

bool GameManager::isThereSoul(CSoul* soul) const {
    // Compares addresses only and never reads the soul. A null argument matches any empty slot and
    // gives true.
    return std::find(souls, souls + SOUL_SLOTS, soul) != souls + SOUL_SLOTS;
}

void GameManager::DeleteSoulData(CSoul* soul) {
    // Null marks an empty slot; without this test it would match each of them and lower
    // filledSouls every time.
    if (soul == nullptr) return;
    for (CSoul*& slot : souls) {
        if (slot != soul) continue;
        slot = nullptr;
        --filledSouls;
    }
}

bool GameManager::isThereAttackEffect(CEffect* effect) const {
    return std::find(attackEffects, attackEffects + EFFECT_SLOTS, effect) != attackEffects + EFFECT_SLOTS;
}

void GameManager::DeleteAttackEffect(CEffect* effect) {
    // Null is refused for the same reason as in DeleteSoulData.
    if (effect == nullptr) return;
    for (CEffect*& slot : attackEffects) {
        if (slot != effect) continue;
        slot = nullptr;
        --filledAttackEffects;
    }
}

bool GameManager::isThereAlphaEffect(CEffect* effect) const {
    return std::find(alphaEffects, alphaEffects + EFFECT_SLOTS, effect) != alphaEffects + EFFECT_SLOTS;
}

void GameManager::DeleteAlphaEffect(CEffect* effect) {
    if (effect == nullptr) return;
    for (CEffect*& slot : alphaEffects) {
        if (slot != effect) continue;
        slot = nullptr;
        --filledAlphaEffects;
    }
}

void GameManager::ResetExp() {
    // Experience beyond the threshold is kept: 130 with a threshold of 100 leaves 30. The
    // threshold is that of the level at the time of the call, so raising the level first would
    // subtract a different one.
    exp -= BalanceTablesInForce().levelUpExp[socialReturnLevel];
}

void GameManager::AddMoney(int n) {
    money += n;
    // Only the upper end is capped; a negative n is subtracted as it is.
    if (money > MONEY_MAX) money = MONEY_MAX;
}

void GameManager::AddWeaponLv(WEAPON_TYPE type) {
    // TYPE_E has no upgrade steps: one purchase gives level 5.
    if (type == TYPE_E) {
        weaponLv[type] = 5;
    } else {
        ++weaponLv[type];
    }
}

void GameManager::AddFoodSelectNum(int food, int delta) {
    int n = foodSelectNum[food] + delta;
    // The amount stays within 1 to 5: 1 with a delta of -1 stays 1, and 4 with a delta of 3 gives
    // 5.
    if (n <= 0) n = 1;
    if (n > 5) n = 5;
    foodSelectNum[food] = n;
}

void GameManager::AddPage(int d, bool zukan) {
    // A reference, so the clamp below writes back to the page of the chosen book.
    int& page = zukan ? zukanPage : diaryPage;
    const int last = zukan ? 8 : 4;
    // The page-turn sound belongs to the turn, not to the option: it plays even with effects off.
    if ((d == -1 && page > 1) || (d == 1 && page < last))
        engine::AudioEngine::getInstance()->playEffect(seName[3]);
    // Must follow the sound test, which needs the old page: on diary page 4 a step of 1 is silent
    // and the page stays 4.
    page = std::clamp(page + d, 1, last);
}

void GameManager::SetStartTime() {
    startTime = GetRealTime();
}

void GameManager::SetCreateStartTime() {
    createStartTime = GetRealTime();
}

int64_t GameManager::GetRealTime() const {
    const engine::WallTime now = engine::Clock::now();
    // Whole seconds toward zero, in integers: through a double and an int the clock would
    // overflow in 2038.
    int64_t seconds = std::clamp<int64_t>(now.seconds, -CLOCK_MAX, CLOCK_MAX);
    // Microseconds count upward from the second, so -2 s with 500000 microseconds is -1.5 s and
    // becomes -1.
    if (seconds < 0 && now.microseconds > 0) ++seconds;
    return seconds;
}

int64_t GameManager::GetTime() const {
    return GetRealTime() - startTime;
}

int64_t GameManager::GetEndSecond() const {
    // The seconds between the last save and this start: saved at 1000 and started at 1600 gives
    // 600.
    return startTime - GetSaveTime();
}

int64_t GameManager::GetCreateElapsedTime() const {
    // Negative after the clock is set back before the mark; the spawner's comparison then fails
    // until the clock catches up.
    return GetRealTime() - createStartTime;
}

int64_t GameManager::GetSaveTime() const {
    // Bounded like GetRealTime, so a wild stored value cannot overflow the subtraction in
    // GetEndSecond.
    return std::clamp<int64_t>(settingsStore->getInteger64ForKey("saveTime"), -CLOCK_MAX, CLOCK_MAX);
}

engine::Rect GameManager::GetSpriteRect(engine::Sprite* sprite, float scaleX, float scaleY) const {
    const engine::Vec2& p = sprite->getPosition();
    const engine::Size& size = sprite->getContentSize();
    const int w = static_cast<int>(size.width * scaleX);
    const int h = static_cast<int>(size.height * scaleY);
    // Halved in integers, as the hit rectangles have always been.
    const int halfW = w / 2;
    const int halfH = h / 2;
    // The position is taken as the sprite's centre. An odd size puts the spare unit on the far
    // side: width 101 at x 200 spans 150 to 251.
    return engine::Rect(p.x - static_cast<float>(halfW), p.y - static_cast<float>(halfH),
                        static_cast<float>(w), static_cast<float>(h));
}

void GameManager::AddToMainScene(engine::Node* node) const {
    // Needs mainScene to be set; unlike the two finders, it does not test for null.
    mainScene->addChild(node);
}

engine::Node* GameManager::FindInMainScene(int tag) const {
    return mainScene ? mainScene->getChildByTag(tag) : nullptr;
}

engine::Sprite* GameManager::FindMainSceneSprite(const std::string& picture, float nearY) const {
    if (!mainScene) return nullptr;
    engine::Sprite* best = nullptr;
    float bestD = 1e9f;
    for (engine::Node* n : mainScene->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        if (s == nullptr || !s->isVisible() || s->getPictureName() != picture) continue;
        // A NaN nearY makes every distance 0, so the first visible match among the children wins.
        const float d = std::isnan(nearY) ? 0.0f : std::abs(s->getPositionY() - nearY);
        // Strictly less, so a tie keeps the earlier child. With nearY 300, sprites at 280 and 350
        // are 20 and 50 away, and the one at 280 is returned.
        if (d < bestD) best = s, bestD = d;
    }
    return best;
}

engine::Sprite* GameManager::AddMainSceneSprite(const char* name, float x, float y, float drawOrder) const {
    engine::Sprite* sprite = engine::Sprite::create(name);
    sprite->setPosition(x, y);
    // drawOrder is the global z order, not a position among the scene's children.
    sprite->setGlobalZOrder(drawOrder);
    AddToMainScene(sprite);
    return sprite;
}
