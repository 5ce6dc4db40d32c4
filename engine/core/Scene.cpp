/*
 * Builds the scene, the plain layer and the colour layer, sized from the director unless the
 * caller gives a size. LayerColor's factories and its init() all end in initWithColor, which runs
 * the plain layer's setup and then replaces its size.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    return createNode<Scene>();
}

bool Scene::init() {
    ignoreAnchorForPosition_ = true;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

Layer* Layer::create() {
    return createNode<Layer>();
}

bool Layer::init() {
    ignoreAnchorForPosition_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getVisibleSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LayerColor::init() {
    Size s = Director::getInstance()->getDesignSize();
    return initWithColor(Color4B{0, 0, 0, 0}, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a virtual init() would land in LayerColor::init, which calls
    // back here without end. It must also come before setContentSize, since it sets the visible
    // size.
    Layer::init();
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

}  // namespace engine
