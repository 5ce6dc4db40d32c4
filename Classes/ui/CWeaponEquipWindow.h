#pragma once

#include "engine/core/Types.h"
#include "ui/CWeaponWindow.h"
#include "ui/CWindowBase.h"

// The upgrade panel of one owned weapon, owned by the weapon window: its level marks, the price
// of the next step, an upgrade button and a close button.
class CWeaponEquipWindow : public CWindowBase {
public:
    static constexpr int MARK_COUNT = 5;
    static constexpr int PRICE_DIGITS = 5;
    // What a touch began on.
    enum BUTTON { BUTTON_UPGRADE = 0, BUTTON_CLOSE, BUTTON_NONE };

    explicit CWeaponEquipWindow(CWeaponWindow::BUTTON_TYPE weapon);

    void Update(float dt) override;
    void OnTouchBegan(const engine::Vec2& point) override;
    void OnTouchMoved(const engine::Vec2& point) override;
    void OnTouchEnded(const engine::Vec2& point) override;
    void RemoveSprite() override;

    // The price digits of the next step.
    void SetNeedMoney();

private:
    int Level() const;
    engine::Sprite* ButtonSprite(int button) const;
    void ShowReleased(int button);
    void Upgrade();

    int touchButton = BUTTON_NONE;
    int weapon;
    engine::Sprite* panelSprite = nullptr;
    engine::Sprite* nameSprite = nullptr;
    engine::Sprite* captionSprite = nullptr;
    engine::Sprite* upgradeSprite = nullptr;
    engine::Sprite* closeSprite = nullptr;
    engine::Sprite* starSprite[MARK_COUNT]{};
    engine::Sprite* priceSprite[PRICE_DIGITS]{};
    engine::Sprite* levelSprite = nullptr;
    engine::Sprite* selectSprite = nullptr;
};
