/*
 * Shows one picture taken from a table by type and raises isCanDelete when its time is over; it
 * never deletes itself. The level-up picture runs through the phases of UpdateLevelUp, while the
 * others stand still and only count time. A level-up Update uses the sprite, so it must not be
 * called after RemoveSprite.
 */
#include "ui/CNotice.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"
#include "state/SeName.h"

namespace {

struct NoticeKind {
    const char* picture;
    float y;
    int drawOrder;
    bool sound;
};

// Indexed by CNotice::TYPE.
constexpr NoticeKind kKinds[] = {
    {"UI_levelup_01.png", 568.0f, 52, false},
    {"UI_common_info01.png", 828.0f, 51, true},
    {"UI_common_info02.png", 759.0f, 51, true},
    {"UI_common_info03.png", 688.5f, 51, false},
};

constexpr float kCentreX = 320.0f;
constexpr int kNoticeSe = 7;  // "SYS_008.mp3"
constexpr float kShowSeconds = 3.0f;

// Level-up pop: scale and opacity rates per second, the overshoot bounds, the hold before fading.
constexpr float kScaleRate = 8.0f;
constexpr float kScaleHigh = 1.2f;
constexpr float kScaleLow = 0.8f;
constexpr float kAlphaRate = 800.0f;
constexpr float kHoldSeconds = 0.8f;

}  // namespace

CNotice::CNotice(TYPE type) : type(type) {
    const NoticeKind& kind = kKinds[type];
    sprite = engine::Sprite::create(kind.picture);
    sprite->setPosition(kCentreX, kind.y);
    sprite->setGlobalZOrder(static_cast<float>(kind.drawOrder));
    if (type == TYPE_LEVEL_UP) {
        sprite->setScale(0.0f);
        sprite->setOpacity(0);
    }
    GameManager::GetInstance()->AddToMainScene(sprite);
    if (kind.sound) engine::AudioEngine::getInstance()->playEffect(seName[kNoticeSe]);
}

CNotice::~CNotice() {
    RemoveSprite();
}

void CNotice::RemoveSprite() {
    if (sprite) sprite->removeFromParentAndCleanup(true);
    sprite = nullptr;
}

void CNotice::Update(float dt) {
    if (type == TYPE_LEVEL_UP) {
        UpdateLevelUp(dt);
        return;
    }
    if (time > kShowSeconds) isCanDelete = true;
    time += dt;
}

// Phase 0 grows to 1.2, phase 1 shrinks to 0.8, phase 2 grows back to 1 and phase 3 holds, then
// fades. Opacity climbs only in the first three, and the hold keeps the value reached.
void CNotice::UpdateLevelUp(float dt) {
    float s = sprite->getScale();
    // Read back from the picture: the opacity it holds is a whole number.
    float a = static_cast<float>(sprite->getOpacity());
    if (phase < 3) {
        a += kAlphaRate * dt;
        if (a > 255.0f) a = 255.0f;
    }
    if (phase == 0) {
        s += kScaleRate * dt;
        if (s > kScaleHigh) {
            s = kScaleHigh;
            phase = 1;
        }
    } else if (phase == 1) {
        s -= kScaleRate * dt;
        if (s < kScaleLow) {
            s = kScaleLow;
            phase = 2;
        }
    } else if (phase == 2) {
        if (s >= 1.0f) {
            s = 1.0f;
            phase = 3;
        } else {
            s += kScaleRate * dt;
        }
    } else {
        // time stands at 0 until phase 3, so the hold starts when the pop has settled.
        if (time > kHoldSeconds) {
            a -= kAlphaRate * dt;
            if (a < 0.0f) {
                a = 0.0f;
                isCanDelete = true;
            }
        }
        time += dt;
    }
    sprite->setScale(s);
    // The cast drops the fraction, which the next update cannot read back: at dt = 0.016 the rate
    // gives 12.8, but the opacity rises by 12 and falls by 13 a frame.
    sprite->setOpacity(static_cast<int>(a));
}
