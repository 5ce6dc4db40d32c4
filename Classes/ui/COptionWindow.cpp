/*
 * Shows the settings held by GameManager and changes them by tap. A press stores the row in
 * touchedRow, and a release acts only if it ends inside the same row. Each switch flips the value
 * in GameManager first, then takes its picture and, for music and effects, its volume from the new
 * value. The unlock area works differently: it is kept in the scene rather than in a member, acts
 * on the press and is looked up by tag.
 */
#include "ui/COptionWindow.h"

#include <string>

#include "actors/NeetTables.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "offer/Qivmanager.h"
#include "state/GameManager.h"
#include "state/SeName.h"

namespace {

constexpr const char* kSwitchOn = "UI_config_button_on.png";
constexpr const char* kSwitchOff = "UI_config_button_off.png";
constexpr float kBgmVolume = 0.45f;
constexpr float kSeVolume = 0.405f;
constexpr int kSeTap = 0;  // "SYS_001.mp3"
constexpr int kDiaryEntries = 16;

const char* SwitchImage(bool on) {
    return on ? kSwitchOn : kSwitchOff;
}

void ApplyBgmVolume(bool on) {
    // Off means volume 0; the music itself is not stopped here.
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(on ? kBgmVolume : 0.0f);
}

void ApplySeVolume(bool on) {
    engine::AudioEngine::getInstance()->setEffectsVolume(on ? kSeVolume : 0.0f);
}

}  // namespace

COptionWindow::COptionWindow() {
    GameManager* gm = GameManager::GetInstance();
    bgSprite = CreateSprite("UI_common_BG01.png", 321.0f, 568.0f, 60.0f);
    titleSprite = CreateSprite("UI_config_title.png", 57.0f, 933.0f, 61.0f);
    for (int i = 0; i < ROW_COUNT; ++i) {
        // Row i uses picture i + 1 and sits 115 lower than the one before: y = 833, 718, 603 and
        // 488. The order must match ROW, as touchedRow is both the array index and the switch
        // value.
        const std::string name = "UI_config_list0" + std::to_string(i + 1) + ".png";
        optionheadingButtonTexture[i] =
            CreateSprite(name.c_str(), 320.0f, 833.0f - 115.0f * static_cast<float>(i), 61.0f);
    }
    bgmSwitch = CreateSprite(SwitchImage(gm->GetBgm()), 501.0f, 827.0f, 70.0f);
    // Applied on opening too, so the engine's volume agrees with the switch shown.
    ApplyBgmVolume(gm->GetBgm());
    seSwitch = CreateSprite(SwitchImage(gm->GetSe()), 501.0f, 718.0f, 70.0f);
    ApplySeVolume(gm->GetSe());
    pushSwitch = CreateSprite(SwitchImage(gm->GetPush()), 501.0f, 599.0f, 70.0f);
    helpButton = CreateSprite("UI_config_button_help.png", 491.0f, 490.0f, 70.0f);

    if (Qivmanager::getInstance()->debugUnlockEnabled) {
        engine::Sprite* area = engine::Sprite::create();
        area->setTextureRect(engine::Rect(0.0f, 0.0f, 200.0f, 50.0f));
        area->setColor(engine::Color3B{255, 255, 0});
        area->setPosition(501.0f, 400.0f);
        area->setGlobalZOrder(70.0f);
        area->setTag(UNLOCK_AREA_TAG);
        gm->AddToMainScene(area);
    }
    touchedRow = ROW_NONE;
}

engine::Sprite* COptionWindow::FindUnlockArea() {
    // A null result, or a node that is not a sprite, comes out as null.
    return dynamic_cast<engine::Sprite*>(GameManager::GetInstance()->FindInMainScene(UNLOCK_AREA_TAG));
}

void COptionWindow::Update(float /*dt*/) {}

void COptionWindow::OnTouchBegan(const engine::Vec2& point) {
    // The tutorial opened from the help row takes the touches while it shows.
    if (GameManager::GetInstance()->GetHelpPtr() != nullptr) return;
    for (int i = 0; i < ROW_COUNT; ++i)
        if (IsInside(optionheadingButtonTexture[i], 1.0f, 1.0f, point)) touchedRow = i;
    if (!Qivmanager::getInstance()->debugUnlockEnabled) return;
    if (engine::Sprite* area = FindUnlockArea(); area && area->getBoundingBox().containsPoint(point))
        UnlockAll();
}

// Does the whole unlock in one press. The diary loop has two bounds: from 5 entries it adds 11 and
// stops at 16, and it ends after 16 rounds even if the count does not rise.
void COptionWindow::UnlockAll() {
    GameManager* gm = GameManager::GetInstance();
    engine::log("COptionWindow", "OPEN ALL ZUKAN AND DIARY");
    // Up to the sixteenth entry: a count past the diary's end would name entries that do not
    // exist.
    for (int i = 0; i < kDiaryEntries && gm->GetDiaryNum() < kDiaryEntries; ++i) gm->AddDiaryNum();
    // Every type met; a type already defeated keeps its count.
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    for (int t = 0; t < NEET_TYPE_COUNT; ++t) {
        const char* key = NeetDefeatKey(t);
        if (store->getIntegerForKey(key) < 1) store->setIntegerForKey(key, 1);
    }
    // The state caps it at 999999.
    gm->AddMoney(99999999);
    // One flush after the loop covers all the keys written above.
    store->flush();
}

void COptionWindow::OnTouchMoved(const engine::Vec2& /*point*/) {}

void COptionWindow::OnTouchEnded(const engine::Vec2& point) {
    GameManager* gm = GameManager::GetInstance();
    // ROW_NONE is 4, one past the last row, so this test also keeps the array index below in
    // range.
    if (gm->GetHelpPtr() != nullptr || touchedRow == ROW_NONE) return;
    if (IsInside(optionheadingButtonTexture[touchedRow], 1.0f, 1.0f, point)) {
        // Before the flip: turning effects off still sounds, turning them on does not.
        engine::AudioEngine::getInstance()->playEffect(seName[kSeTap]);
        switch (touchedRow) {
            case ROW_BGM:
                gm->SetBgm(!gm->GetBgm());
                SetImage(bgmSwitch, SwitchImage(gm->GetBgm()));
                ApplyBgmVolume(gm->GetBgm());
                break;
            case ROW_SE:
                gm->SetSe(!gm->GetSe());
                SetImage(seSwitch, SwitchImage(gm->GetSe()));
                ApplySeVolume(gm->GetSe());
                break;
            case ROW_PUSH:
                gm->SetPush(!gm->GetPush());
                SetImage(pushSwitch, SwitchImage(gm->GetPush()));
                break;
            case ROW_HELP:
                if (gm->GetHelpPtr() == nullptr) gm->CreateHelp();
                break;
            default:
                break;
        }
    }
    // Cleared on a release outside the row too, which cancels the tap.
    touchedRow = ROW_NONE;
}

// This class declares no destructor of its own, so its sprites are taken off through this call;
// DeleteWindow in CIconManager makes it just before the delete.
void COptionWindow::RemoveSprite() {
    Discard(bgSprite);
    Discard(titleSprite);
    Discard(bgmSwitch);
    Discard(seSwitch);
    Discard(pushSwitch);
    Discard(helpButton);
    for (engine::Sprite*& row : optionheadingButtonTexture) Discard(row);
    // The area has no member to discard, so it is found again by its tag.
    if (Qivmanager::getInstance()->debugUnlockEnabled) {
        if (engine::Sprite* area = FindUnlockArea()) area->removeFromParentAndCleanup(true);
    }
}
