#pragma once

#include "actors/BalanceTables.h"
#include "engine/core/Types.h"
#include "ui/CWindowBase.h"

class CWeaponEquipWindow;

inline constexpr const char* weaponUITexture[5] = {
    "UI_weapon_list01.png", "UI_weapon_list02.png", "UI_weapon_list03.png",
    "UI_weapon_list04.png", "UI_weapon_list05.png",
};
inline constexpr const char* tabIconTexture[5] = {
    "UI_weapon_tab01.png", "UI_weapon_tab02.png", "UI_weapon_tab03.png",
    "UI_weapon_tab04.png", "UI_weapon_tab05.png",
};
inline constexpr const char* nameWindowTexture[5] = {
    "UI_weapon_tab_explanation01.png", "UI_weapon_tab_explanation02.png", "UI_weapon_tab_explanation03.png",
    "UI_weapon_tab_explanation04.png", "UI_weapon_tab_explanation05.png",
};

// The weapon list, opened by the menu bar's weapon icon: buy a weapon not yet owned, equip an
// owned one by its row, or open the upgrade panel of an owned one with its button.
class CWeaponWindow : public CWindowBase {
public:
    static constexpr int WEAPON_COUNT = 5;
    static constexpr int MAX_LEVEL = 5;
    static constexpr int PRICE_DIGITS = 5;
    // What a touch began on: the row button of weapon i (0–4), the row of weapon value − 5
    // (5–9), or nothing.
    enum BUTTON_TYPE : int {
        BUTTON_BUY = 0,
        BUTTON_ROW = 5,
        BUTTON_NONE = 10,
    };

    CWeaponWindow();
    // Deletes a panel the owner left open (its sprites are the owner's to remove).
    ~CWeaponWindow() override;

    void Update(float dt) override;
    void OnTouchBegan(const engine::Vec2& point) override;
    void OnTouchMoved(const engine::Vec2& point) override;
    void OnTouchEnded(const engine::Vec2& point) override;
    void RemoveSprite() override;

    bool GetIsEquipWindow() const { return isEquipWindow; }
    void DeleteEquipWindow();
    // The price digits of every row.
    void SetMoneyTexture();

    // What the next step of weapon w at `level` costs; nothing is left to buy at the top level.
    static int GetCost(int weapon, int level);
    // A sparkle on each of the first `count` level marks, in the first free shared effect slots.
    static void AddStars(engine::Sprite* const* marks, int count);

private:
    bool IsOwned(int weapon) const;
    void ShowReleased(int weapon);
    void OpenEquipWindow(int weapon);
    void SetRowOpacities(int bright);
    // Row button i on release; false when the rest of the touch is to be skipped.
    bool ReleaseButton(int weapon, const engine::Vec2& point);
    void ReleaseRow(int weapon, const engine::Vec2& point);
    void Buy(int weapon);

    int touchButton = BUTTON_NONE;
    int select = 0;
    engine::Sprite* bgSprite = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* rowSprite[WEAPON_COUNT]{};
    engine::Sprite* starSprite[WEAPON_COUNT][MAX_LEVEL]{};
    engine::Sprite* buttonSprite[WEAPON_COUNT]{};
    engine::Sprite* priceSprite[WEAPON_COUNT][PRICE_DIGITS]{};
    engine::Sprite* rowSoulSprite[WEAPON_COUNT]{};
    engine::Sprite* grayOutSprite[WEAPON_COUNT]{};
    engine::Sprite* tabSprite[WEAPON_COUNT]{};
    engine::Sprite* equipSprite = nullptr;
    engine::Sprite* soulSprite = nullptr;
    engine::Sprite* helpSprite = nullptr;
    CWeaponEquipWindow* equipWindow = nullptr;
    bool isEquipWindow = false;
    float blinkTime = 0.0f;
};
