#pragma once

#include "engine/core/Types.h"

namespace engine {
class Sprite;
}  // namespace engine

// A soul left by a defeated NEET: it wobbles up to the money counter and pays out on arrival.
// Its value counts in the pending-soul total while it flies.
class CSoul {
public:
    // The money counter's place in the HUD.
    static constexpr engine::Vec2 GOAL{454.0f, 982.0f};

    // isKare: dropped by a withered NEET, worth 1 instead of 5.
    CSoul(engine::Vec2 position, bool isKare);
    // Clears any registry slot still holding this soul.
    ~CSoul();
    CSoul(const CSoul&) = delete;
    CSoul& operator=(const CSoul&) = delete;

    void Update(float dt);
    bool CanDelete() const { return isGet; }

    // Null once collected.
    engine::Sprite* GetSoulSprite() const { return soulSprite; }
    bool GetIsSoulKare() const { return isSoulKare; }

private:
    engine::Sprite* soulSprite = nullptr;
    float soulSpeed = 300.0f;
    float soulTime = 0.0f;
    bool isGet = false;
    bool isWaveCos = false;
    bool isSoulKare = false;
    bool isTurnRight = false;
    engine::Vec2 waveVelocity;
};
