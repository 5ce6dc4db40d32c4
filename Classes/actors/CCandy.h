#pragma once

#include "engine/core/Types.h"

namespace engine {
class Sprite;
}  // namespace engine

// A candy thrown by the mother (weapon 2): flies straight and spinning from her towards the
// touch, hurting every NEET it passes, until it leaves the screen. Owned by the mother.
class CCandy {
public:
    // A touch exactly on the mother gives no direction: such a candy is done at once rather
    // than hold its slot for ever.
    CCandy(engine::Vec2 from, engine::Vec2 to, bool isLeft);
    // Removes the sprite if the owner has not (RemoveSprite).
    ~CCandy();
    CCandy(const CCandy&) = delete;
    CCandy& operator=(const CCandy&) = delete;

    void Update(float dt);
    bool GetIsCanDelete() const { return canDelete; }
    void RemoveSprite();

    engine::Sprite* GetCandySprite() const { return candySprite; }
    engine::Vec2 GetCandyDirec() const { return candyDirec; }

private:
    float candyTime = 0.0f;
    engine::Sprite* candySprite = nullptr;
    bool canDelete = false;
    bool isLeft = false;
    engine::Vec2 candyDirec;
};
