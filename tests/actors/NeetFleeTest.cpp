// The five fleeing patterns of a hurt NEET, and the run-away fade that ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actors/CNeetBase.h"
#include "engine/core/Sprite.h"
#include "state/CNeetManager.h"
#include "tests/actors/ActorTestSupport.h"

namespace {

using actortest::ActorTest;
using actortest::kDt;
using actortest::ScriptedDraws;

class NeetFleeTest : public ActorTest {
protected:
    // A NEET one point short of its full life, in registry slot 0.
    CNeetBase* Hurt(int type, float runAwayTime = 0.0f) {
        CNeetBase* neet = MakeNeet(type, true, neetParam[type].life - 1, runAwayTime);
        gm()->SetPtrNeet(0, neet);
        return neet;
    }
    static void Run(CNeetBase* neet, int frames) {
        for (int i = 0; i < frames; ++i) neet->Update(kDt);
    }
    static engine::Vec2 At(CNeetBase* neet) { return neet->GetNeesSprite()->getPosition(); }
};

// Type 2, speed 250: straight runs of direction × 250 / 60 a frame.
TEST_F(NeetFleeTest, PatternARunsStraightAndDecidesWhenTheMoveIsOver) {
    ScriptedDraws draws;
    // A 0.51 s move: frames 1 … 31 start before it ends.
    ScriptBirth(draws, 200.0f, 400.0f, 1, 0.5f, 0.51f);
    CNeetBase* neet = Hurt(1);
    neet->Update(kDt);
    EXPECT_NEAR(At(neet).x, 200.0f + 250.0f / 60.0f, 1e-4);
    EXPECT_NEAR(At(neet).y, 400.0f + 125.0f / 60.0f, 1e-4);
    EXPECT_FLOAT_EQ(neet->GetRunAwayTime(), kDt);
    // The sweat mark follows the picture's place at the frame's start.
    ASSERT_NE(neet->GetSweatEffect(), nullptr);
    EXPECT_EQ(neet->GetSweatEffect()->GetEffectSprite()->getPosition(), engine::Vec2(180.0f, 420.0f));
    EXPECT_EQ(neet->GetSweatEffect()->GetEffectSprite()->getOpacity(), 255);
    Run(neet, 30);
    const engine::Vec2 end = At(neet);
    EXPECT_NEAR(end.x, 200.0f + 31.0f * 250.0f / 60.0f, 1e-3);
    // Over: the 50 % float draw fails once (60), then succeeds (20) with a half-length move.
    draws.Float(60.0f).Float(20.0f).Int(-1).Float(-0.5f).Float(1.0f);
    Run(neet, 2);
    EXPECT_EQ(At(neet), end);
    EXPECT_EQ(neet->GetDirec(), engine::Vec2(-1.0f, -0.5f));
    EXPECT_EQ(neet->GetMoveTime(), 0.5f);
    neet->Update(kDt);
    EXPECT_NEAR(At(neet).x, end.x - 250.0f / 60.0f, 1e-3);
    EXPECT_NEAR(At(neet).y, end.y - 125.0f / 60.0f, 1e-3);
}

TEST_F(NeetFleeTest, PatternARestartsAtTheFieldEdge) {
    ScriptedDraws draws;
    ScriptBirth(draws, 580.0f, 400.0f, 1, 0.5f, 2.0f);
    CNeetBase* neet = Hurt(1);
    Run(neet, 2);
    EXPECT_NEAR(At(neet).x, 580.0f + 2.0f * 250.0f / 60.0f, 1e-3);
    // 592.5 is out: clamped to 590 and a new move, halved (1.75 / 2).
    neet->Update(kDt);
    EXPECT_EQ(At(neet).x, 590.0f);
    EXPECT_EQ(neet->GetDirec(), engine::Vec2(0.2f, 0.2f));
    EXPECT_EQ(neet->GetMoveTime(), 0.875f);
}

// Type 3, speed 300: along one axis, turning at 80 % and 90 % of the move (a 0.95 s move: the
// frames starting at 46/60 and 52/60 s).
TEST_F(NeetFleeTest, PatternBRunsAlongAxesAndTurnsTwice) {
    ScriptedDraws draws;
    // x, y; a hurt B draws its direction by axis: x (10 < 50), +1; move 0.95 s; target; spiral.
    draws.Float(100.0f).Float(400.0f).Int(10).Int(1).Float(0.95f).Float(320.0f).Float(558.0f).Int(99);
    CNeetBase* neet = Hurt(2);
    EXPECT_EQ(neet->GetDirec(), engine::Vec2(1.0f, 0.0f));
    Run(neet, 46);
    EXPECT_EQ(neet->GetTurnCount(), 0);
    draws.Int(70).Int(-1);
    neet->Update(kDt);
    EXPECT_EQ(neet->GetTurnCount(), 1);
    EXPECT_EQ(neet->GetDirec(), engine::Vec2(0.0f, -1.0f));
    EXPECT_NEAR(At(neet).x, 335.0f, 1e-3);
    EXPECT_NEAR(At(neet).y, 400.0f, 1e-3);
    Run(neet, 5);
    EXPECT_EQ(neet->GetTurnCount(), 1);
    // Second turn: x axis, 0 widened to -0.2 (10 < 50).
    draws.Int(10).Int(0).Int(10);
    neet->Update(kDt);
    EXPECT_EQ(neet->GetTurnCount(), 2);
    EXPECT_EQ(neet->GetDirec(), engine::Vec2(-0.2f, 0.0f));
    EXPECT_NEAR(At(neet).y, 370.0f, 1e-3);
    neet->Update(kDt);
    EXPECT_NEAR(At(neet).x, 334.0f, 1e-3);
    EXPECT_NEAR(At(neet).y, 370.0f, 1e-3);
    EXPECT_EQ(draws.Pending(), 0u);
}

// Type 4, speed 250: heads for its target, pushed round by (sin t, cos t) × 500.
TEST_F(NeetFleeTest, PatternCCirclesItsTarget) {
    ScriptedDraws draws;
    ScriptBirth(draws, 320.0f, 558.0f, 1, 0.5f, 2.0f, 320.0f, 558.0f);
    CNeetBase* neet = Hurt(3);
    // Frame 1: on the target, the push alone (0, 500) sets the way; near the target a new one.
    draws.Float(100.0f).Float(700.0f);
    neet->Update(kDt);
    EXPECT_NEAR(At(neet).x, 320.0f, 1e-4);
    EXPECT_NEAR(At(neet).y, 558.0f + 250.0f / 60.0f, 1e-4);
    EXPECT_EQ(neet->GetTargetPosition(), engine::Vec2(100.0f, 700.0f));
    // Frame 2: normalise((100, 700) - (320, 562.17) + 500 (sin dt, cos dt)) × 250 / 60.
    neet->Update(kDt);
    EXPECT_NEAR(At(neet).x, 318.68752f, 1e-3);
    EXPECT_NEAR(At(neet).y, 566.12122f, 1e-3);
    EXPECT_EQ(neet->GetTargetPosition(), engine::Vec2(100.0f, 700.0f));
}

TEST_F(NeetFleeTest, PatternCWithNowhereToGoStandsStill) {
    ScriptedDraws draws;
    // Target 500 below: the push (0, 500) cancels the pull exactly on the first frame.
    ScriptBirth(draws, 320.0f, 815.0f, 1, 0.5f, 2.0f, 320.0f, 315.0f);
    CNeetBase* neet = Hurt(3);
    neet->Update(kDt);
    EXPECT_EQ(At(neet), engine::Vec2(320.0f, 815.0f));
    EXPECT_EQ(neet->GetTargetPosition(), engine::Vec2(320.0f, 315.0f));
    neet->Update(kDt);
    EXPECT_FALSE(std::isnan(At(neet).x));
    EXPECT_FALSE(std::isnan(At(neet).y));
}

// Type 5, speed 300: (direction × 300 + (s, s)) / 60 with s = direction.x × cos(10 t) × 500.
TEST_F(NeetFleeTest, PatternDZigzags) {
    struct Case {
        float x;
        float y;
        int dirX;
        engine::Vec2 first;
        engine::Vec2 second;
    };
    const Case cases[] = {
        {200.0f, 400.0f, 1, {213.33333f, 410.83333f}, {226.55119f, 421.55119f}},
        {400.0f, 600.0f, -1, {386.66667f, 594.16667f}, {373.44881f, 588.44881f}},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws;
        ScriptBirth(draws, c.x, c.y, c.dirX, 0.5f, 2.0f);
        CNeetBase* neet = Hurt(4);
        neet->Update(kDt);
        EXPECT_NEAR(At(neet).x, c.first.x, 1e-3) << c.dirX;
        EXPECT_NEAR(At(neet).y, c.first.y, 1e-3) << c.dirX;
        neet->Update(kDt);
        EXPECT_NEAR(At(neet).x, c.second.x, 1e-3) << c.dirX;
        EXPECT_NEAR(At(neet).y, c.second.y, 1e-3) << c.dirX;
        gm()->DelNeet(0);
    }
}

// Type 6, speed 250: a spiral whose radius speed grows by 250 × dt a frame; frame 2 turns at
// a = 10/60 with R = 250/60.
TEST_F(NeetFleeTest, PatternESpiralsOutward) {
    struct Case {
        int spiralDraw;
        engine::Vec2 step;
    };
    for (const Case c : {Case{99, {0.0684822f, 0.0115206f}}, Case{10, {0.0115206f, 0.0684822f}}}) {
        ScriptedDraws draws;
        ScriptBirth(draws, 320.0f, 558.0f, 1, 0.5f, 0.51f, 320.0f, 558.0f, c.spiralDraw);
        CNeetBase* neet = Hurt(5);
        EXPECT_EQ(neet->GetSpiralFlip(), c.spiralDraw < 50);
        neet->Update(kDt);
        EXPECT_EQ(At(neet), engine::Vec2(320.0f, 558.0f));
        EXPECT_NEAR(neet->GetSpiralRadius(), 250.0f / 60.0f, 1e-4);
        neet->Update(kDt);
        EXPECT_NEAR(At(neet).x, 320.0f + c.step.x, 1e-4);
        EXPECT_NEAR(At(neet).y, 558.0f + c.step.y, 1e-4);
        EXPECT_NEAR(neet->GetSpiralRadius(), 500.0f / 60.0f, 1e-4);
        // The move ends on frame 32: the radius starts over.
        Run(neet, 29);
        EXPECT_GT(neet->GetSpiralRadius(), 100.0f);
        neet->Update(kDt);
        EXPECT_EQ(neet->GetSpiralRadius(), 0.0f);
        gm()->DelNeet(0);
    }
}

TEST_F(NeetFleeTest, PatternEAtTheFieldEdgeWidensAtOnce) {
    ScriptedDraws draws;
    ScriptBirth(draws, 589.95f, 558.0f, 1, 0.5f, 2.0f);
    CNeetBase* neet = Hurt(5);
    Run(neet, 2);
    EXPECT_EQ(At(neet).x, 590.0f);
    EXPECT_EQ(neet->GetSpiralRadius(), 500.0f);
}

// Escaping from its first frame: opacity falls by 220 / 60 a frame, truncated (255, 251, 247,
// ...): below 200 on frame 14, at or below 0 on frame 64, then the manager removes it.
TEST_F(NeetFleeTest, RunAwayFadesOutAndIsRemovedWithoutSouls) {
    store()->setIntegerForKey("neetNum", 1);
    const size_t children = layer_->getChildren().size();
    ScriptedDraws draws;
    ScriptBirth(draws, 200.0f, 400.0f, 1, 0.5f, 2.0f);
    CNeetBase* neet = Hurt(1, 8.0f);
    CNeetManager manager;
    Played();
    auto count = [](const std::vector<std::string>& v, const char* name) {
        return std::count(v.begin(), v.end(), std::string(name));
    };
    std::vector<std::string> played;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) manager.Update(kDt);
        const auto p = Played();
        played.insert(played.end(), p.begin(), p.end());
    };
    run(1);
    EXPECT_EQ(neet->GetNeesSprite()->getOpacity(), 251);
    ASSERT_NE(neet->GetPassingEffect(), nullptr);
    run(1);
    EXPECT_EQ(neet->GetNeesSprite()->getOpacity(), 247);
    run(11);
    EXPECT_EQ(count(played, "SYS_016.mp3"), 0);
    run(1);
    EXPECT_EQ(count(played, "SYS_016.mp3"), 1);
    // The dust cloud goes after 0.57 s (frame 36) and is not made again.
    run(21);
    EXPECT_NE(neet->GetPassingEffect(), nullptr);
    run(1);
    EXPECT_EQ(neet->GetPassingEffect(), nullptr);
    run(27);
    ASSERT_EQ(gm()->GetNeetPtr(0), neet);
    EXPECT_EQ(neet->GetNeesSprite()->getOpacity(), 3);
    EXPECT_EQ(neet->GetPassingEffect(), nullptr);
    run(1);
    EXPECT_EQ(gm()->GetNeetPtr(0), nullptr);
    EXPECT_EQ(count(played, "SYS_016.mp3"), 1);
    EXPECT_EQ(store()->getIntegerForKey("neetNum"), 0);
    EXPECT_EQ(LiveSouls(), 0);
    EXPECT_EQ(layer_->getChildren().size(), children);
}

}  // namespace
