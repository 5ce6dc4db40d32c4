/*
 * Builds one weapon's upgrade panel out of main-scene sprites and drives it from touches. The
 * weapon's level and the money are not kept here: Update reads them from the game state each frame
 * and refreshes the marks, the price and the upgrade button's opacity. touchButton remembers a
 * touch from beginning to end, and the touch acts only if it ends on the button it began on.
 * Upgrade spends the money and raises the level. Closing merely raises the can-delete flag, so the
 * weapon window has to poll it and remove the sprites before deleting the panel.
 */
#include "ui/CWeaponEquipWindow.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"
#include "state/SeName.h"
#include "ui/CUI.h"

namespace {

constexpr const char* kStarOn = "UI_weapon_star01.png";
constexpr const char* kStarOff = "UI_weapon_star02.png";
// Shown in every price digit once there is no further step.
constexpr const char* kNoPriceDigit = "UI_common_wh11.png";

struct ButtonImages {
    const char* off;
    const char* on;
};
// By CWeaponEquipWindow::BUTTON.
constexpr ButtonImages kButtonImages[2] = {
    {"UI_weapon_tab_button01_off.png", "UI_weapon_tab_button01_on.png"},
    {"UI_common_tab_button_off.png", "UI_common_tab_button_on.png"},
};

constexpr int kSeClose = 1;     // "SYS_002.mp3"
constexpr int kSeDenied = 19;   // "SYS_023.mp3"
constexpr int kSeUpgrade = 20;  // "SYS_024.mp3"

// The upgrade button's opacity doubles as its state: Update writes one of these two values, and
// OnTouchBegan compares with kEnabled.
constexpr int kEnabled = 255;
constexpr int kDimmed = 178;
constexpr int kMaxLevel = CWeaponWindow::MAX_LEVEL;

void PlaySe(int index) {
    engine::AudioEngine::getInstance()->playEffect(seName[index]);
}

}  // namespace

CWeaponEquipWindow::CWeaponEquipWindow(CWeaponWindow::BUTTON_TYPE type) : weapon(type) {
    const int level = Level();
    panelSprite = CreateSprite("UI_common_TabBG02.png", 374.0f, 603.5f, 90);
    nameSprite = CreateSprite(nameWindowTexture[weapon], 372.0f, 799.0f, 91);
    captionSprite = CreateSprite("UI_weapon_tab_explanation06.png", 372.0f, 558.0f, 91);
    upgradeSprite = CreateSprite(kButtonImages[BUTTON_UPGRADE].off, 371.0f, 460.0f, 100);
    closeSprite = CreateSprite(kButtonImages[BUTTON_CLOSE].off, 504.0f, 365.0f, 100);
    for (int k = 0; k < MARK_COUNT; ++k)
        starSprite[k] =
            CreateSprite(k < level ? kStarOn : kStarOff, 434.0f + 33.0f * static_cast<float>(k), 623.0f, 100);
    for (int k = 0; k < PRICE_DIGITS; ++k)
        priceSprite[k] = CreateSprite(NumTexture_wh[0], 480.0f + 21.0f * static_cast<float>(k), 552.0f, 100);
    levelSprite = CreateSprite(NumTexture_wh[level], 204.0f, 617.0f, 100);
    selectSprite =
        CreateSprite("UI_common_list_selected.png", 59.0f, 834.0f - 115.0f * static_cast<float>(weapon), 100);
    SetNeedMoney();
}

int CWeaponEquipWindow::Level() const {
    return GameManager::GetInstance()->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(weapon));
}

// Any value but BUTTON_UPGRADE gives the close button, so the touch handlers rule out BUTTON_NONE
// before they call this.
engine::Sprite* CWeaponEquipWindow::ButtonSprite(int button) const {
    return button == BUTTON_UPGRADE ? upgradeSprite : closeSprite;
}

void CWeaponEquipWindow::ShowReleased(int button) {
    SetImage(ButtonSprite(button), kButtonImages[button].off);
}

void CWeaponEquipWindow::Update(float /*dt*/) {
    const int level = Level();
    for (int k = 0; k < MARK_COUNT; ++k) SetImage(starSprite[k], k < level ? kStarOn : kStarOff);
    // The level has to be tested too: at the top level GetCost returns 0, and a price of 0 would
    // make the button look available.
    const bool canUpgrade =
        level < kMaxLevel && GameManager::GetInstance()->GetMoney() >= CWeaponWindow::GetCost(weapon, level);
    upgradeSprite->setOpacity(canUpgrade ? kEnabled : kDimmed);
    SetNeedMoney();
}

void CWeaponEquipWindow::SetNeedMoney() {
    const int level = Level();
    if (level < kMaxLevel) {
        CUI::ShowNumber(priceSprite, PRICE_DIGITS, CWeaponWindow::GetCost(weapon, level), NumTexture_wh);
        return;
    }
    // ShowNumber hides leading zeros, so the digits are made visible again along with their new
    // picture.
    for (engine::Sprite* digit : priceSprite) {
        SetImage(digit, kNoPriceDigit);
        digit->setVisible(true);
    }
}

void CWeaponEquipWindow::OnTouchBegan(const engine::Vec2& point) {
    for (int button = BUTTON_UPGRADE; button <= BUTTON_CLOSE; ++button) {
        engine::Sprite* sprite = ButtonSprite(button);
        if (!IsInside(sprite, 1.0f, 1.0f, point)) continue;
        touchButton = button;
        // A dimmed button takes the touch silently; its release answers.
        if (sprite->getOpacity() == kEnabled) SetImage(sprite, kButtonImages[button].on);
    }
}

void CWeaponEquipWindow::OnTouchMoved(const engine::Vec2& point) {
    // Sliding off only restores the picture. touchButton stays set, so sliding back and releasing
    // there still acts.
    if (touchButton != BUTTON_NONE && !IsInside(ButtonSprite(touchButton), 1.0f, 1.0f, point))
        ShowReleased(touchButton);
}

void CWeaponEquipWindow::OnTouchEnded(const engine::Vec2& point) {
    if (touchButton == BUTTON_NONE) return;
    if (!IsInside(ButtonSprite(touchButton), 1.0f, 1.0f, point)) {
        ShowReleased(touchButton);
    } else if (touchButton == BUTTON_CLOSE) {
        ShowReleased(BUTTON_CLOSE);
        PlaySe(kSeClose);
        // The weapon window closes the panel in its next update.
        isCanDelete = true;
    } else {
        Upgrade();
        ShowReleased(BUTTON_UPGRADE);
    }
    touchButton = BUTTON_NONE;
}

void CWeaponEquipWindow::Upgrade() {
    GameManager* gm = GameManager::GetInstance();
    const auto type = static_cast<GameManager::WEAPON_TYPE>(weapon);
    const int level = Level();
    // Tested again because a dimmed button still passes its release on to here. For weapon 0 at
    // level 2 the step costs 2500: exactly 2500 is enough, 2499 is refused.
    if (level < 1 || level >= kMaxLevel || gm->GetMoney() < CWeaponWindow::GetCost(weapon, level)) {
        PlaySe(kSeDenied);
        return;
    }
    PlaySe(kSeUpgrade);
    // The price is taken before the level rises, and with the old level: the new level would give
    // the price of the step after this one.
    gm->AddMoney(-CWeaponWindow::GetCost(weapon, level));
    gm->AddWeaponLv(type);
    const int newLevel = Level();
    // Update does not touch the level digit, so it is changed here. The marks and the price follow
    // in the next Update.
    SetImage(levelSprite, NumTexture_wh[newLevel]);
    CWeaponWindow::AddStars(starSprite, newLevel);
}

void CWeaponEquipWindow::RemoveSprite() {
    Discard(panelSprite);
    Discard(nameSprite);
    Discard(captionSprite);
    Discard(upgradeSprite);
    Discard(closeSprite);
    for (engine::Sprite*& mark : starSprite) Discard(mark);
    for (engine::Sprite*& digit : priceSprite) Discard(digit);
    Discard(levelSprite);
    Discard(selectSprite);
}
