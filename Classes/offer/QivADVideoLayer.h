#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

namespace engine {
class Sprite;
}  // namespace engine

// The offer's prompt: a dimmed cover over the whole screen with a yes and a later button. Yes
// asks the host to play the video; either answer restarts the cooldown and removes the prompt.
// While it is up, nothing below it receives touches.
class QivADVideoLayer : public engine::Layer {
public:
    static QivADVideoLayer* create();
    bool init() override;
    void initQivADVideoLayer();
    void initLayer();
    void initTouch();
    void initBack();
    void initbtn();
    void initLable();
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    engine::Rect GetSpriteRect(engine::Sprite* sprite, float scaleX, float scaleY) const;

    // Holds everything else.
    engine::LayerColor* shadeLayer = nullptr;
    engine::Sprite* yesSprite = nullptr;
    engine::Sprite* laterSprite = nullptr;

private:
    // Out of the scene; deleted once the frame is over, not inside its own handler.
    void Leave();
};
