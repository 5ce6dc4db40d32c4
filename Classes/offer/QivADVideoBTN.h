#pragma once

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine {
class Sprite;
}  // namespace engine

// The offer button: slides in from the right edge, stays two minutes, slides out and restarts
// the cooldown; a tap opens the prompt and sends it back out without a restart (the prompt
// restarts it). Removes itself when done.
class QivADVideoBTN : public engine::Node {
public:
    static QivADVideoBTN* create();
    bool init() override;
    void initQivADVideoBTN();
    void Qiv_Update(float dt);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    engine::Rect GetSpriteRect(engine::Sprite* sprite, float scaleX, float scaleY) const;

    bool slidingIn = true;
    bool touchable = true;
    // Tapped: slide out and go, without restarting the cooldown.
    bool closing = false;
    engine::Size buttonSize;
    // How far the button has moved in from its start, in design units.
    float slideOffset = 0.0f;
    float stayLimit = 120.0f;
    float stayTimer = 0.0f;
    // y of the button's top edge.
    float topY = 890.0f;
    engine::Sprite* buttonSprite = nullptr;

private:
    // Out of the scene; deleted once the frame is over, not inside its own callback.
    void Leave();
};
