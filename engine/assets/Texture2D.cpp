/*
 * Frees the backend's texture with its object, if a backend still exists.
 */
#include "engine/assets/Texture2D.h"

#include "engine/core/Director.h"

namespace engine {

Texture2D::~Texture2D() {
    if (handle_)
        if (GraphicsBackend* b = Director::getInstance()->getBackend()) b->destroyTexture(handle_);
}

}  // namespace engine
