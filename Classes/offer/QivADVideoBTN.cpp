/*
 * Runs the offer button through its phases, one step a frame. slidingIn, stayTimer and closing
 * choose the phase, while slideOffset records how far the sprite has come in and is counted back
 * down on the way out. A tap opens the prompt and sets closing, which overrides the other phases.
 * Both ways out end in Leave.
 */
#include "offer/QivADVideoBTN.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Sprite.h"
#include "offer/Qivmanager.h"
#include "state/GameManager.h"

namespace {
// Every slide moves this many design units a second.
constexpr float kSlideSpeed = 90.0f;
constexpr float kButtonZ = 999.0f;
}  // namespace

QivADVideoBTN* QivADVideoBTN::create() {
    auto* node = new QivADVideoBTN();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool QivADVideoBTN::init() {
    if (!engine::Node::init()) return false;
    initQivADVideoBTN();
    return true;
}

void QivADVideoBTN::initQivADVideoBTN() {
    slidingIn = true;
    slideOffset = 0.0f;
    buttonSprite = engine::Sprite::create("QivADBTN.png");
    // The width sets how long a slide lasts: 180 units take 2 s at kSlideSpeed.
    buttonSize = buttonSprite->getContentSize();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Just beyond the right edge, top edge at topY.
    buttonSprite->setPosition(visible.width + buttonSize.width / 2.0f, topY - buttonSize.height / 2.0f);
    buttonSprite->setGlobalZOrder(kButtonZ);
    addChild(buttonSprite);
    schedule([this](float dt) { Qiv_Update(dt); }, "Qiv_Update");

    // Not swallowing: the house under the button still gets the touch.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Without true here the listener would not be given the end of the touch.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches,
                                                                                                  this);
}

// The extra reference from retain is handed to the autorelease pool, so removeFromParent cannot
// drop the last one while a method of this object is still running.
void QivADVideoBTN::Leave() {
    retain();
    autorelease();
    removeFromParent();
}

void QivADVideoBTN::Qiv_Update(float dt) {
    const float step = dt * kSlideSpeed;
    // Tested first, so a tap in mid-slide turns the button round where it is: 40 units in, it goes
    // 40 back out.
    if (closing) {
        if (slideOffset > 0.0f) {
            slideOffset -= step;
            buttonSprite->setPositionX(buttonSprite->getPositionX() + step);
        } else {
            Leave();
        }
        return;
    }
    // The last step may pass the full width; slideOffset includes the excess, so the way out
    // covers it too.
    if (slideOffset < buttonSize.width && slidingIn) {
        slideOffset += step;
        buttonSprite->setPositionX(buttonSprite->getPositionX() - step);
    } else {
        slidingIn = false;
    }
    // In the same frame that ends the slide-in.
    if (!slidingIn) {
        // Counts only after the slide-in, so the stay does not include the sliding time.
        if (stayTimer < stayLimit) {
            stayTimer += dt;
        } else if (slideOffset > 0.0f) {
            slideOffset -= step;
            buttonSprite->setPositionX(buttonSprite->getPositionX() + step);
        } else {
            // Left alone: the next offer starts counting now.
            Qivmanager::getInstance()->reStartCD();
            Leave();
        }
    }
}

void QivADVideoBTN::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // Cleared by the first hit, so further taps during the slide-out cannot open a second prompt.
    if (!touchable) return;
    // The sprite is a child of this node, so the touch is brought into the node's coordinates
    // before the test.
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!GetSpriteRect(buttonSprite, 1.0f, 1.0f).containsPoint(p)) return;
    Qivmanager::getInstance()->CreatADVideoLayer();
    closing = true;
    touchable = false;
    slidingIn = false;
}

engine::Rect QivADVideoBTN::GetSpriteRect(engine::Sprite* sprite, float scaleX, float scaleY) const {
    // The same hit rectangle as every other touch test of the game.
    return GameManager::GetInstance()->GetSpriteRect(sprite, scaleX, scaleY);
}
