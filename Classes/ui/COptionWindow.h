#pragma once

#include "ui/CWindowBase.h"

namespace engine {
class Sprite;
}

// The options window: music, sound effects and push switches and a help row that shows the
// tutorial again. With the host's debug switch on it also shows a yellow area that unlocks the
// whole encyclopedia and diary and fills the money. The menu bar's back button closes it.
class COptionWindow : public CWindowBase {
public:
    enum ROW { ROW_BGM = 0, ROW_SE, ROW_PUSH, ROW_HELP, ROW_NONE };
    static constexpr int ROW_COUNT = 4;
    // The unlock-all area is found in the scene by this tag.
    static constexpr int UNLOCK_AREA_TAG = 2147483647;

    COptionWindow();

    void Update(float dt) override;
    void OnTouchBegan(const engine::Vec2& point) override;
    void OnTouchMoved(const engine::Vec2& point) override;
    void OnTouchEnded(const engine::Vec2& point) override;
    void RemoveSprite() override;

    // Read-only views for the dump and the tests.
    int GetTouchedRow() const { return touchedRow; }
    // The unlock-all area in the main scene, or null.
    static engine::Sprite* FindUnlockArea();

private:
    void UnlockAll();

    int touchedRow = ROW_NONE;
    engine::Sprite* bgSprite = nullptr;
    engine::Sprite* bgmSwitch = nullptr;
    engine::Sprite* seSwitch = nullptr;
    engine::Sprite* pushSwitch = nullptr;
    engine::Sprite* helpButton = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* optionheadingButtonTexture[ROW_COUNT]{};
};
