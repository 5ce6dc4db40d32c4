/*
 * Turns touches into a highlighted look and a callback, and keeps the backgrounds and the label
 * fitted to one shared size. Entering the scene registers a touch listener whose handlers test the
 * point with hit() and drive setHighlighted(), which changes the scale and calls needsLayout() to
 * swap the visible background. Changing the size or a background also ends in needsLayout(), which
 * works at once. cleanup() forgets the listener so that entering again registers another.
 */
#include "engine/ui/ControlButton.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {

ControlButton* ControlButton::create(Label* label, Scale9Sprite* background) {
    auto* b = new ControlButton();
    if (b->initWithLabelAndBackground(label, background)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    return create(nullptr, background);
}

bool ControlButton::initWithLabelAndBackground(Label* label, Scale9Sprite* background) {
    if (!background) return false;
    anchor_ = Vec2(0.5f, 0.5f);
    label_ = label;
    setBackgroundSpriteForState(background, State::NORMAL);
    if (label_) addChild(label_, 1);
    const Size& s = background->getContentSize();
    preferredSize_ = s;
    needsLayout();
    return true;
}

void ControlButton::onEnter() {
    Node::onEnter();
    // A node that leaves and returns without cleanup() keeps its listener, so a second one is not
    // registered.
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        if (!isVisible() || !hit(t->getLocation())) return false;
        setHighlighted(true);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) { setHighlighted(hit(t->getLocation())); };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        bool inside = hit(t->getLocation());
        setHighlighted(false);
        // The highlight is already gone here, so the callback finds the button at its resting
        // scale; no member is used after the call.
        if (inside && touchUpInside_) touchUpInside_(this);
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) { setHighlighted(false); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void ControlButton::cleanup() {
    // The dispatcher lets go of the listener here; a later onEnter makes a new one.
    Node::cleanup();
    listener_ = nullptr;
}

void ControlButton::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    needsLayout();
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, State state) {
    if (!sprite) return;
    Scale9Sprite*& slot = backgrounds_[state == State::NORMAL ? 0 : 1];
    // Without this check, setting the same sprite again would remove it with cleanup just before
    // adding it back.
    if (slot == sprite) return;
    if (slot) removeChild(slot, true);
    slot = sprite;
    addChild(sprite, 0);
    needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) const {
    Scale9Sprite* s = backgrounds_[state == State::NORMAL ? 0 : 1];
    // A state without a background of its own falls back to the normal one.
    return s ? s : backgrounds_[0];
}

Scale9Sprite* ControlButton::getBackgroundSprite() const {
    return getBackgroundSpriteForState(highlighted_ ? State::HIGHLIGHTED : State::NORMAL);
}

void ControlButton::setHighlighted(bool on) {
    // Moves inside the button repeat the same value. Without this return each one would record the
    // zoomed scale as the base, growing 1, 1.1, 1.21.
    if (on == highlighted_) return;
    highlighted_ = on;
    if (on) {
        baseScaleX_ = getScaleX();
        baseScaleY_ = getScaleY();
        if (zoomOnTouchDown_) setScale(baseScaleX_ * kZoomScale, baseScaleY_ * kZoomScale);
    } else if (zoomOnTouchDown_) {
        setScale(baseScaleX_, baseScaleY_);
    }
    needsLayout();
}

bool ControlButton::hit(const Vec2& worldPoint) const {
    // The button's own rectangle, whatever its zoom: the zoom follows the finger, not the reverse.
    Vec2 p = getParent() ? getParent()->convertToNodeSpace(worldPoint) : worldPoint;
    // While highlighted the current scale may be the zoomed one, so the recorded base is used: a
    // button 100 wide at scale 1 is drawn 110 wide but still tested as 100.
    float sx = highlighted_ ? baseScaleX_ : getScaleX(), sy = highlighted_ ? baseScaleY_ : getScaleY();
    const Size& size = getContentSize();
    float w = size.width * sx, h = size.height * sy;
    Rect r(getPositionX() - w * anchor_.x, getPositionY() - h * anchor_.y, w, h);
    return r.containsPoint(p);
}

void ControlButton::needsLayout() {
    // The content is at least the label's size, as the preferred size may be smaller.
    Size size = preferredSize_;
    if (label_) {
        // Each axis is widened separately: a preferred 80x40 with a 100x20 label gives 100x40.
        size.width = std::max(size.width, label_->getContentSize().width);
        size.height = std::max(size.height, label_->getContentSize().height);
    }
    Node::setContentSize(size);
    Scale9Sprite* shown = getBackgroundSprite();
    for (Scale9Sprite* bg : backgrounds_) {
        if (!bg) continue;
        bg->setPreferredSize(size);
        bg->setPosition(size.width / 2, size.height / 2);
        bg->setVisible(bg == shown);
    }
    if (label_) label_->setPosition(size.width / 2, size.height / 2);
}

}  // namespace engine
