#pragma once

#include "engine/core/Types.h"

namespace engine {
class Sprite;
}

class CWindowBase;

// The menu bar: the weapon, food and encyclopedia icons along the bottom, the options icon at
// the top right and a back button shown while a window is open. It owns the one top-level
// window, hands it every update and touch first, and opens, switches and closes windows.
class CIconManager {
public:
    // The sprite handles are indexed by these values (weapon icon 0 … back button 4).
    enum ICON_TYPE {
        ICON_WEAPON = 0,
        ICON_FOOD,
        ICON_ZUKAN,
        ICON_OPTION,
        ICON_BACK,
        ICON_NONE,
    };
    static constexpr int ICON_COUNT = 5;
    // The three large icons that pulse when pressed.
    static constexpr int PULSE_COUNT = 3;

    CIconManager();
    // Closes the open window, sub-window first; the five icons stay with the scene. Runs while
    // the main scene still holds the sprites.
    ~CIconManager();
    CIconManager(const CIconManager&) = delete;
    CIconManager& operator=(const CIconManager&) = delete;

    void Update(float dt);
    void OnTouchBegan(const engine::Vec2& point);
    void OnTouchMoved(const engine::Vec2& point);
    void OnTouchEnded(const engine::Vec2& point);

    // One icon's tap test and action; rect is that icon's hit rectangle.
    void TouchFoodIcon(const engine::Rect& rect, const engine::Vec2& point);
    void TouchWeaponIcon(const engine::Rect& rect, const engine::Vec2& point);
    void TouchZukanIcon(const engine::Rect& rect, const engine::Vec2& point);
    void TouchOptionIcon(const engine::Rect& rect, const engine::Vec2& point);
    void TouchBackIcon(const engine::Rect& rect, const engine::Vec2& point);

    void OpenWindow();
    void DeleteWindow();
    // One step of an icon's press pulse.
    void ScaleUpdate(ICON_TYPE type, float dt);

    // Which top-level window is open (the state dump reports it).
    ICON_TYPE GetOpenType() const { return openType; }
    // The open top-level window, or null (the state dump reads it).
    CWindowBase* GetWindow() const { return window; }

private:
    engine::Rect IconRect(ICON_TYPE type) const;
    // The open window's own sub-window, which its RemoveSprite leaves alone.
    void CloseSubWindow();
    void SetLargeIconImages(const char* weapon, const char* food, const char* zukan);

    CWindowBase* window = nullptr;
    engine::Sprite* iconSprite[ICON_COUNT]{};
    bool isOpenWindow = false;
    ICON_TYPE openType = ICON_NONE;
    ICON_TYPE touchType = ICON_NONE;
    bool isScale[PULSE_COUNT]{};
    float scaleTime[PULSE_COUNT]{};
};
