/*
 * Builds the offer's prompt and acts on the answer. The shade has to come first, because the touch
 * listener is bound to it and the picture and buttons become its children. After that onTouchEnded
 * decides everything: yes sends a command to the host, both buttons restart the cooldown and close
 * the prompt, and a tap elsewhere leaves it open.
 */
#include "offer/QivADVideoLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Sprite.h"
#include "offer/Qivmanager.h"
#include "state/GameManager.h"

namespace {
// Shade, picture and buttons stack in this order, all above the offer button's 999.
constexpr float kShadeZ = 1000.0f;
constexpr float kBackZ = 1001.0f;
constexpr float kButtonZ = 1002.0f;
// 80 of 255, about 31 percent black, so the scene still shows through.
constexpr uint8_t kShadeOpacity = 80;
}  // namespace

QivADVideoLayer* QivADVideoLayer::create() {
    auto* layer = new QivADVideoLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool QivADVideoLayer::init() {
    if (!engine::Layer::init()) return false;
    initQivADVideoLayer();
    return true;
}

void QivADVideoLayer::initQivADVideoLayer() {
    initLayer();
    initTouch();
    initBack();
    initbtn();
    initLable();
}

void QivADVideoLayer::initLayer() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    shadeLayer =
        engine::LayerColor::create(engine::Color4B{0, 0, 0, kShadeOpacity}, visible.width, visible.height);
    // At the origin, positions inside the shade equal positions in the layer. onTouchEnded relies
    // on this: it converts touches to the layer's coordinates, while the buttons are placed in the
    // shade's.
    shadeLayer->setPosition(0.0f, 0.0f);
    shadeLayer->setGlobalZOrder(kShadeZ);
    addChild(shadeLayer, 1);
}

void QivADVideoLayer::initTouch() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Swallowing takes effect only for a touch that onTouchBegan claims, and the handler below
    // claims each one, wherever it lands.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches,
                                                                                                  shadeLayer);
}

void QivADVideoLayer::initBack() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* back = engine::Sprite::create("QivADLayerBG.png");
    back->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    back->setGlobalZOrder(kBackZ);
    back->setPosition(visible.width / 2.0f, visible.height / 2.0f);
    // A missing picture has no width: leave it unscaled rather than divide by zero.
    const float width = back->getContentSize().width;
    // One factor for both axes keeps the proportions: a picture 320 wide on a 640 view is doubled
    // in height too.
    if (width > 0.0f) back->setScale(visible.width / width);
    shadeLayer->addChild(back);
}

void QivADVideoLayer::initbtn() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The space after the underscore is part of the resource name, here and for the later button.
    yesSprite = engine::Sprite::create("UI_ review_yes.png");
    // On a 640 × 960 view yes is centred at (180, 480) and later at (180, 360).
    yesSprite->setPosition(visible.width / 2.0f - 140.0f, visible.height / 2.0f);
    yesSprite->setGlobalZOrder(kButtonZ);
    shadeLayer->addChild(yesSprite);
    laterSprite = engine::Sprite::create("UI_ review_later.png");
    laterSprite->setPosition(visible.width / 2.0f - 140.0f, visible.height / 2.0f - 120.0f);
    laterSprite->setGlobalZOrder(kButtonZ);
    shadeLayer->addChild(laterSprite);
}

void QivADVideoLayer::initLable() {}

// The pool holds the last reference for a while, so the object outlives the rest of onTouchEnded,
// which calls this.
void QivADVideoLayer::Leave() {
    retain();
    autorelease();
    removeFromParent();
}

void QivADVideoLayer::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    Qivmanager* qiv = Qivmanager::getInstance();
    if (GetSpriteRect(yesSprite, 1.0f, 1.0f).containsPoint(p)) {
        // Only a request: the reward comes later, when the host calls Qivmanager::JavaCallBack
        // with 1. The cooldown restarts without waiting for that.
        qiv->QivManagerCallJni("ShowVideo");
        qiv->reStartCD();
        Leave();
    } else if (GetSpriteRect(laterSprite, 1.0f, 1.0f).containsPoint(p)) {
        qiv->reStartCD();
        Leave();
    }
}

engine::Rect QivADVideoLayer::GetSpriteRect(engine::Sprite* sprite, float scaleX, float scaleY) const {
    // The same hit rectangle as every other touch test of the game.
    return GameManager::GetInstance()->GetSpriteRect(sprite, scaleX, scaleY);
}
