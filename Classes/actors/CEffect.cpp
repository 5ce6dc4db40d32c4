/*
 * Builds one sprite according to the effect type, puts it in the main scene and animates it from
 * its own clock, effectTime. Update reads the position back from the sprite, applies the type's
 * rule and writes it again, so a move made through SetPosition between frames is kept. Types that
 * run out set canDelete; the owner then removes the sprite and deletes the object. The destructor
 * asks the mother or the game manager whether a slot still points here and has it cleared.
 */
#include "actors/CEffect.h"

#include <cmath>

#include "actors/CMother.h"
#include "actors/NeetTables.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"

namespace {
const std::string kInfoPicture = "UI_common_info02.png";
const std::string kStarPicture = "UI_weapon_star01.png";
const std::string kSpiritPicture = "UI_common_icon_spirit.png";
// Where the sweat mark and the dust cloud appear before their owner moves them.
constexpr engine::Vec2 kInfoPosition{320.0f, 709.0f};
constexpr float kEffectZ = 51.0f;
constexpr float kAttackFrameTime = 0.12f;
constexpr float kCleanerFrameTime = 0.095f;
constexpr float kSmokeFrameTime = 0.095f;
constexpr int kCleanerOpacity = 178;
}  // namespace

CEffect::CEffect(TYPE type, engine::Vec2 where, float z) : effectType(type) {
    GameManager* gm = GameManager::GetInstance();
    switch (type) {
        case EFFECT_CONFETTI: {
            effectSprite = engine::Sprite::create(confettiTexture[gm->GetRandom(0, 2)]);
            effectSprite->setScale(gm->GetRandom(0.5f, 1.5f));
            const float x = gm->GetRandom(100.0f, 540.0f);
            const float y = gm->GetRandom(950.0f, 1050.0f);
            effectSprite->setPosition(x, y);
            swayFreq = gm->GetRandom(5.0f, 10.0f);
            swayWidth = gm->GetRandom(400.0f, 700.0f);
            spinSpeed = gm->GetRandom(100.0f, 200.0f);
            fallAccel = static_cast<float>(gm->GetRandom(30, 150));
            swayLeft = gm->GetRandom(0, 100) < 50;
            spinPlus = gm->GetRandom(0, 100) < 50;
            break;
        }
        case EFFECT_ATTACK:
            effectSprite = engine::Sprite::create(attackEffectTexture[0]);
            effectSprite->setPosition(where);
            // Records the picture already on the sprite, so the first Update skips a needless
            // frame change. The sweat mark and the dust cloud leave this null and therefore get
            // their first animation picture on the first Update.
            shownFrame = &attackEffectTexture[0];
            break;
        case EFFECT_CLEANER:
            effectSprite = engine::Sprite::create(cleanerTexture[0]);
            effectSprite->setPosition(where);
            shownFrame = &cleanerTexture[0];
            break;
        case EFFECT_RUNOUT:
        case EFFECT_PASSING:
            effectSprite = engine::Sprite::create(kInfoPicture);
            effectSprite->setPosition(kInfoPosition);
            break;
        case EFFECT_STAR:
            effectSprite = engine::Sprite::create(kStarPicture);
            effectSprite->setPosition(where);
            break;
        case EFFECT_SPIRIT: {
            // The money counter's place, whatever point is given.
            const int i = gm->GetRandom(-15, 15);
            const int j = gm->GetRandom(-15, 15);
            effectSprite = engine::Sprite::create(kSpiritPicture);
            effectSprite->setPosition(460.0f + static_cast<float>(i), 990.0f + static_cast<float>(j));
            break;
        }
    }
    // Only the sparkles blend additively and follow the caller's z; other types share one fixed
    // draw order.
    if (type == EFFECT_STAR || type == EFFECT_SPIRIT) {
        effectSprite->setGlobalZOrder(z + 1.0f);
        effectSprite->setAdditive(true);
    } else {
        effectSprite->setGlobalZOrder(kEffectZ);
    }
    gm->AddToMainScene(effectSprite);
}

CEffect::~CEffect() {
    GameManager* gm = GameManager::GetInstance();
    switch (effectType) {
        case EFFECT_CONFETTI:
            // The mother may already be unregistered, hence the null test. When she deletes a
            // piece herself, she empties the slot first, so the lookup finds nothing and no second
            // clearing happens.
            if (CMother* mother = gm->GetMotherData(); mother != nullptr && mother->isThereConfetti(this))
                mother->DeleteConfetti(this);
            break;
        case EFFECT_ATTACK:
            if (gm->isThereAttackEffect(this)) gm->DeleteAttackEffect(this);
            break;
        case EFFECT_STAR:
        case EFFECT_SPIRIT:
            if (gm->isThereAlphaEffect(this)) gm->DeleteAlphaEffect(this);
            break;
        default:
            break;
    }
}

// Compares addresses, not text. The names must therefore be elements of arrays that outlive the
// effect, and index must lie inside the array; the callers check it or wrap it first.
void CEffect::ShowFrame(const std::string* names, int index) {
    const std::string* name = &names[index];
    if (name == shownFrame) return;
    effectSprite->setSpriteFrame(*name);
    shownFrame = name;
}

void CEffect::Update(float dt) {
    position = effectSprite->getPosition();
    const float t = effectTime;
    switch (effectType) {
        case EFFECT_CONFETTI: {
            // swayWidth is a sideways speed, not a distance. With width 500 and frequency 5 the
            // piece swings between 0 and about 200 units to one side of its start, because the
            // sine starts at zero and is summed over time.
            const float sway = std::sin(t * swayFreq) * swayWidth * dt;
            position.x += swayLeft ? -sway : sway;
            effectSprite->setRotation(spinPlus ? t * spinSpeed : t * -spinSpeed);
            // The fall speeds up each frame: an acceleration of 60 gives a downward speed of about
            // 120 after two seconds. Other types leave velocity at zero, so the shared move below
            // keeps them in place.
            velocity.y -= fallAccel * dt;
            if (position.y <= 0.0f) canDelete = true;
            break;
        }
        case EFFECT_ATTACK: {
            // The clock picks the picture: 0.25 seconds divided by 0.12 gives index 2. Reaching
            // the table's count ends the effect, and the last picture stays up until the owner
            // removes it.
            const int k = static_cast<int>(t / kAttackFrameTime);
            if (k < ATTACK_EFFECT_TEXTURE_COUNT) {
                ShowFrame(attackEffectTexture, k);
            } else {
                canDelete = true;
            }
            break;
        }
        case EFFECT_CLEANER: {
            const int k = static_cast<int>(t / kCleanerFrameTime);
            if (k < CLEANER_TEXTURE_COUNT) {
                ShowFrame(cleanerTexture, k);
            } else {
                canDelete = true;
            }
            effectSprite->setOpacity(kCleanerOpacity);
            break;
        }
        case EFFECT_RUNOUT:
            // The modulo makes this animation loop, so it has no end of its own; it lasts until
            // OnIsCanDelete is called or the owner deletes it.
            ShowFrame(runoutTexture, static_cast<int>(t / kSmokeFrameTime) % RUNOUT_TEXTURE_COUNT);
            break;
        case EFFECT_PASSING: {
            const int k = static_cast<int>(t / kSmokeFrameTime);
            if (k < PASSING_TEXTURE_COUNT) {
                ShowFrame(passingTexture, k);
            } else {
                canDelete = true;
            }
            break;
        }
        case EFFECT_STAR:
        case EFFECT_SPIRIT:
            MoveScaleAlpha(dt);
            break;
    }
    position = position + velocity * dt;
    effectSprite->setPosition(position);
    effectTime += dt;
}

// The scale follows the clock from zero, while the opacity is lowered from what the sprite holds
// now. Starting at full opacity, a sparkle lives about 0.32 seconds and reaches roughly three
// times its size.
void CEffect::MoveScaleAlpha(float dt) {
    effectSprite->setScale(effectTime * 10.0f);
    float o = static_cast<float>(effectSprite->getOpacity()) - 800.0f * dt;
    if (o < 0.0f) {
        o = 0.0f;
        canDelete = true;
    }
    effectSprite->setOpacity(static_cast<int>(o));
}

void CEffect::RemoveSprite() {
    if (effectSprite == nullptr) return;
    effectSprite->removeFromParentAndCleanup(true);
    effectSprite = nullptr;
}

void CEffect::SetOpacity(float opacity) {
    effectSprite->setOpacity(static_cast<int>(opacity));
}

void CEffect::SetPosition(engine::Vec2 where) {
    effectSprite->setPosition(where);
}
