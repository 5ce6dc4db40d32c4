/*
 * Checks effects of each tested type by stepping Update and reading the sprite's picture, place,
 * scale and opacity at known frames. The expected numbers rest on one rule: an update uses the
 * effect's clock as it stood before that update, so the first one works with time 0. The last
 * tests cover ownership: a destroyed effect has to vanish from the GameManager slots and the
 * mother's confetti array that still point to it. Sprites live on the fixture's layer, and
 * RemoveSprite takes them off separately from deleting the effect.
 */
#include "actors/CEffect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "actors/CMother.h"
#include "engine/core/Sprite.h"
#include "tests/actors/ActorTestSupport.h"

namespace {

using actortest::ActorTest;
using actortest::kDt;
using actortest::ScriptedDraws;

class CEffectTest : public ActorTest {};

// Frames at 60 per second until the effect asks to go; the effect's own clock is the float sum
// of dt, read before it advances.
TEST_F(CEffectTest, TimedEffectsEndAfterTheirFrames) {
    struct Case {
        CEffect::TYPE type;
        const char* name;
        // 0.48 s: frame 30 is the first to start at 29/60 s; 0.38 s: frame 24; 0.57 s: frame 36.
        int lastFrame;
    };
    // The durations are 28.8, 22.8 and 34.2 frames long. None ends on a frame boundary, so
    // rounding in the summed float clock cannot shift the last frame.
    const Case cases[] = {
        {CEffect::EFFECT_ATTACK, "hit flash 4 x 0.12 s", 30},
        {CEffect::EFFECT_CLEANER, "cleaner blast 4 x 0.095 s", 24},
        {CEffect::EFFECT_PASSING, "dust cloud 6 x 0.095 s", 36},
    };
    for (const Case& c : cases) {
        CEffect effect(c.type, engine::Vec2(100.0f, 200.0f), 0.0f);
        // Stops one frame short, so the single Update after the loop has to be the very frame that
        // ends the effect; ending early or late both fail.
        for (int frame = 1; frame < c.lastFrame; ++frame) {
            effect.Update(kDt);
            ASSERT_FALSE(effect.GetIsCanDelete()) << c.name << " frame " << frame;
        }
        effect.Update(kDt);
        EXPECT_TRUE(effect.GetIsCanDelete()) << c.name;
        effect.RemoveSprite();
    }
}

TEST_F(CEffectTest, HitFlashStepsThroughItsFramesWhereItWasMade) {
    CEffect effect(CEffect::EFFECT_ATTACK, engine::Vec2(100.0f, 200.0f), 7.0f);
    engine::Sprite* s = effect.GetEffectSprite();
    EXPECT_EQ(s->getPictureName(), "effect_attack01.png");
    EXPECT_EQ(s->getPosition(), engine::Vec2(100.0f, 200.0f));
    // 51 although 7 was passed: the flash does not take its z-order from the third argument, while
    // the star further down does.
    EXPECT_EQ(s->getGlobalZOrder(), 51.0f);
    EXPECT_FALSE(s->isAdditive());
    EXPECT_EQ(s->getParent(), layer_);
    // Frame k starts at (k - 1) / 60 s: 0.12 s falls between frames 8 and 9, 0.36 s between 22 and 23.
    const char* expected[] = {"effect_attack01.png", "effect_attack02.png", "effect_attack03.png",
                              "effect_attack04.png"};
    // Frame 30 would end the flash, so the loop stops at 29. The middle change, at 0.24 s, falls
    // between frame 15 (14/60 = 0.233 s) and frame 16 (15/60 = 0.25 s).
    for (int frame = 1; frame <= 29; ++frame) {
        effect.Update(kDt);
        const int k = frame <= 8 ? 0 : frame <= 15 ? 1 : frame <= 22 ? 2 : 3;
        ASSERT_EQ(s->getPictureName(), expected[k]) << "frame " << frame;
    }
    EXPECT_EQ(s->getPosition(), engine::Vec2(100.0f, 200.0f));
    effect.RemoveSprite();
}

TEST_F(CEffectTest, CleanerHeldAtItsOpacitySweatLoopsForever) {
    CEffect blast(CEffect::EFFECT_CLEANER, engine::Vec2(10.0f, 20.0f), 0.0f);
    EXPECT_EQ(blast.GetEffectSprite()->getPictureName(), "effect_cleaner06.png");
    blast.Update(kDt);
    EXPECT_EQ(blast.GetEffectSprite()->getOpacity(), 178);

    CEffect sweat(CEffect::EFFECT_RUNOUT, engine::Vec2(10.0f, 20.0f), 0.0f);
    // Made at the fixed point; the owner moves it before the first draw.
    EXPECT_EQ(sweat.GetEffectSprite()->getPictureName(), "UI_common_info02.png");
    EXPECT_EQ(sweat.GetEffectSprite()->getPosition(), engine::Vec2(320.0f, 709.0f));
    // 0.1 s steps: 0.0 → 01, 0.1 → 02 (1.05), ..., 0.5 → 6th frame index 5 mod 5 = 0.
    const char* loop[] = {"effect_runout01.png", "effect_runout02.png", "effect_runout03.png",
                          "effect_runout04.png", "effect_runout05.png", "effect_runout01.png"};
    // Each step of 0.1 s lands inside the next picture's 0.095 s: 0.2 / 0.095 = 2.1, 0.3 / 0.095 =
    // 3.2, 0.4 / 0.095 = 4.2. The first update replaces the picture set by the constructor.
    for (const char* name : loop) {
        sweat.Update(0.1f);
        EXPECT_EQ(sweat.GetEffectSprite()->getPictureName(), name);
    }
    // 3000 frames are 50 s, over a hundred rounds of the loop. The sweat does not end by its own
    // clock, so its owner has to remove it.
    for (int i = 0; i < 3000; ++i) sweat.Update(kDt);
    EXPECT_FALSE(sweat.GetIsCanDelete());
    blast.RemoveSprite();
    sweat.RemoveSprite();
}

TEST_F(CEffectTest, ConfettiDrawsInOrderAndFallsFromRest) {
    // The script must be in place before the piece is made, because the constructor takes the
    // draws.
    ScriptedDraws draws;
    // picture, scale, x, y, sway frequency, sway width, spin speed, fall acceleration, sway
    // left (70: no), spin plus (10: yes).
    draws.Int(2)
        .Float(1.25f)
        .Float(200.0f)
        .Float(1000.0f)
        .Float(5.0f)
        .Float(400.0f)
        .Float(150.0f)
        .Int(60)
        .Int(70)
        .Int(10);
    CEffect piece(CEffect::EFFECT_CONFETTI, engine::Vec2(), 0.0f);
    // An empty script shows that no draw was left out. An extra draw would quietly get the middle
    // of its range, so the count of ten calls below is needed as well.
    EXPECT_EQ(draws.Pending(), 0u);
    const struct {
        bool isInt;
        float a, b;
    } ranges[] = {{true, 0, 2},   {false, 0.5f, 1.5f}, {false, 100, 540}, {false, 950, 1050},
                  {false, 5, 10}, {false, 400, 700},   {false, 100, 200}, {true, 30, 150},
                  {true, 0, 100}, {true, 0, 100}};
    ASSERT_EQ(draws.calls.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(draws.calls[i].isInt, ranges[i].isInt) << i;
        EXPECT_EQ(draws.calls[i].a, ranges[i].a) << i;
        EXPECT_EQ(draws.calls[i].b, ranges[i].b) << i;
    }
    engine::Sprite* s = piece.GetEffectSprite();
    EXPECT_EQ(s->getPictureName(), "effect_LevelUP03.png");
    EXPECT_EQ(s->getScale(), 1.25f);
    EXPECT_EQ(s->getPosition(), engine::Vec2(200.0f, 1000.0f));
    EXPECT_EQ(s->getGlobalZOrder(), 51.0f);

    piece.Update(kDt);
    // t = 0: no sway, no spin; the fall starts from rest, one step of 60 × dt.
    EXPECT_FLOAT_EQ(s->getPositionX(), 200.0f);
    // The speed grows before the move: 60 × dt = 1 point per second, times dt, is 1/60 on the
    // first frame. The second frame falls 2/60, and the sum after n frames is n (n + 1) / 120.
    EXPECT_NEAR(s->getPositionY(), 1000.0f - 1.0f / 60.0f, 1e-4);
    piece.Update(kDt);
    // t = dt: sway sin(5/60) × 400 / 60 = 0.55491 to the right, spin 150 / 60 = 2.5 degrees.
    EXPECT_NEAR(s->getPositionX(), 200.0f + 0.55491f, 1e-4);
    EXPECT_NEAR(s->getRotation(), 2.5f, 1e-4);
    // After n frames y = 1000 - n (n + 1) / 120: 5.25 left after 345, below 0 after 346.
    for (int frame = 3; frame <= 346; ++frame) {
        piece.Update(kDt);
        ASSERT_FALSE(piece.GetIsCanDelete()) << frame;
    }
    // Frame 346 ends at 1000 - 1000.52 = -0.52, yet the piece was not deletable: the height is
    // tested as it was before the move, so only the next update notices. The wide tolerance allows
    // for rounding over 346 additions.
    EXPECT_NEAR(s->getPositionY(), 1000.0f - 346.0f * 347.0f / 120.0f, 0.05f);
    piece.Update(kDt);
    EXPECT_TRUE(piece.GetIsCanDelete());
    piece.RemoveSprite();
}

TEST_F(CEffectTest, SparklesGrowAndFadeAdditively) {
    ScriptedDraws draws;
    // The spirit's x and y draws, at opposite signs so that a swap of the two would show in the
    // position below.
    draws.Int(-15).Int(15);
    CEffect spirit(CEffect::EFFECT_SPIRIT, engine::Vec2(1.0f, 2.0f), 50.0f);
    // At the money counter whatever point is given.
    EXPECT_EQ(spirit.GetEffectSprite()->getPosition(), engine::Vec2(445.0f, 1005.0f));
    EXPECT_EQ(spirit.GetEffectSprite()->getGlobalZOrder(), 51.0f);
    EXPECT_TRUE(spirit.GetEffectSprite()->isAdditive());
    EXPECT_EQ(spirit.GetEffectSprite()->getPictureName(), "UI_common_icon_spirit.png");

    CEffect star(CEffect::EFFECT_STAR, engine::Vec2(30.0f, 40.0f), 70.0f);
    engine::Sprite* s = star.GetEffectSprite();
    EXPECT_EQ(s->getPictureName(), "UI_weapon_star01.png");
    EXPECT_EQ(s->getPosition(), engine::Vec2(30.0f, 40.0f));
    // One above the value passed: 70 gives 71.
    EXPECT_EQ(s->getGlobalZOrder(), 71.0f);
    EXPECT_TRUE(s->isAdditive());
    // 800 / 60 = 13.33 per frame, truncated: 241, 227, ... 255 - 14 k; gone on frame 19.
    star.Update(kDt);
    // The scale is 10 × the time before this update, so the star starts at nothing, while the fade
    // already takes its first step.
    EXPECT_EQ(s->getScale(), 0.0f);
    EXPECT_EQ(s->getOpacity(), 241);
    star.Update(kDt);
    EXPECT_NEAR(s->getScale(), 10.0f / 60.0f, 1e-6);
    EXPECT_EQ(s->getOpacity(), 227);
    // Truncating on each frame makes the loss 14, not 13.33: 255 - 18 × 14 = 3. With the fraction
    // carried along, 1.67 would be left after frame 19 and the star would last one frame longer.
    for (int frame = 3; frame <= 18; ++frame) star.Update(kDt);
    EXPECT_EQ(s->getOpacity(), 3);
    EXPECT_FALSE(star.GetIsCanDelete());
    star.Update(kDt);
    EXPECT_EQ(s->getOpacity(), 0);
    EXPECT_TRUE(star.GetIsCanDelete());
    spirit.RemoveSprite();
    star.RemoveSprite();
}

TEST_F(CEffectTest, SetOpacityTruncatesIntoRange) {
    CEffect effect(CEffect::EFFECT_ATTACK, engine::Vec2(), 0.0f);
    // 127.9 rules out rounding to nearest. 300 and -5 must stop at the ends of the range; wrapped
    // into a byte they would give 44 and 251.
    const struct {
        float in;
        int out;
    } cases[] = {{127.9f, 127}, {300.0f, 255}, {-5.0f, 0}, {-0.5f, 0}, {0.99f, 0}, {255.0f, 255}};
    for (const auto& c : cases) {
        effect.SetOpacity(c.in);
        EXPECT_EQ(effect.GetEffectSprite()->getOpacity(), c.out) << c.in;
    }
    effect.RemoveSprite();
}

TEST_F(CEffectTest, DestroyedEffectsLeaveTheirRegistries) {
    auto* hit = new CEffect(CEffect::EFFECT_ATTACK, engine::Vec2(), 0.0f);
    auto* other = new CEffect(CEffect::EFFECT_ATTACK, engine::Vec2(), 0.0f);
    gm()->SetAttackEffect(5, hit);
    // The same effect sits in two slots on purpose: its destructor must clear each slot that holds
    // it, not stop at the first, and must leave the other effect in slot 6 alone. That one stays
    // registered for DeleteActors in TearDown.
    gm()->SetAttackEffect(9, hit);
    gm()->SetAttackEffect(6, other);
    hit->RemoveSprite();
    delete hit;
    EXPECT_EQ(gm()->GetAttackEffectPtr(5), nullptr);
    EXPECT_EQ(gm()->GetAttackEffectPtr(9), nullptr);
    EXPECT_EQ(gm()->GetAttackEffectPtr(6), other);

    auto* sparkle = new CEffect(CEffect::EFFECT_STAR, engine::Vec2(), 0.0f);
    gm()->SetAlphaEffect(200, sparkle);
    sparkle->RemoveSprite();
    delete sparkle;
    EXPECT_EQ(gm()->GetAlphaEffectPtr(200), nullptr);

    CMother mother;
    // The piece is never handed the mother, yet its destructor has to clear her array, so she is
    // made first and outlives it.
    auto* piece = new CEffect(CEffect::EFFECT_CONFETTI, engine::Vec2(), 0.0f);
    mother.confetti[7] = piece;
    mother.confetti[99] = piece;
    piece->RemoveSprite();
    delete piece;
    EXPECT_FALSE(mother.isThereConfetti(piece));
    EXPECT_EQ(mother.confetti[7], nullptr);
    EXPECT_EQ(mother.confetti[99], nullptr);
}

TEST_F(CEffectTest, RegistryDeletesAndTheSparkleSprite) {
    const size_t before = layer_->getChildren().size();
    auto* sparkle = new CEffect(CEffect::EFFECT_SPIRIT, engine::Vec2(), 0.0f);
    gm()->SetAlphaEffect(3, sparkle);
    EXPECT_EQ(layer_->getChildren().size(), before + 1);
    // Deleting through the alpha slot also takes the sprite off the layer, as the child count
    // shows; no RemoveSprite call is needed before it.
    gm()->DelAlphaEffect(3);
    EXPECT_EQ(gm()->GetAlphaEffectPtr(3), nullptr);
    EXPECT_EQ(layer_->getChildren().size(), before);
    // An empty slot: nothing happens.
    gm()->DelAlphaEffect(3);
    EXPECT_EQ(gm()->GetAlphaEffectPtr(3), nullptr);

    auto* hit = new CEffect(CEffect::EFFECT_ATTACK, engine::Vec2(), 0.0f);
    gm()->SetAttackEffect(0, hit);
    // For the attack slot the test takes the sprite off itself before the delete, so the final
    // count does not show whether DelAttackEffect would do so.
    hit->RemoveSprite();
    gm()->DelAttackEffect(0);
    EXPECT_EQ(gm()->GetAttackEffectPtr(0), nullptr);
    EXPECT_EQ(layer_->getChildren().size(), before);
}

}  // namespace
