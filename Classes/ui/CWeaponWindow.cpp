/*
 * Runs the weapon list: five rows in which a weapon is bought, equipped, or opened in an upgrade
 * panel. Levels, money and the equipped weapon live in GameManager. A release changes them through
 * ReleaseButton and ReleaseRow, and Update redraws marks, gray-outs and draw orders from them each
 * frame. While a panel is open it receives touches first, and `isEquipWindow` switches the list's
 * own handlers to a reduced behaviour. `select` has two ranges: 5–9 for the equipped row while the
 * list is alone, 0–4 for the panel's weapon. The panel is deleted in Update or on a tab change,
 * after its sprites are removed.
 */
#include "ui/CWeaponWindow.h"

#include "actors/CEffect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"
#include "state/SeName.h"
#include "ui/CUI.h"
#include "ui/CWeaponEquipWindow.h"

namespace {

constexpr const char* kStarOn = "UI_weapon_star01.png";
constexpr const char* kStarOff = "UI_weapon_star02.png";
constexpr const char* kBuyOff = "UI_weapon_button03_buy_off.png";
constexpr const char* kBuyOn = "UI_weapon_button04_equip_on.png";
constexpr const char* kEquipOff = "UI_weapon_button01_equip_off.png";
constexpr const char* kEquipOn = "UI_weapon_button02_equip_on.png";

constexpr int kSeSelect = 0;   // "SYS_001.mp3"
constexpr int kSeBuy = 2;      // "SYS_003.mp3"
constexpr int kSeEquip = 17;   // "SYS_021.mp3"
constexpr int kSeDenied = 19;  // "SYS_023.mp3"

constexpr int kBright = 255;
// About 70 % of full opacity, used for the rows that are not the panel's weapon.
constexpr int kDimmed = 178;
// Below the gray-out's 90, so the gray-out covers the button of a weapon that is not owned and not
// affordable.
constexpr float kButtonDrawOrder = 80.0f;
// Above the gray-out (90): an affordable weapon's buy button looks available.
constexpr float kBuyableDrawOrder = 91.0f;
constexpr float kButtonFactor = 0.75f;
// A tab is narrow: widened, its rectangle spans the whole row.
constexpr float kRowFactorX = 6.5f;
constexpr float kTabFactor = 0.8f;

// Help text blink: hidden for the first 0.3 s of each 2 s cycle.
constexpr float kBlinkHidden = 0.3f;
constexpr float kBlinkCycle = 2.0f;

constexpr float kButtonX = 573.0f;
constexpr float kTabX = 65.5f;

// The rows' own sprites sit one point below the sprites placed on a row.
float RowY(int i) {
    // Weapon 0 sits at 833 and weapon 4 at 833 - 115 * 4 = 373.
    return 833.0f - 115.0f * static_cast<float>(i);
}
float OnRowY(int i) {
    return 834.0f - 115.0f * static_cast<float>(i);
}

void PlaySe(int index) {
    engine::AudioEngine::getInstance()->playEffect(seName[index]);
}

}  // namespace

int CWeaponWindow::GetCost(int weapon, int level) {
    // The level is also the index of the next step: level 0 gives the purchase price, level 4 the
    // last upgrade. The test keeps level 5 from reading past the prices.
    return level < MAX_LEVEL ? weaponCost[weapon][level] : 0;
}

void CWeaponWindow::AddStars(engine::Sprite* const* marks, int count) {
    GameManager* gm = GameManager::GetInstance();
    // Carried over from one mark to the next, so the search for a free slot goes on from the last
    // one filled instead of starting again at 0.
    int slot = 0;
    for (int k = 0; k < count; ++k) {
        while (slot < GameManager::EFFECT_SLOTS && gm->GetAlphaEffectPtr(slot) != nullptr) ++slot;
        // Every slot taken: the purchase stands, without its sparkle.
        if (slot == GameManager::EFFECT_SLOTS) return;
        gm->SetAlphaEffect(
            slot, new CEffect(CEffect::EFFECT_STAR, marks[k]->getPosition(), marks[k]->getGlobalZOrder()));
    }
}

CWeaponWindow::CWeaponWindow() {
    GameManager* gm = GameManager::GetInstance();
    // Offset by 5 to mark a row rather than a panel weapon. ReleaseRow compares against the same
    // offset to ignore a tap on the row already equipped.
    select = static_cast<int>(gm->GetEquipWeapon()) + BUTTON_ROW;
    bgSprite = CreateSprite("UI_common_BG01.png", 321.0f, 568.0f, 60);
    titleSprite = CreateSprite("UI_weapon_title.png", 57.0f, 933.0f, 61);
    for (int i = 0; i < WEAPON_COUNT; ++i) {
        const auto weapon = static_cast<GameManager::WEAPON_TYPE>(i);
        const int level = gm->GetWeaponLv(weapon);
        rowSprite[i] = CreateSprite(weaponUITexture[i], 320.0f, RowY(i), 61);
        for (int k = 0; k < MAX_LEVEL; ++k) {
            starSprite[i][k] = CreateSprite(k < level ? kStarOn : kStarOff,
                                            344.0f + 33.0f * static_cast<float>(k), OnRowY(i), 65);
            // Marks and price digits share the same stretch of the row (marks run from 344 to 476,
            // digits from 394 to 478), so marks stay hidden until the weapon is owned and the
            // price is hidden from then on.
            starSprite[i][k]->setVisible(level > 0);
        }
        // Nearest-neighbour filtering is the engine's for every texture.
        buttonSprite[i] =
            CreateSprite(level > 0 ? kEquipOff : kBuyOff, kButtonX, OnRowY(i), kButtonDrawOrder);
        for (int j = 0; j < PRICE_DIGITS; ++j)
            priceSprite[i][j] =
                CreateSprite(NumTexture_wh[0], 394.0f + 21.0f * static_cast<float>(j), OnRowY(i), 62);
        rowSoulSprite[i] = CreateSprite("UI_common_icon_spirit.png", 350.0f, OnRowY(i), 80);
        grayOutSprite[i] = CreateSprite("UI_common_list_GrayOut.png", 320.0f, RowY(i), 90);
        grayOutSprite[i]->setVisible(level == 0);
        tabSprite[i] = CreateSprite(tabIconTexture[i], kTabX, RowY(i), 90);
        tabSprite[i]->setVisible(false);
    }
    equipSprite = CreateSprite("UI_weapon_list_equip.png", 57.0f, OnRowY(gm->GetEquipWeapon()), 91);
    // The HUD's money digits stand to its right while the window is open.
    soulSprite = CreateSprite("UI_common_icon_spirit.png", 454.0f, 932.0f, 100);
    helpSprite = CreateSprite("UI_weapon_helptext.png", 320.0f, 281.0f, 91);
    // The digits were created showing 0 and get their real values here, so this must come after
    // the loop that creates them.
    SetMoneyTexture();
    // Prices are shown only for weapons not yet owned.
    for (int i = 0; i < WEAPON_COUNT; ++i) {
        if (!IsOwned(i)) continue;
        rowSoulSprite[i]->setVisible(false);
        for (engine::Sprite* digit : priceSprite[i]) digit->setVisible(false);
    }
}

CWeaponWindow::~CWeaponWindow() {
    // The pointer is null unless a panel is open, and deleting null does nothing.
    delete equipWindow;
}

bool CWeaponWindow::IsOwned(int weapon) const {
    return GameManager::GetInstance()->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(weapon)) > 0;
}

void CWeaponWindow::SetMoneyTexture() {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < WEAPON_COUNT; ++i) {
        const int level = gm->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(i));
        // Visibility is left alone: digits of an owned weapon get the price of its next level but
        // stay hidden.
        CUI::ShowNumber(priceSprite[i], PRICE_DIGITS, GetCost(i, level), NumTexture_wh);
    }
}

void CWeaponWindow::Update(float dt) {
    GameManager* gm = GameManager::GetInstance();
    if (!isEquipWindow) {
        // Restored each frame while no panel is open. A tap on a row that is not owned moves
        // `select` there; this takes it back, so a later tap on that row is answered again.
        select = static_cast<int>(gm->GetEquipWeapon()) + BUTTON_ROW;
        if (blinkTime < kBlinkHidden) {
            helpSprite->setVisible(false);
        } else {
            helpSprite->setVisible(true);
            if (blinkTime > kBlinkCycle) blinkTime = 0.0f;
        }
        // Advances only while the list is alone, so the blink resumes where it stopped once a
        // panel closes.
        blinkTime += dt;
    } else {
        equipWindow->Update(dt);
        // The panel cannot delete itself, so its request is honoured here, after its own Update
        // has returned. The code below then already sees `isEquipWindow` as false and draws the
        // plain list in the same frame.
        if (equipWindow->GetIsCanDelete()) {
            DeleteEquipWindow();
            for (engine::Sprite* tab : tabSprite) tab->setVisible(false);
        }
        helpSprite->setVisible(false);
    }

    // Follows the stored weapon, so equipping by row or by purchase needs no sprite work of its
    // own.
    equipSprite->setPosition(equipSprite->getPositionX(), OnRowY(gm->GetEquipWeapon()));

    const int money = gm->GetMoney();
    for (int i = 0; i < WEAPON_COUNT; ++i) {
        const bool owned = IsOwned(i);
        if (isEquipWindow) {
            // Under a panel, buy buttons drop back to 80 even when affordable, because they do not
            // react there.
            buttonSprite[i]->setGlobalZOrder(kButtonDrawOrder);
            grayOutSprite[i]->setVisible(!owned);
        } else if (!owned) {
            grayOutSprite[i]->setVisible(true);
            // The price is compared each frame, so the button rises above the gray-out as soon as
            // the money suffices. With exactly the price in hand it counts as affordable, matching
            // the test in ReleaseButton.
            buttonSprite[i]->setGlobalZOrder(money >= GetCost(i, 0) ? kBuyableDrawOrder : kButtonDrawOrder);
        } else {
            grayOutSprite[i]->setVisible(false);
            buttonSprite[i]->setGlobalZOrder(kButtonDrawOrder);
            buttonSprite[i]->setOpacity(kBright);
        }
        const int level = gm->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(i));
        // Levels can rise through a purchase or otherwise, so marks are derived from the stored
        // level. At level 3, marks 0 to 2 are lit and 3 and 4 are not.
        for (int k = 0; k < MAX_LEVEL; ++k) SetImage(starSprite[i][k], k < level ? kStarOn : kStarOff);
    }
}

void CWeaponWindow::OnTouchBegan(const engine::Vec2& point) {
    if (isEquipWindow) {
        equipWindow->OnTouchBegan(point);
        for (int i = 0; i < WEAPON_COUNT; ++i)
            if (IsInside(grayOutSprite[i], kRowFactorX, 1.0f, point)) touchButton = BUTTON_BUY + i;
    } else {
        for (int i = 0; i < WEAPON_COUNT; ++i) {
            if (!IsInside(buttonSprite[i], kButtonFactor, kButtonFactor, point)) continue;
            touchButton = BUTTON_BUY + i;
            // The held picture is shown only on a fully opaque button. ReleaseButton or
            // OnTouchMoved puts the released one back.
            if (buttonSprite[i]->getOpacity() == kBright)
                SetImage(buttonSprite[i], IsOwned(i) ? kEquipOn : kBuyOn);
        }
    }
    for (int i = 0; i < WEAPON_COUNT; ++i)
        if (IsInside(tabSprite[i], kRowFactorX, 1.0f, point)) touchButton = BUTTON_ROW + i;
}

void CWeaponWindow::OnTouchMoved(const engine::Vec2& point) {
    if (isEquipWindow) equipWindow->OnTouchMoved(point);
    if (touchButton >= BUTTON_BUY && touchButton < BUTTON_BUY + WEAPON_COUNT) {
        const int weapon = touchButton - BUTTON_BUY;
        // Sliding off only restores the picture. `touchButton` stays set, and the release is
        // judged by its own position.
        if (!IsInside(buttonSprite[weapon], kButtonFactor, kButtonFactor, point)) ShowReleased(weapon);
    }
}

void CWeaponWindow::OnTouchEnded(const engine::Vec2& point) {
    // The panel handles the release first. If it asks to close, it still exists until the next
    // Update, so the same tap is treated below as made under a panel.
    if (isEquipWindow) equipWindow->OnTouchEnded(point);
    // The buttons act on where the touch is released, wherever it began.
    for (int i = 0; i < WEAPON_COUNT; ++i) {
        const bool goOn = ReleaseButton(i, point);
        touchButton = BUTTON_NONE;
        // Leaves the remaining buttons and the whole row pass out.
        if (!goOn) return;
    }
    for (int i = 0; i < WEAPON_COUNT; ++i) {
        ReleaseRow(i, point);
        touchButton = BUTTON_NONE;
    }
}

bool CWeaponWindow::ReleaseButton(int weapon, const engine::Vec2& point) {
    if (!IsInside(buttonSprite[weapon], kButtonFactor, kButtonFactor, point)) {
        ShowReleased(weapon);
        return true;
    }
    if (IsOwned(weapon)) {
        if (!isEquipWindow) {
            // The plain index 0–4, without the row offset, now names the panel's weapon.
            // ReleaseRow uses it to ignore a tap on that weapon's tab.
            select = weapon;
            PlaySe(kSeSelect);
            // Sets `isEquipWindow`, so the row pass that follows in the same release uses the
            // small tab area and does not also equip this weapon.
            OpenEquipWindow(weapon);
            tabSprite[weapon]->setVisible(true);
            SetRowOpacities(weapon);
        }
        SetImage(buttonSprite[weapon], kEquipOff);
        return true;
    }
    // The panel's weapon is owned: a buy button under the panel does nothing.
    if (isEquipWindow) return false;
    if (GameManager::GetInstance()->GetMoney() < GetCost(weapon, 0)) {
        PlaySe(kSeDenied);
    } else {
        Buy(weapon);
    }
    return true;
}

void CWeaponWindow::Buy(int weapon) {
    GameManager* gm = GameManager::GetInstance();
    const auto type = static_cast<GameManager::WEAPON_TYPE>(weapon);
    PlaySe(kSeBuy);
    // Level 0 is the purchase step, the same price that ReleaseButton checked before calling.
    gm->AddMoney(-GetCost(weapon, 0));
    gm->AddWeaponLv(type);
    SetImage(buttonSprite[weapon], kEquipOff);
    // A bought weapon is equipped at once.
    gm->SetEquipWeapon(type);
    for (engine::Sprite* mark : starSprite[weapon]) mark->setVisible(true);
    // Read after AddWeaponLv, so the new level's marks sparkle. Their lit pictures follow in the
    // next Update.
    AddStars(starSprite[weapon], gm->GetWeaponLv(type));
    rowSoulSprite[weapon]->setVisible(false);
    for (engine::Sprite* digit : priceSprite[weapon]) digit->setVisible(false);
}

void CWeaponWindow::ReleaseRow(int weapon, const engine::Vec2& point) {
    GameManager* gm = GameManager::GetInstance();
    const bool owned = IsOwned(weapon);
    if (isEquipWindow && owned) {
        // With a panel open, only the narrow tab switches weapons, not the whole row as below.
        if (!IsInside(tabSprite[weapon], kTabFactor, kTabFactor, point) || weapon == select) return;
        select = weapon;
        PlaySe(kSeSelect);
        // The old panel must go before OpenEquipWindow overwrites the pointer. Deleting also
        // brightens all rows, so SetRowOpacities has to come after it.
        DeleteEquipWindow();
        OpenEquipWindow(weapon);
        for (engine::Sprite* tab : tabSprite) tab->setVisible(false);
        SetRowOpacities(weapon);
        tabSprite[weapon]->setVisible(true);
        return;
    }
    // Under a panel, `select` is the panel's weapon, and the widened rows of weapons not owned
    // reach over the panel's upgrade and close buttons: they must not refuse those taps.
    if (isEquipWindow) return;
    if (!IsInside(tabSprite[weapon], kRowFactorX, 1.0f, point) || select == weapon + BUTTON_ROW) return;
    select = weapon + BUTTON_ROW;
    if (!owned) {
        PlaySe(kSeDenied);
    } else if (gm->GetEquipWeapon() != weapon) {
        PlaySe(kSeEquip);
        gm->SetEquipWeapon(static_cast<GameManager::WEAPON_TYPE>(weapon));
    }
}

void CWeaponWindow::ShowReleased(int weapon) {
    // Ownership is read at the time of the call, so a button whose weapon was just bought gets the
    // equip picture.
    SetImage(buttonSprite[weapon], IsOwned(weapon) ? kEquipOff : kBuyOff);
}

void CWeaponWindow::OpenEquipWindow(int weapon) {
    // The caller makes sure no panel exists, since the old pointer would be lost here.
    equipWindow = new CWeaponEquipWindow(static_cast<BUTTON_TYPE>(weapon));
    isEquipWindow = true;
}

void CWeaponWindow::SetRowOpacities(int bright) {
    for (int i = 0; i < WEAPON_COUNT; ++i) rowSprite[i]->setOpacity(i == bright ? kBright : kDimmed);
}

void CWeaponWindow::DeleteEquipWindow() {
    // Makes a call without a panel harmless. The tabs are not hidden here; the callers in this
    // class do that themselves.
    if (equipWindow == nullptr) return;
    isEquipWindow = false;
    // Must precede the delete, because destroying a window does not release its sprites.
    equipWindow->RemoveSprite();
    delete equipWindow;
    equipWindow = nullptr;
    for (engine::Sprite* row : rowSprite) row->setOpacity(kBright);
}

void CWeaponWindow::RemoveSprite() {
    Discard(bgSprite);
    Discard(titleSprite);
    // The panel's sprites are not included; they go through DeleteEquipWindow.
    for (int i = 0; i < WEAPON_COUNT; ++i) {
        Discard(rowSprite[i]);
        for (engine::Sprite*& mark : starSprite[i]) Discard(mark);
        Discard(buttonSprite[i]);
        for (engine::Sprite*& digit : priceSprite[i]) Discard(digit);
        Discard(rowSoulSprite[i]);
        Discard(grayOutSprite[i]);
        Discard(tabSprite[i]);
    }
    Discard(equipSprite);
    Discard(soulSprite);
    Discard(helpSprite);
}
