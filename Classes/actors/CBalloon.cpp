/*
 * Picks a random balloon picture and spot, then runs a four-step animation on the sprite:
 * overshoot, shrink, settle, and hold with fade. Scale and opacity are read back from the sprite
 * at each update, so the sprite itself carries that state between frames. Once canDelete is set,
 * the owner must call RemoveSprite before deleting, as the destructor leaves the sprite alone.
 */
#include "actors/CBalloon.h"

#include "actors/NeetTables.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"

namespace {
constexpr float kBalloonZ = 51.0f;
constexpr float kFadeSpeed = 800.0f;
constexpr float kPopSpeed = 6.0f;
constexpr float kHoldTime = 2.0f;
}  // namespace

CBalloon::CBalloon() {
    GameManager* gm = GameManager::GetInstance();
    const int level = gm->GetSocialReturnLevel();
    int entry = 0;
    // The upper index grows with the level: levels below 4 share entries 0 to 3, level 7 draws up
    // to 6, and from 11 on the whole table is open.
    if (level < 4) {
        entry = gm->GetRandom(0, 3);
    } else if (level < 11) {
        entry = gm->GetRandom(0, level - 1);
    } else {
        entry = gm->GetRandom(0, BALLOON_TEXTURE_COUNT - 1);
    }
    balloonSprite = engine::Sprite::create(balloonTexture[entry]);
    const float x = gm->GetRandom(120.0f, 520.0f);
    const float y = gm->GetRandom(350.0f, 720.0f);
    balloonSprite->setPosition(x, y);
    balloonSprite->setGlobalZOrder(kBalloonZ);
    gm->AddToMainScene(balloonSprite);
}

CBalloon::~CBalloon() {}

void CBalloon::Update(float dt) {
    float s = balloonSprite->getScale();
    float o = static_cast<float>(balloonSprite->getOpacity());
    if (balloonStep < 3) {
        o += kFadeSpeed * dt;
        if (o > 255.0f) o = 255.0f;
    }
    switch (balloonStep) {
        case 0:
            s += kPopSpeed * dt;
            if (s > 1.2f) {
                s = 1.2f;
                balloonStep = 1;
            }
            break;
        case 1:
            s -= kPopSpeed * dt;
            if (s < 0.8f) {
                s = 0.8f;
                balloonStep = 2;
            }
            break;
        case 2:
            if (s >= 1.0f) {
                s = 1.0f;
                balloonStep = 3;
            } else {
                s += kPopSpeed * dt;
            }
            break;
        default:
            if (balloonTime > kHoldTime) {
                // At 800 per second, full opacity is gone in about 0.32 seconds. Deletion waits
                // for a value below zero, so landing on exactly zero takes one more frame.
                o -= kFadeSpeed * dt;
                if (o < 0.0f) {
                    o = 0.0f;
                    canDelete = true;
                }
            }
            balloonTime += dt;
            break;
    }
    balloonSprite->setScale(s);
    balloonSprite->setOpacity(static_cast<int>(o));
}

void CBalloon::RemoveSprite() {
    if (balloonSprite == nullptr) return;
    balloonSprite->removeFromParentAndCleanup(true);
    balloonSprite = nullptr;
}
