#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return createNode<Scene>(); }

bool Scene::init() {
    ignoreAnchorForPosition_ = true;
    GLView* view = Director::getInstance()->getOpenGLView();
    setContentSize(view ? view->getDesignResolutionSize() : Size(640, 1136));
    return true;
}

Layer* Layer::create() { return createNode<Layer>(); }

bool Layer::init() {
    ignoreAnchorForPosition_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
    GLView* view = Director::getInstance()->getOpenGLView();
    setContentSize(view ? view->getDesignResolutionSize() : Size(640, 1136));
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    GLView* view = Director::getInstance()->getOpenGLView();
    Size s = view ? view->getDesignResolutionSize() : Size(640, 1136);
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

bool LayerColor::init() { return initWithColor(Color4B{0, 0, 0, 0}, 640, 1136); }

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

}  // namespace engine
