/*
 * Drops a basin sprite from kDropY and lets it strike NEETs on the way down. Update makes the
 * speed more negative, moves the sprite, then tests every NEET slot; a mark on each NEET, reset by
 * the constructor, keeps one basin from hitting it twice. Update uses the sprite unchecked, so it
 * must not run after RemoveSprite.
 */
#include "actors/CTarai.h"

#include "actors/ActorMath.h"
#include "actors/CMother.h"
#include "actors/CNeetBase.h"
#include "actors/NeetTables.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"

namespace {
constexpr float kTaraiZ = 31.0f;
constexpr float kDropY = 1000.0f;
// The basin hits what lies within kHitReach of a point kHitReach below its centre.
constexpr float kHitReach = 90.0f;
constexpr const char* kPicture = "Cha_weapon_04_01.png";
constexpr const char* kDropSound = "SYS_012.mp3";
constexpr const char* kHitSound = "SYS_019.mp3";
}  // namespace

CTarai::CTarai(float x) {
    GameManager* gm = GameManager::GetInstance();
    engine::AudioEngine::getInstance()->playEffect(kDropSound);
    taraiSprite = engine::Sprite::create(kPicture);
    taraiSprite->setPosition(x, kDropY);
    taraiSprite->setGlobalZOrder(kTaraiZ);
    gm->AddToMainScene(taraiSprite);
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        if (CNeetBase* neet = gm->GetNeetPtr(i)) neet->SetIsHitTarai(false);
    }
}

CTarai::~CTarai() {
    RemoveSprite();
}

void CTarai::RemoveSprite() {
    if (taraiSprite == nullptr) return;
    taraiSprite->removeFromParentAndCleanup(true);
    taraiSprite = nullptr;
}

void CTarai::Update(float dt) {
    GameManager* gm = GameManager::GetInstance();
    // Once per frame, not scaled by dt: the fall time depends on the frame rate.
    fallSpeed -= taraiGravity[gm->GetWeaponLv(gm->GetEquipWeapon())];
    engine::Vec2 at = taraiSprite->getPosition();
    // At 60 frames a second a level 1 basin (17 a frame) passes y 0 after 84 frames, 1.4 seconds;
    // at 30 it needs 59 frames, nearly 2 seconds.
    at.y += fallSpeed * dt;
    taraiSprite->setPosition(at);

    // With the centre at y 600 this point is at 510, so a NEET straight below is hit between 420
    // and 600, both ends excluded.
    const engine::Vec2 bottom(at.x, at.y - kHitReach);
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        CNeetBase* neet = gm->GetNeetPtr(i);
        if (neet == nullptr || neet->GetIsHitTarai()) continue;
        const engine::Vec2 neetAt = neet->GetNeesSprite()->getPosition();
        if (Distance(bottom, neetAt) >= kHitReach) continue;
        engine::AudioEngine::getInstance()->playEffect(kHitSound);
        CMother::AddAttackEffect(neetAt);
        neet->SubLife(true);
        neet->SetIsHitTarai(true);
        // Life is read after SubLife, so the hit that uses up the last of it earns the experience
        // and the defeat.
        if (neet->GetLife() < 1) {
            const int type = neet->GetNeetType();
            gm->GetMotherData()->SetNeetNotice(i);
            gm->AddExp(neetParam[type].exp);
            CMother::AddDefeat(type);
        }
    }

    if (at.y < 0.0f) canDelete = true;
}
