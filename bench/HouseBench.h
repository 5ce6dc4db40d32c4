// The full house both actor benchmarks build: every registry of the game state filled, and
// emptied again between runs.
#pragma once

#include "actors/CEffect.h"
#include "actors/CNeetBase.h"
#include "actors/CSoul.h"
#include "actors/NeetTables.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"

namespace house_bench {

// The type index and life of house NEET i: every type but the withered one, the odd ones hurt
// (fleeing, with their sweat marks) and far from running away.
inline int NeetType(int i) {
    return 1 + i % (NEET_TYPE_COUNT - 1);
}
inline int NeetLife(int i) {
    const int full = neetParam[NeetType(i)].life;
    return i % 2 == 0 ? full : full - 1;
}

// Removes the NEETs, souls, hit flashes and sparkles with their sprites; the caller drains the
// pool.
inline void ClearRegistries() {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        if (CNeetBase* neet = gm->GetNeetPtr(i)) {
            neet->RemoveSprite();
            gm->DelNeet(i);
        }
    }
    for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) {
        if (CSoul* soul = gm->GetSoulPtr(i)) {
            if (soul->GetSoulSprite()) soul->GetSoulSprite()->removeFromParentAndCleanup(true);
            gm->DelSoul(i);
        }
    }
    for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
        if (CEffect* hit = gm->GetAttackEffectPtr(i)) {
            hit->RemoveSprite();
            gm->DelAttackEffect(i);
        }
        gm->DelAlphaEffect(i);
    }
}

// 50 NEETs, 256 souls far from the money counter, 256 hit flashes and 256 sparkles.
inline void FillRegistries() {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        const NeetParam& p = neetParam[NeetType(i)];
        gm->SetPtrNeet(
            i, new CNeetBase(p.moveType, NeetType(i), p.waitMoveType, true, NeetLife(i), 0.0f, 0.0f, true));
    }
    for (int i = 0; i < GameManager::SOUL_SLOTS; ++i)
        gm->SetSoul(i, new CSoul(engine::Vec2(60.0f + static_cast<float>(i % 16) * 4.0f, 40.0f), false));
    for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
        const engine::Vec2 at(static_cast<float>(i % 32) * 20.0f, static_cast<float>(i / 32) * 100.0f);
        gm->SetAttackEffect(i, new CEffect(CEffect::EFFECT_ATTACK, at, 0.0f));
        gm->SetAlphaEffect(i, new CEffect(i % 2 ? CEffect::EFFECT_STAR : CEffect::EFFECT_SPIRIT, at, 50.0f));
    }
}

// Every registry still full: nothing ended inside the measured frames.
inline bool RegistriesFull() {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i)
        if (!gm->GetNeetPtr(i)) return false;
    for (int i = 0; i < GameManager::SOUL_SLOTS; ++i)
        if (!gm->GetSoulPtr(i)) return false;
    for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i)
        if (!gm->GetAttackEffectPtr(i) || !gm->GetAlphaEffectPtr(i)) return false;
    return true;
}

}  // namespace house_bench
