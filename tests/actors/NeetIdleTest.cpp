// A NEET's birth, fade-in and frames, and the five idle patterns of an unhurt NEET.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/CNeetBase.h"
#include "engine/core/Sprite.h"
#include "tests/actors/ActorTestSupport.h"

namespace {

using actortest::ActorTest;
using actortest::kDt;
using actortest::ScriptedDraws;

class NeetIdleTest : public ActorTest {
protected:
    // Registered so the fixture deletes it.
    CNeetBase* Keep(CNeetBase* neet) {
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
            if (gm()->GetNeetPtr(i) == nullptr) {
                gm()->SetPtrNeet(i, neet);
                break;
            }
        }
        return neet;
    }
    static void Run(CNeetBase* neet, int frames, float dt = kDt) {
        for (int i = 0; i < frames; ++i) neet->Update(dt);
    }
};

TEST_F(NeetIdleTest, ArrivalDrawsInOrderFadesInAndSpeaks) {
    ScriptedDraws draws;
    // x, y, voice, direction (int x, float y), move time, wander target, spiral sense (10: yes).
    draws.Float(100.0f).Float(400.0f).Int(2).Int(1).Float(-0.5f).Float(2.0f).Float(200.0f).Float(700.0f).Int(
        10);
    Played();
    CNeetBase* neet = Keep(new CNeetBase(MOVE_TYPE_A, 1, WAIT_MOVE_JUMP, false, 0, 0.0f, 0.0f, false));
    EXPECT_EQ(draws.Pending(), 0u);
    const struct {
        bool isInt;
        float a, b;
    } ranges[] = {{false, 50, 590}, {false, 300, 816}, {true, 0, 3},      {true, -1, 1}, {false, -1, 1},
                  {false, 0.5f, 3}, {false, 50, 590},  {false, 300, 816}, {true, 0, 100}};
    ASSERT_EQ(draws.calls.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(draws.calls[i].isInt, ranges[i].isInt) << i;
        EXPECT_EQ(draws.calls[i].a, ranges[i].a) << i;
        EXPECT_EQ(draws.calls[i].b, ranges[i].b) << i;
    }
    engine::Sprite* s = neet->GetNeesSprite();
    EXPECT_EQ(s->getPictureName(), "Cha_neet_02_01.png");
    EXPECT_EQ(s->getPosition(), engine::Vec2(100.0f, 400.0f));
    EXPECT_EQ(s->getGlobalZOrder(), 30.0f);
    EXPECT_EQ(s->getParent(), layer_);
    EXPECT_EQ(s->getOpacity(), 0);
    EXPECT_EQ(Played(), std::vector<std::string>{"SYS_018_NeetVoice02.mp3"});
    EXPECT_EQ(store()->getIntegerForKey("neetNum"), 1);
    EXPECT_EQ(neet->GetLife(), 3);
    EXPECT_EQ(neet->GetSpeed(), 250.0f);
    EXPECT_EQ(neet->GetDirec(), engine::Vec2(1.0f, -0.5f));
    EXPECT_EQ(neet->GetMoveTime(), 2.0f);
    EXPECT_EQ(neet->GetTargetPosition(), engine::Vec2(200.0f, 700.0f));
    EXPECT_TRUE(neet->GetSpiralFlip());
    EXPECT_EQ(neet->GetNeetState(), CNeetBase::NEET_STATE_NORMAL);
    EXPECT_FALSE(neet->GetIsKare());

    // Each frame gains 220 / 60 = 3.67, truncated to whole steps: 3 a frame, full on frame 85.
    const struct {
        int frame;
        int opacity;
    } fade[] = {{1, 3}, {2, 6}, {42, 126}, {84, 252}, {85, 255}, {120, 255}};
    int frame = 0;
    for (const auto& f : fade) {
        Run(neet, f.frame - frame);
        frame = f.frame;
        EXPECT_EQ(s->getOpacity(), f.opacity) << "frame " << frame;
    }
}

TEST_F(NeetIdleTest, LoadedAndSilentNeets) {
    // A saved NEET keeps its life and leaves the count alone; a silent one is opaque at once.
    Played();
    CNeetBase* loaded = Keep(MakeNeet(38, true, 7, 1.5f, 9.0f, true));
    EXPECT_EQ(loaded->GetLife(), 7);
    EXPECT_EQ(loaded->GetRunAwayTime(), 1.5f);
    EXPECT_EQ(loaded->GetKareTime(), 9.0f);
    EXPECT_EQ(store()->getIntegerForKey("neetNum"), 0);
    EXPECT_EQ(loaded->GetNeesSprite()->getOpacity(), 255);
    EXPECT_TRUE(Played().empty());
    loaded->Update(kDt);
    EXPECT_EQ(loaded->GetNeesSprite()->getOpacity(), 255);

    CNeetBase* offline = Keep(MakeNeet(2, false, 0, 0.0f, -30.0f, true));
    EXPECT_EQ(offline->GetLife(), 3);
    EXPECT_EQ(store()->getIntegerForKey("neetNum"), 1);
    EXPECT_TRUE(Played().empty());
    // A withered type from the start.
    EXPECT_TRUE(Keep(MakeNeet(0))->GetIsKare());
}

TEST_F(NeetIdleTest, DirectionComponentsNeverVanish) {
    struct Case {
        const char* what;
        // The draws in the order asked: ints and floats as listed.
        std::vector<std::pair<bool, float>> draws;
        bool hurtB;
        engine::Vec2 direc;
    };
    const Case cases[] = {
        {"as drawn", {{true, 1}, {false, 0.5f}}, false, {1.0f, 0.5f}},
        {"x 0 -> -0.2", {{true, 0}, {false, 0.5f}, {true, 10}}, false, {-0.2f, 0.5f}},
        {"y below 0.1 -> +0.2", {{true, -1}, {false, -0.05f}, {true, 80}}, false, {-1.0f, 0.2f}},
        {"both, x first", {{true, 0}, {false, 0.09f}, {true, 80}, {true, 20}}, false, {0.2f, -0.2f}},
        {"hurt B on x", {{true, 20}, {true, -1}}, true, {-1.0f, 0.0f}},
        {"hurt B on y, 0 -> -0.2", {{true, 60}, {true, 0}, {true, 30}}, true, {0.0f, -0.2f}},
        {"hurt B on y", {{true, 60}, {true, 1}}, true, {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        // Type 3 flees by B; hurt it by loading it with less than its full life.
        CNeetBase* neet = Keep(MakeNeet(2, true, c.hurtB ? 2 : 3));
        ScriptedDraws draws;
        for (const auto& [isInt, v] : c.draws) {
            if (isInt) {
                draws.Int(static_cast<int>(v));
            } else {
                draws.Float(v);
            }
        }
        neet->SetRandomDirec();
        EXPECT_EQ(draws.Pending(), 0u) << c.what;
        EXPECT_EQ(draws.calls.size(), c.draws.size()) << c.what;
        EXPECT_EQ(neet->GetDirec(), c.direc) << c.what;
    }
}

TEST_F(NeetIdleTest, FrameCycleAndTheWitheredType) {
    // 0.25 s frames: animTime 0, 0.25, 0.5, 0.75, 1.0, 1.25 → entries 0, 0, 1, 2, 3, 0.
    CNeetBase* neet = Keep(MakeNeet(1));
    CNeetBase* withered = Keep(MakeNeet(0));
    const char* expected[] = {"Cha_neet_02_01.png", "Cha_neet_02_01.png", "Cha_neet_02_02.png",
                              "Cha_neet_02_03.png", "Cha_neet_02_02.png", "Cha_neet_02_01.png"};
    for (const char* name : expected) {
        neet->Update(0.25f);
        withered->Update(0.25f);
        EXPECT_EQ(neet->GetNeesSprite()->getPictureName(), name);
        EXPECT_EQ(withered->GetNeesSprite()->getPictureName(), "Cha_neet_01_01.png");
    }
}

// Type 2 hops: 150 up, losing 150 × dt each frame; from the frame after the start the height
// after n frames is (150 n - 1.25 n (n + 1)) / 60, at most 73.75 (n = 59, 60), back at 0 for
// n = 119; the hop ends on the next frame whose start finds the picture below the ground line.
TEST_F(NeetIdleTest, JumpRisesAndLandsOnItsGroundLine) {
    ScriptedDraws draws;
    ScriptBirth(draws, 320.0f, 400.0f, 1, 0.5f, 2.0f);
    CNeetBase* neet = Keep(MakeNeet(1));
    draws.Float(0.5f);
    neet->Update(kDt);
    EXPECT_TRUE(neet->GetIsJump());
    EXPECT_EQ(neet->GetNeesSprite()->getPositionY(), 400.0f);
    draws.Clear();
    Run(neet, 60);
    EXPECT_NEAR(neet->GetNeesSprite()->getPositionY(), 473.75f, 0.01f);
    EXPECT_EQ(neet->GetNeesSprite()->getPositionX(), 320.0f);
    Run(neet, 58);
    EXPECT_TRUE(neet->GetIsJump());
    // No chance draws while in the air.
    EXPECT_TRUE(draws.calls.empty());
    Run(neet, 3);
    EXPECT_FALSE(neet->GetIsJump());
    EXPECT_EQ(neet->GetNeesSprite()->getPositionY(), 400.0f);
}

TEST_F(NeetIdleTest, StrollsAtTheirPaceThenPause) {
    struct Case {
        int type;
        // Per frame: direction (1, 0.5) × speed × 0.3 or 0.6 / 60.
        float dx;
        float dy;
    };
    const Case cases[] = {{2, 1.5f, 0.75f}, {3, 2.5f, 1.25f}};
    for (const Case& c : cases) {
        ScriptedDraws draws;
        // A 2.91 s move: frames 1 … 175 start before it ends.
        ScriptBirth(draws, 100.0f, 400.0f, 1, 0.5f, 2.91f);
        CNeetBase* neet = Keep(MakeNeet(c.type));
        engine::Sprite* s = neet->GetNeesSprite();
        Run(neet, 10);
        EXPECT_NEAR(s->getPositionX(), 100.0f + 10.0f * c.dx, 1e-3) << c.type;
        EXPECT_NEAR(s->getPositionY(), 400.0f + 10.0f * c.dy, 1e-3);
        Run(neet, 165);
        const engine::Vec2 end = s->getPosition();
        EXPECT_NEAR(end.x, 100.0f + 175.0f * c.dx, 0.01f) << c.type;
        // The pause: a 1 % draw a frame; the second one here starts a new stroll.
        draws.Float(50.0f).Float(0.5f).Int(-1).Float(-0.5f).Float(1.0f);
        Run(neet, 2);
        EXPECT_EQ(s->getPosition(), end);
        EXPECT_EQ(neet->GetDirec(), engine::Vec2(-1.0f, -0.5f));
        Run(neet, 1);
        EXPECT_NEAR(s->getPositionX(), end.x - c.dx, 1e-3);
        EXPECT_NEAR(s->getPositionY(), end.y - c.dy, 1e-3);
    }
}

// A stroll that leaves the field is clamped to it (the left edge at 0, not 50) and a new move
// drawn.
TEST_F(NeetIdleTest, StrollsStayInTheField) {
    struct Case {
        const char* edge;
        float x;
        float y;
        float dirY;
        int dirX;
        int frames;
        float expectedX;
        float expectedY;
    };
    const Case cases[] = {
        // 51 - 2.5 × 21 < 0.
        {"left", 51.0f, 400.0f, 0.5f, -1, 21, 0.0f, 400.0f + 21 * 1.25f},
        {"right", 589.0f, 400.0f, 0.5f, 1, 1, 590.0f, 401.25f},
        {"top", 320.0f, 815.0f, 0.9f, 1, 1, 322.5f, 816.0f},
        {"bottom", 320.0f, 301.0f, -0.9f, 1, 1, 322.5f, 300.0f},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws;
        ScriptBirth(draws, c.x, c.y, c.dirX, c.dirY, 2.91f);
        CNeetBase* neet = Keep(MakeNeet(3));
        Run(neet, c.frames - 1);
        EXPECT_EQ(draws.calls.size(), 8u) << c.edge;
        Run(neet, 1);
        // The turn drew a new move: the middle of each range, (0.2, 0.2) for 1.75 s.
        EXPECT_GT(draws.calls.size(), 8u) << c.edge;
        EXPECT_NEAR(neet->GetNeesSprite()->getPositionX(), c.expectedX, 1e-3) << c.edge;
        EXPECT_NEAR(neet->GetNeesSprite()->getPositionY(), c.expectedY, 1e-3) << c.edge;
        EXPECT_EQ(neet->GetDirec(), engine::Vec2(0.2f, 0.2f)) << c.edge;
        EXPECT_EQ(neet->GetMoveTime(), 1.75f) << c.edge;
    }
}

// Type 5 shakes: jitters about its birth point on counts 0, 3, …, 18 and stops at 20.
TEST_F(NeetIdleTest, ShakeJittersAboutHome) {
    ScriptedDraws draws;
    ScriptBirth(draws, 320.0f, 400.0f, 1, 0.5f, 2.0f);
    CNeetBase* neet = Keep(MakeNeet(4));
    engine::Sprite* s = neet->GetNeesSprite();
    draws.Float(0.5f).Int(3).Int(-2).Int(1).Int(0).Int(-3).Int(2).Int(-1);
    neet->Update(kDt);
    EXPECT_TRUE(neet->GetIsShake());
    EXPECT_EQ(s->getPosition(), engine::Vec2(323.0f, 400.0f));
    Run(neet, 2);
    EXPECT_EQ(s->getPosition(), engine::Vec2(323.0f, 400.0f));
    Run(neet, 1);
    EXPECT_EQ(s->getPosition(), engine::Vec2(318.0f, 400.0f));
    Run(neet, 16);
    EXPECT_TRUE(neet->GetIsShake());
    EXPECT_EQ(s->getPosition(), engine::Vec2(319.0f, 400.0f));
    neet->Update(kDt);
    EXPECT_FALSE(neet->GetIsShake());
    EXPECT_EQ(neet->GetShakeCount(), 1);
    EXPECT_EQ(draws.CountInts(-3, 3), 7);
    EXPECT_EQ(draws.Pending(), 0u);
}

TEST_F(NeetIdleTest, ShakeStartingLateInItsCountEndsAtOnce) {
    ScriptedDraws draws;
    ScriptBirth(draws, 320.0f, 400.0f, 1, 0.5f, 2.0f);
    CNeetBase* neet = Keep(MakeNeet(4));
    // The count runs while still: 25 after 25 quiet frames.
    Run(neet, 25);
    EXPECT_EQ(neet->GetShakeCount(), 25);
    draws.Float(0.5f);
    neet->Update(kDt);
    EXPECT_FALSE(neet->GetIsShake());
    EXPECT_EQ(neet->GetShakeCount(), 1);
    EXPECT_EQ(draws.CountInts(-3, 3), 0);
    EXPECT_EQ(neet->GetNeesSprite()->getPosition(), engine::Vec2(320.0f, 400.0f));
    // Started again at count 1: no jitter until count 3.
    draws.Float(0.5f).Int(2);
    Run(neet, 2);
    EXPECT_TRUE(neet->GetIsShake());
    EXPECT_EQ(neet->GetNeesSprite()->getPosition(), engine::Vec2(320.0f, 400.0f));
    neet->Update(kDt);
    EXPECT_EQ(neet->GetNeesSprite()->getPosition(), engine::Vec2(322.0f, 400.0f));
}

// Type 6 rocks by 0.5 - sin(4 t) × 7 degrees, t the move timer.
TEST_F(NeetIdleTest, SwingRocksAndEndsOnlyAfterThreeSecondsNearZero) {
    {
        ScriptedDraws draws;
        ScriptBirth(draws, 320.0f, 400.0f, 1, 0.5f, 2.0f);
        CNeetBase* neet = Keep(MakeNeet(5));
        draws.Float(0.5f);
        neet->Update(kDt);
        EXPECT_TRUE(neet->GetIsSwing());
        EXPECT_EQ(neet->GetNeesSprite()->getRotation(), 0.0f);
        neet->Update(kDt);
        EXPECT_NEAR(neet->GetNeesSprite()->getRotation(), 0.033679f, 1e-4);
        neet->Update(kDt);
        EXPECT_NEAR(neet->GetNeesSprite()->getRotation(), -0.430570f, 1e-4);
    }
    struct Case {
        // The timer when the rotation is next computed. sin(4 t) = 1/14 at
        // t = (4π + asin(1/14)) / 4 = 3.1594650 and t = (3π - asin(1/14)) / 4 = 2.3383221.
        float t;
        bool ends;
        float rotation;
    };
    for (const Case c :
         {Case{3.159465f, true, 0.0f}, Case{2.338322f, false, 0.0f}, Case{3.5f, false, -6.434251f}}) {
        ScriptedDraws draws;
        ScriptBirth(draws, 320.0f, 400.0f, 1, 0.5f, 2.0f);
        CNeetBase* neet = Keep(MakeNeet(5));
        draws.Float(0.5f);
        neet->Update(c.t);
        neet->Update(kDt);
        EXPECT_EQ(neet->GetIsSwing(), !c.ends) << c.t;
        if (c.ends) {
            EXPECT_EQ(neet->GetNeesSprite()->getRotation(), 0.0f);
            EXPECT_FLOAT_EQ(neet->GetMoveTimer(), kDt);
        } else {
            EXPECT_NEAR(neet->GetNeesSprite()->getRotation(), c.rotation, 1e-3) << c.t;
        }
    }
}

}  // namespace
