#pragma once

namespace engine {
class Sprite;
}  // namespace engine

// The wash basin of weapon 3: dropped from above the screen at the touch's x, it falls faster
// every frame and hits each NEET it passes once, until it is below the screen. Owned by the
// mother, one at a time.
class CTarai {
public:
    // Clears every NEET's basin mark, so this basin may hit each of them once.
    explicit CTarai(float x);
    // Removes the sprite if the owner has not (RemoveSprite).
    ~CTarai();
    CTarai(const CTarai&) = delete;
    CTarai& operator=(const CTarai&) = delete;

    void Update(float dt);
    bool GetIsCanDelete() const { return canDelete; }
    void RemoveSprite();

    engine::Sprite* GetTaraiSprite() const { return taraiSprite; }
    float GetFallSpeed() const { return fallSpeed; }

private:
    engine::Sprite* taraiSprite = nullptr;
    bool canDelete = false;
    float fallSpeed = 0.0f;
};
