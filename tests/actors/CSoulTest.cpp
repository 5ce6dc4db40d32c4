#include "actors/CSoul.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Sprite.h"
#include "tests/actors/ActorTestSupport.h"

namespace {

using actortest::ActorTest;
using actortest::kDt;
using actortest::ScriptedDraws;

class CSoulTest : public ActorTest {
protected:
    // Flies every soul home through the main layer, as the frame loop does; returns the frames.
    int CollectAll(int maxFrames = 2000) {
        int frames = 0;
        while (LiveSouls() > 0 && frames < maxFrames) {
            layer_->UpdateSoul(kDt);
            ++frames;
        }
        return frames;
    }
};

TEST_F(CSoulTest, AppearsBesideTheNeetAndCountsAsPending) {
    struct Case {
        bool isKare;
        int value;
    };
    for (const Case c : {Case{false, 5}, Case{true, 1}}) {
        const int pendingBefore = gm()->GetWaitSoul();
        ScriptedDraws draws;
        draws.Float(-30.0f).Float(29.5f).Int(10).Int(90);
        CSoul soul(engine::Vec2(300.0f, 400.0f), c.isKare);
        ASSERT_EQ(draws.calls.size(), 4u);
        EXPECT_EQ(draws.calls[0].a, -30.0f);
        EXPECT_EQ(draws.calls[0].b, 30.0f);
        engine::Sprite* s = soul.GetSoulSprite();
        EXPECT_EQ(s->getPictureName(), "UI_common_icon_spirit.png");
        EXPECT_EQ(s->getPosition(), engine::Vec2(270.0f, 429.5f));
        EXPECT_EQ(s->getGlobalZOrder(), 50.0f);
        EXPECT_EQ(gm()->GetWaitSoul(), pendingBefore + c.value);
        EXPECT_FALSE(soul.CanDelete());
        s->removeFromParentAndCleanup(true);
    }
}

// One frame from straight below the goal: homing 300 × 1.5 / 60 = 7.5 up; the wobble is
// cos or sin(0) × 8000 × dt, applied × dt again.
TEST_F(CSoulTest, FirstFrameOfFlight) {
    struct Case {
        // The two construction coin draws: below 50 means cosine wobble, turning right.
        int waveDraw;
        int turnDraw;
        float dt;
        float x;
        float y;
        // Rotation on the second frame, at t = dt: 1 - sin(±14 dt) × 14.
        float secondRotation;
    };
    const Case cases[] = {
        {10, 10, kDt, 454.0f + 8000.0f / 3600.0f, 482.0f + 7.5f, -2.237105f},
        {90, 90, kDt, 454.0f, 482.0f + 7.5f, 4.237105f},
        // Twice the frame time: twice the homing step, four times the wobble.
        {10, 90, 1.0f / 30.0f, 454.0f + 8000.0f / 900.0f, 482.0f + 15.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws;
        draws.Float(0.0f).Float(0.0f).Int(c.waveDraw).Int(c.turnDraw);
        CSoul soul(engine::Vec2(454.0f, 482.0f), false);
        draws.Clear();
        soul.Update(c.dt);
        engine::Sprite* s = soul.GetSoulSprite();
        EXPECT_NEAR(s->getPositionX(), c.x, 1e-3) << c.waveDraw << " dt " << c.dt;
        EXPECT_NEAR(s->getPositionY(), c.y, 1e-3);
        EXPECT_FLOAT_EQ(s->getRotation(), 1.0f);
        if (c.dt == kDt) {
            soul.Update(kDt);
            EXPECT_NEAR(s->getRotation(), c.secondRotation, 1e-4);
            // The homing speed grows by 0.8 % a frame: 7.56 up on the second frame.
            EXPECT_NEAR(s->getPositionY(), 482.0f + 7.5f + 7.56f, 1e-3);
        }
        EXPECT_TRUE(draws.calls.empty());
        s->removeFromParentAndCleanup(true);
    }
}

TEST_F(CSoulTest, ArrivalPaysOutAndLeavesASparkle) {
    struct Case {
        bool isKare;
        int value;
    };
    for (const Case c : {Case{false, 5}, Case{true, 1}}) {
        gm()->AddMoney(-gm()->GetMoney() + 100);
        // The first sparkle slot is taken: the pick-up takes the next free one.
        auto* taken = new CEffect(CEffect::EFFECT_STAR, engine::Vec2(), 0.0f);
        gm()->SetAlphaEffect(0, taken);
        gm()->SetSoul(4, new CSoul(engine::Vec2(300.0f, 400.0f), c.isKare));
        const int pending = gm()->GetWaitSoul();
        const size_t children = layer_->getChildren().size();
        Played();
        const int frames = CollectAll();
        EXPECT_LT(frames, 200);
        EXPECT_EQ(gm()->GetSoulPtr(4), nullptr);
        EXPECT_EQ(gm()->GetMoney(), 100 + c.value);
        EXPECT_EQ(gm()->GetWaitSoul(), pending - c.value);
        EXPECT_EQ(Played(), std::vector<std::string>{"SYS_006.mp3"});
        CEffect* sparkle = gm()->GetAlphaEffectPtr(1);
        ASSERT_NE(sparkle, nullptr);
        EXPECT_EQ(sparkle->GetEffectType(), CEffect::EFFECT_SPIRIT);
        // The soul's picture went, the sparkle's came.
        EXPECT_EQ(layer_->getChildren().size(), children);
        gm()->DelAlphaEffect(0);
        gm()->DelAlphaEffect(1);
    }
}

TEST_F(CSoulTest, ASoulOnTheGoalDoesNotTurnNaN) {
    ScriptedDraws draws;
    draws.Float(0.0f).Float(0.0f).Int(90).Int(90);
    gm()->SetSoul(0, new CSoul(CSoul::GOAL, false));
    CSoul* soul = gm()->GetSoulPtr(0);
    const int money = gm()->GetMoney();
    soul->Update(kDt);
    ASSERT_TRUE(soul->CanDelete());
    EXPECT_EQ(gm()->GetMoney(), money + 5);
    CEffect* sparkle = gm()->GetAlphaEffectPtr(0);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_FALSE(std::isnan(sparkle->GetEffectSprite()->getPositionX()));
}

TEST_F(CSoulTest, RegistryDeleteAndDestructorClearTheSlots) {
    auto* soul = new CSoul(engine::Vec2(100.0f, 100.0f), false);
    gm()->SetSoul(10, soul);
    gm()->SetSoul(11, soul);
    soul->GetSoulSprite()->removeFromParentAndCleanup(true);
    gm()->DelSoul(10);
    EXPECT_EQ(gm()->GetSoulPtr(10), nullptr);
    EXPECT_EQ(gm()->GetSoulPtr(11), nullptr);
    gm()->DelSoul(10);
    EXPECT_EQ(gm()->GetSoulPtr(10), nullptr);
}

}  // namespace
