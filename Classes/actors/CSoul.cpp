/*
 * Flies a dropped soul to the money counter and turns it into money there. The constructor
 * scatters the sprite, draws the wobble variants and books the soul's value as pending; Update
 * then steers it frame by frame. On arrival the value moves from pending to money, the sprite goes
 * and isGet tells the owner to delete the object.
 */
#include "actors/CSoul.h"

#include <cmath>
#include <string>

#include "actors/ActorMath.h"
#include "actors/BalanceTables.h"
#include "actors/CEffect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"

namespace {
const std::string kSoulPicture = "UI_common_icon_spirit.png";
constexpr const char* kPickUpSound = "SYS_006.mp3";
constexpr float kSoulZ = 50.0f;
constexpr float kArrivalDistance = 20.0f;
}  // namespace

CSoul::CSoul(engine::Vec2 where, bool isKare) : isSoulKare(isKare) {
    GameManager* gm = GameManager::GetInstance();
    const float dx = gm->GetRandom(-30.0f, 30.0f);
    const float dy = gm->GetRandom(-30.0f, 30.0f);
    soulSprite = engine::Sprite::create(kSoulPicture);
    soulSprite->setPosition(where.x + dx, where.y + dy);
    soulSprite->setGlobalZOrder(kSoulZ);
    gm->AddToMainScene(soulSprite);
    isWaveCos = gm->GetRandom(0, 100) < 50;
    isTurnRight = gm->GetRandom(0, 100) < 50;
    gm->AddWaitSoul(isSoulKare ? BalanceTablesInForce().witheredSoulValue : BalanceTablesInForce().soulValue);
}

CSoul::~CSoul() {
    GameManager* gm = GameManager::GetInstance();
    if (gm->isThereSoul(this)) gm->DeleteSoulData(this);
}

void CSoul::Update(float dt) {
    // A collected soul waits for its owner to delete it.
    if (isGet) return;
    const float rockAngle = isTurnRight ? soulTime * 14.0f : soulTime * -14.0f;
    soulSprite->setRotation(1.0f - std::sin(rockAngle) * 14.0f);
    engine::Vec2 p = soulSprite->getPosition();
    const float wave = isWaveCos ? std::cos(soulTime * 400.0f) : std::sin(soulTime * 400.0f);
    // dt enters here and again when the velocity is applied, so the swing shrinks with the square
    // of the frame time: at 1/60 s it is at most 8000 / 3600, about 2.2 units a frame.
    waveVelocity.x = wave * 8000.0f * dt;
    p = p + Normalize(GOAL - p) * (soulSpeed * 1.5f) * dt;
    // Per frame, not per second.
    soulSpeed *= 1.008f;
    p = p + waveVelocity * dt;
    soulSprite->setPosition(p);
    soulTime += dt;

    if (Distance(p, GOAL) < kArrivalDistance) {
        GameManager* gm = GameManager::GetInstance();
        // The sparkle takes the first empty slot; with all slots taken it is skipped and the
        // payout below still happens.
        for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
            if (gm->GetAlphaEffectPtr(i) == nullptr) {
                gm->SetAlphaEffect(i, new CEffect(CEffect::EFFECT_SPIRIT, p, soulSprite->getGlobalZOrder()));
                break;
            }
        }
        // Must follow the sparkle, which reads the sprite's z order.
        soulSprite->removeFromParentAndCleanup(true);
        soulSprite = nullptr;
        isGet = true;
        engine::AudioEngine::getInstance()->playEffect(kPickUpSound);
        const int value =
            isSoulKare ? BalanceTablesInForce().witheredSoulValue : BalanceTablesInForce().soulValue;
        gm->AddMoney(value);
        gm->AddWaitSoul(-value);
    }
}
