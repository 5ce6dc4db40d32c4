#pragma once

#include "engine/core/Types.h"

namespace engine {
class Sprite;
}

// The base of every menu window and sub-window. The owner creates it, updates it and passes it
// every touch first; to close it the owner calls RemoveSprite() and then deletes it. A window
// never deletes itself: it only asks through the can-delete flag.
class CWindowBase {
public:
    CWindowBase() = default;
    // Releases no sprites: that is RemoveSprite's work, done by the owner first.
    virtual ~CWindowBase();
    CWindowBase(const CWindowBase&) = delete;
    CWindowBase& operator=(const CWindowBase&) = delete;

    virtual void Update(float dt) = 0;
    // Points are in the main scene's coordinates.
    virtual void OnTouchBegan(const engine::Vec2& point) = 0;
    virtual void OnTouchMoved(const engine::Vec2& point) = 0;
    virtual void OnTouchEnded(const engine::Vec2& point) = 0;
    virtual void RemoveSprite() = 0;

    bool GetIsCanDelete() const { return isCanDelete; }

protected:
    // A picture placed in the main scene with its scene-wide draw order.
    static engine::Sprite* CreateSprite(const char* name, float x, float y, float drawOrder);
    // Re-assigns the picture only when it changes, so a per-frame refresh costs a compare.
    static void SetImage(engine::Sprite* sprite, const char* name);
    // Takes the sprite out of the scene and forgets it.
    static void Discard(engine::Sprite*& sprite);
    static bool IsInside(engine::Sprite* sprite, float fx, float fy, const engine::Vec2& point);

    bool isCanDelete = false;
};
