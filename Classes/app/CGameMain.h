#pragma once

#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"

class CMother;
class CNeetManager;
class CIconManager;
class CUI;
class CNotice;

// The layer of the one play scene: the house, the mother, the NEETs, the souls, the menu bar
// and the HUD. Every actor adds its sprites to it. It runs the frame in a fixed order, routes
// every touch to the actors and panels, unlocks diary entries and asks before quitting.
class CGameMain : public engine::Layer {
public:
    // Types met (stored defeat count above 0) needed for the next diary entry, by entries
    // unlocked so far.
    static constexpr int DIARY_COUNT = 16;
    static constexpr int diaryThreshold[DIARY_COUNT] = {3,  5,  7,  9,  11, 13, 15, 17,
                                                        19, 22, 25, 28, 31, 34, 37, 40};

    static engine::Scene* scene();
    static CGameMain* create();
    // Deletes what the layer owns while its sprites are still in it.
    ~CGameMain() override;

    bool init() override;
    void update(float dt) override;
    // Each soul slot in order: update, and delete the soul once it is done.
    void UpdateSoul(float dt);
    // One swallowing listener at fixed priority 1: the layer keeps every touch it begins.
    void InitTouch();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // The house's picture at a social return level.
    static const char* BackgroundFor(int level);

    // Read-only views for the dump and the tests.
    CMother* GetMother() const { return mother; }
    CIconManager* GetIconManager() const { return iconManager; }
    CNotice* GetNotice() const { return notice; }
    bool IsQuitShown() const { return quitBg != nullptr; }

private:
    engine::Sprite* bgSprite = nullptr;
    CMother* mother = nullptr;
    CNeetManager* neetManager = nullptr;
    CIconManager* iconManager = nullptr;
    CUI* ui = nullptr;
    CNotice* notice = nullptr;
    engine::Sprite* quitBg = nullptr;
    engine::Sprite* quitYes = nullptr;
    engine::Sprite* quitNo = nullptr;
};

// The live main layer; null before it is built and after it is gone.
extern CGameMain* gameMainPtr;
