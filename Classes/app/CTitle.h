#pragma once

#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

namespace engine {
class Texture2D;
}

// The first scene: the maker's logo over the loading of the sheets, then the title picture
// and a tap that starts the main scene.
class CTitle : public engine::Layer {
public:
    static engine::Scene* createScene();
    static CTitle* create();
    ~CTitle() override;

    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void Draw() {}

private:
    void InitLogo();
    void loadResource();
    void didLoadResource(engine::Texture2D* texture);
    void InitObj();
    void UpdateLogo(float dt);
    void InitIcon();
    void RemoveQuit();

    engine::Sprite* logoBg = nullptr;
    engine::Sprite* logo = nullptr;
    engine::Sprite* tapToStart = nullptr;
    float logoTimer = 0.0f;
    float blinkTimer = 0.0f;
    int loadedCount = 0;
    bool isLoaded = false;
    bool isObjInit = false;
    bool isFirstLogoStep = true;
    int textureCount = 2;
    float loadTime = 0.0f;
    engine::Sprite* tapTapButton = nullptr;
    engine::Sprite* quitBg = nullptr;
    engine::Sprite* quitYes = nullptr;
    engine::Sprite* quitNo = nullptr;
};

// True while the logo sequence runs.
extern bool isLogo;
