#pragma once

#include "engine/core/Node.h"

namespace engine {

// A root of the scene graph, the size of the design area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

// A full-screen container; ignores its anchor.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour (its colour and opacity).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    bool isDrawable() const override { return true; }
};

}  // namespace engine
