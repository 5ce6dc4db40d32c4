#pragma once

#include "engine/core/Types.h"
#include "ui/CFoodWindow.h"
#include "ui/CWindowBase.h"

// The quantity panel of one food, owned by the food window: choose 1–5 (how long the food is
// served), see the price, buy or cancel. Buying starts serving the food at once.
class CFoodNumWindow : public CWindowBase {
public:
    static constexpr int SLOT_COUNT = 5;
    static constexpr int PRICE_DIGITS = 4;
    // What a touch began on.
    enum BUTTON { BUTTON_PLUS = 0, BUTTON_MINUS, BUTTON_CANCEL, BUTTON_BUY, BUTTON_NONE };

    explicit CFoodNumWindow(CFoodWindow::BUTTON_TYPE food);

    void Update(float dt) override;
    void OnTouchBegan(const engine::Vec2& point) override;
    void OnTouchMoved(const engine::Vec2& point) override;
    void OnTouchEnded(const engine::Vec2& point) override;
    void RemoveSprite() override;

    // True once the purchase has been made.
    bool GetIsSettle() const { return isSettle; }
    void SetNeedMoney();

private:
    int Quantity() const;
    int UnitPrice() const;
    bool CanPay(int quantity) const;
    engine::Sprite* ButtonSprite(int button) const;
    bool IsInsideButton(int button, const engine::Vec2& point) const;
    void ShowReleased(int button);
    void SetSlotImages();
    void SetDuration();
    void Purchase();

    int touchButton = BUTTON_NONE;
    int food;
    engine::Sprite* panelSprite = nullptr;
    engine::Sprite* nameSprite = nullptr;
    engine::Sprite* captionSprite = nullptr;
    engine::Sprite* plusSprite = nullptr;
    engine::Sprite* minusSprite = nullptr;
    engine::Sprite* cancelSprite = nullptr;
    engine::Sprite* buySprite = nullptr;
    engine::Sprite* slotSprite[SLOT_COUNT]{};
    engine::Sprite* timeSprite[2]{};
    engine::Sprite* unitSprite = nullptr;
    engine::Sprite* priceSprite[PRICE_DIGITS]{};
    engine::Sprite* selectSprite = nullptr;
    bool isSettle = false;
};
