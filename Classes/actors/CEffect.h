#pragma once

#include <string>

#include "engine/core/Types.h"

namespace engine {
class Sprite;
}  // namespace engine

// One short-lived picture: confetti, a hit flash, the cleaner blast, the sweat mark, the dust
// cloud or one of the two additive sparkles. Its owner updates it and deletes it when done.
class CEffect {
public:
    enum TYPE {
        EFFECT_CONFETTI = 0,
        EFFECT_ATTACK,
        EFFECT_CLEANER,
        EFFECT_RUNOUT,
        EFFECT_PASSING,
        EFFECT_STAR,
        EFFECT_SPIRIT,
    };

    // z is used by the sparkles only: their draw order is z + 1.
    CEffect(TYPE type, engine::Vec2 position, float z);
    // Clears whichever registry slot still holds this effect.
    ~CEffect();
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    void Update(float dt);
    // The sparkles: grow and fade.
    void MoveScaleAlpha(float dt);
    bool GetIsCanDelete() const { return canDelete; }
    void OnIsCanDelete() { canDelete = true; }
    void RemoveSprite();
    // Truncated to 0..255.
    void SetOpacity(float opacity);
    void SetPosition(engine::Vec2 position);

    TYPE GetEffectType() const { return effectType; }
    engine::Sprite* GetEffectSprite() const { return effectSprite; }

private:
    void ShowFrame(const std::string* names, int index);

    TYPE effectType;
    engine::Sprite* effectSprite = nullptr;
    bool canDelete = false;
    bool swayLeft = false;
    bool spinPlus = false;
    float swayWidth = 0.0f;
    float swayFreq = 0.0f;
    float spinSpeed = 0.0f;
    float effectTime = 0.0f;
    float fallAccel = 0.0f;
    engine::Vec2 position;
    engine::Vec2 velocity;
    // The picture shown now, so an unchanged frame costs no lookup.
    const std::string* shownFrame = nullptr;
};
