#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Label;
class Scale9Sprite;

// A push button: a nine-slice background per state with an optional label centred on it. A
// touch that begins on the button highlights it (the highlighted background, and a zoom when
// zoom on touch-down is on) while the finger stays on it; lifting the finger on it fires the
// touch-up-inside callback.
class ControlButton : public Node {
public:
    enum class State { NORMAL, HIGHLIGHTED };
    static constexpr float kZoomScale = 1.1f;

    static ControlButton* create(Label* label, Scale9Sprite* background);
    static ControlButton* create(Scale9Sprite* background);
    bool initWithLabelAndBackground(Label* label, Scale9Sprite* background);
    void onEnter() override;
    void cleanup() override;

    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    void setZoomOnTouchDown(bool zoom) { zoomOnTouchDown_ = zoom; }
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }
    // Replaces that state's background (retained); the normal one is the one created with.
    void setBackgroundSpriteForState(Scale9Sprite* sprite, State state);
    Scale9Sprite* getBackgroundSpriteForState(State state) const;
    // The background showing now.
    Scale9Sprite* getBackgroundSprite() const;
    Label* getTitleLabel() const { return label_; }
    bool isHighlighted() const { return highlighted_; }
    void setTouchUpInside(std::function<void(ControlButton*)> callback) {
        touchUpInside_ = std::move(callback);
    }

private:
    void setHighlighted(bool on);
    bool hit(const Vec2& worldPoint) const;
    void needsLayout();

    Label* label_ = nullptr;
    Scale9Sprite* backgrounds_[2] = {};
    Size preferredSize_;
    bool zoomOnTouchDown_ = false;
    bool highlighted_ = false;
    float baseScaleX_ = 1.0f;
    float baseScaleY_ = 1.0f;
    EventListenerTouchOneByOne* listener_ = nullptr;
    std::function<void(ControlButton*)> touchUpInside_;
};

}  // namespace engine
