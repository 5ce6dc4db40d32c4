#pragma once

#include "actors/BalanceTables.h"
#include "engine/core/Types.h"
#include "ui/CWindowBase.h"

class CFoodNumWindow;

inline constexpr const char* foodTexture[5] = {
    "UI_esa_list01.png", "UI_esa_list02.png", "UI_esa_list03.png", "UI_esa_list04.png", "UI_esa_list05.png",
};
inline constexpr const char* foodTabIconTexture[5] = {
    "UI_esa_tab01.png", "UI_esa_tab02.png", "UI_esa_tab03.png", "UI_esa_tab04.png", "UI_esa_tab05.png",
};
inline constexpr const char* foodNameWindowTexture[5] = {
    "UI_esa_tab_explanation01.png", "UI_esa_tab_explanation02.png", "UI_esa_tab_explanation03.png",
    "UI_esa_tab_explanation04.png", "UI_esa_tab_explanation05.png",
};
// The icon of an unchosen quantity slot, by slot.
inline constexpr const char* foodNumTextureOff[5] = {
    "UI_esa_tab_icon01_off.png", "UI_esa_tab_icon02_off.png", "UI_esa_tab_icon03_off.png",
    "UI_esa_tab_icon04_off.png", "UI_esa_tab_icon05_off.png",
};

// The food list, opened by the menu bar's food icon. Tapping a food opens its quantity window;
// with one open, the tabs switch it to another food. After a purchase it asks to be closed.
class CFoodWindow : public CWindowBase {
public:
    static constexpr int ROW_COUNT = 5;
    // What a touch began on: the row of a food type (0–4), nothing, or its tab (6–10).
    enum BUTTON_TYPE : int {
        BUTTON_ROW = 0,
        BUTTON_NONE = 5,
        BUTTON_TAB = 6,
    };

    CFoodWindow();
    // Deletes a quantity window the owner left open (its sprites are the owner's to remove).
    ~CFoodWindow() override;

    void Update(float dt) override;
    void OnTouchBegan(const engine::Vec2& point) override;
    void OnTouchMoved(const engine::Vec2& point) override;
    void OnTouchEnded(const engine::Vec2& point) override;
    void RemoveSprite() override;

    bool GetIsNumWindow() const { return isNumWindow; }
    void DeleteNumWindow();
    // The window's own tap handling, after the quantity window has had the touch.
    void OnTouchEndedFood(const engine::Vec2& point);

private:
    void OpenNumWindow(int food);
    void SetRowOpacities(int bright);

    int touchButton = BUTTON_NONE;
    int selectTab = BUTTON_NONE;
    engine::Sprite* bgSprite = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* rowSprite[ROW_COUNT]{};
    engine::Sprite* tabSprite[ROW_COUNT]{};
    engine::Sprite* soulSprite = nullptr;
    CFoodNumWindow* numWindow = nullptr;
    bool isNumWindow = false;
};
