/*
 * Gives the windows their shared sprite helpers, which place, repaint, remove and hit-test sprites
 * of the main scene.
 */
#include "ui/CWindowBase.h"

#include "engine/core/Sprite.h"
#include "state/GameManager.h"

CWindowBase::~CWindowBase() = default;

engine::Sprite* CWindowBase::CreateSprite(const char* name, float x, float y, float drawOrder) {
    return GameManager::GetInstance()->AddMainSceneSprite(name, x, y, drawOrder);
}

void CWindowBase::SetImage(engine::Sprite* sprite, const char* name) {
    if (sprite->getPictureName() != name) sprite->setTexture(name);
}

// The handle is taken by reference and nulled, so a second call on it does nothing.
void CWindowBase::Discard(engine::Sprite*& sprite) {
    if (sprite == nullptr) return;
    sprite->removeFromParentAndCleanup(true);
    sprite = nullptr;
}

bool CWindowBase::IsInside(engine::Sprite* sprite, float fx, float fy, const engine::Vec2& point) {
    return GameManager::GetInstance()->GetSpriteRect(sprite, fx, fy).containsPoint(point);
}
