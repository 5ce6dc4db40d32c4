#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"

class CMother;
class CNeetManager;
class CIconManager;
class CUI;
class CNotice;

// The layer of the one play scene: the house, the mother, the NEETs, the souls, the menu bar
// and the HUD. Every actor adds its sprites to it.
class CGameMain : public engine::Layer {
public:
    static engine::Scene* scene();
    static CGameMain* create();
    ~CGameMain() override;

    bool init() override;
    void update(float dt) override;
    // Each soul slot in order: update, and delete the soul once it is done.
    void UpdateSoul(float dt);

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
