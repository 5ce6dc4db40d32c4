// The candy: capped flight and spin, hits on the NEETs it passes with their shared mark, the
// early end at a defeated NEET, and the candy that has no direction.
#include "actors/CCandy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/ActorMath.h"
#include "tests/actors/MotherTestSupport.h"

namespace {

using mothertest::kDt;
using mothertest::MotherTest;

class CCandyTest : public MotherTest {
protected:
    static engine::Vec2 At(const CCandy& c) { return c.GetCandySprite()->getPosition(); }
};

TEST_F(CCandyTest, FlightAndSpinPerFrameAreCapped) {
    struct Case {
        float dt;
        bool isLeft;
        // 1050 points per second over at most 0.015 s.
        float step;
    };
    const Case cases[] = {
        {kDt, false, 15.75f}, {kDt, true, 15.75f}, {0.01f, false, 10.5f}, {0.1f, true, 15.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt));
        CCandy candy({320.0f, 300.0f}, {320.0f + 300.0f, 300.0f + 400.0f}, c.isLeft);
        candy.Update(c.dt);
        // The spin uses the time before this frame.
        EXPECT_EQ(candy.GetCandySprite()->getRotation(), 0.0f);
        EXPECT_NEAR(At(candy).x, 320.0f + 0.6f * c.step, 1e-4f);
        EXPECT_NEAR(At(candy).y, 300.0f + 0.8f * c.step, 1e-4f);
        candy.Update(c.dt);
        EXPECT_FLOAT_EQ(candy.GetCandySprite()->getRotation(), (c.isLeft ? -195.0f : 195.0f) * c.dt);
        EXPECT_NEAR(Distance(At(candy), {320.0f, 300.0f}), 2.0f * c.step, 1e-3f);
    }
}

TEST_F(CCandyTest, DoneOnTheFrameItLeavesTheScreenOnAnySide) {
    const engine::Vec2 from(320.0f, 568.0f);
    for (const engine::Vec2 to : {engine::Vec2(-10.0f, 568.0f), engine::Vec2(700.0f, 568.0f),
                                  engine::Vec2(320.0f, -10.0f), engine::Vec2(320.0f, 1200.0f)}) {
        CCandy candy(from, to, to.x < from.x);
        int frames = 0;
        while (!candy.GetIsCanDelete() && frames < 200) {
            const engine::Vec2 p = At(candy);
            EXPECT_TRUE(p.x >= 0.0f && p.x <= 640.0f && p.y >= 0.0f && p.y <= 1136.0f);
            candy.Update(kDt);
            ++frames;
        }
        const engine::Vec2 p = At(candy);
        EXPECT_TRUE(p.x < 0.0f || p.x > 640.0f || p.y < 0.0f || p.y > 1136.0f) << to.x << ", " << to.y;
    }
}

TEST_F(CCandyTest, HitsEveryNeetItPassesOnceWhileMarked) {
    NewMother(GameManager::TYPE_C, 1);
    // Type 39: 24 life; the candy at level 1 takes 1.
    CNeetBase* first = NeetAt(0, 38, {200.0f, 500.0f});
    CNeetBase* second = NeetAt(1, 38, {300.0f, 500.0f});
    CNeetBase* aside = NeetAt(2, 38, {250.0f, 545.0f});
    Played();
    {
        CCandy candy({100.0f, 500.0f}, {600.0f, 500.0f}, false);
        for (int i = 0; i < 12; ++i) candy.Update(kDt);
        // Over 189 points: past both, and still within 50 of the second.
        EXPECT_EQ(first->GetLife(), 23);
        EXPECT_EQ(second->GetLife(), 23);
        EXPECT_EQ(aside->GetLife(), 24);
        EXPECT_FALSE(first->GetIsHitCandy());
        EXPECT_TRUE(second->GetIsHitCandy());
        EXPECT_EQ(Played(), (std::vector<std::string>{"SYS_011.mp3", "SYS_020.mp3", "SYS_020.mp3"}));
        EXPECT_EQ(LiveFlashes(), 2);
        while (!candy.GetIsCanDelete()) candy.Update(kDt);
        EXPECT_EQ(second->GetLife(), 23);
    }
    // The marks are shared: a candy far from a marked NEET clears its mark at once.
    second->SetIsHitCandy(true);
    CCandy far({320.0f, 900.0f}, {320.0f, 1100.0f}, false);
    far.Update(kDt);
    EXPECT_FALSE(second->GetIsHitCandy());
}

TEST_F(CCandyTest, ADefeatIsCountedOnceWithItsNotice) {
    NewMother(GameManager::TYPE_C, 5);
    // Type 2: 3 life; the candy at level 5 takes 4.
    CNeetBase* neet = NeetAt(0, 1, {200.0f, 500.0f});
    CCandy candy({100.0f, 500.0f}, {600.0f, 500.0f}, false);
    while (!candy.GetIsCanDelete()) candy.Update(kDt);
    EXPECT_EQ(neet->GetLife(), -1);
    EXPECT_EQ(store()->getIntegerForKey("defeat2"), 1);
    EXPECT_EQ(gm()->GetExp(), neetParam[1].exp);
    EXPECT_NE(mother->GetNeetNotice(), nullptr);
}

TEST_F(CCandyTest, ADefeatedUnmarkedNeetEndsTheUpdateEarly) {
    NewMother(GameManager::TYPE_C, 5);
    CNeetBase* dead = NeetAt(0, 1, {640.0f, 500.0f});
    dead->SubLife(true);
    ASSERT_LT(dead->GetLife(), 1);
    CNeetBase* live = NeetAt(1, 38, {650.0f, 500.0f});
    CCandy candy({630.0f, 500.0f}, {700.0f, 500.0f}, false);
    // At 645.75, 661.5 and 677.25 the candy is within 40 of the defeated NEET: it neither hits
    // the next one nor notices it has left the screen. At 693 it is done.
    for (int i = 0; i < 3; ++i) {
        candy.Update(kDt);
        EXPECT_FALSE(candy.GetIsCanDelete()) << "frame " << i + 1;
    }
    candy.Update(kDt);
    EXPECT_TRUE(candy.GetIsCanDelete());
    EXPECT_EQ(live->GetLife(), 24);
    EXPECT_FALSE(dead->GetIsHitCandy());
}

TEST_F(CCandyTest, ACandyWithoutADirectionIsDoneAtOnceAndHitsNothing) {
    NewMother(GameManager::TYPE_C, 1);
    CNeetBase* neet = NeetAt(0, 38, {320.0f, 300.0f});
    CCandy candy({320.0f, 300.0f}, {320.0f, 300.0f}, true);
    EXPECT_TRUE(candy.GetIsCanDelete());
    candy.Update(kDt);
    EXPECT_EQ(At(candy), engine::Vec2(320.0f, 300.0f));
    EXPECT_EQ(neet->GetLife(), 24);
    EXPECT_EQ(LiveFlashes(), 0);
}

}  // namespace
