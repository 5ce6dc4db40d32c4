// The mother with the strike weapons: the queue of tapped NEETs, the chase, the strike and
// weapon 1's neighbour hits, and the level-up rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/ActorMath.h"
#include "actors/CMother.h"
#include "tests/actors/MotherTestSupport.h"

namespace {

using mothertest::kDt;
using mothertest::MotherTest;

class CMotherChaseTest : public MotherTest {
protected:
    int QueueCount() const {
        return static_cast<int>(std::count_if(mother->neetData, mother->neetData + CMother::NEET_DATA_SLOTS,
                                              [](CNeetBase* n) { return n != nullptr; }));
    }
};

TEST_F(CMotherChaseTest, RunsFasterEachFrameThenStrikesOnTheFrameAfterArriving) {
    NewMother(GameManager::TYPE_A, 1);
    // Type 2: life 3; weapon 0 at level 1 takes 2.
    CNeetBase* neet = NeetAt(0, 1, {500.0f, 568.0f});
    Tap(neet);
    Played();
    // The goal is 30 points back towards her on each axis; she is level with the NEET, so the
    // y goes up.
    const engine::Vec2 goal(470.0f, 598.0f);
    float speed = motherSpeed[1];
    engine::Vec2 before = MotherAt();
    int frames = 0;
    while (mother->GetIsApproach() || frames == 0) {
        ASSERT_LT(frames, 100);
        Frames(1);
        ++frames;
        EXPECT_EQ(mother->GetActionMode(), 1);
        EXPECT_NEAR(Distance(before, MotherAt()), speed * kDt, 1e-3f) << "frame " << frames;
        speed = std::min(speed * 1.1f, 800.0f);
        EXPECT_FLOAT_EQ(mother->GetMoveSpeed(), speed);
        if (mother->GetIsApproach()) {
            EXPECT_GE(Distance(goal, MotherAt()), 60.0f);
        }
        before = MotherAt();
    }
    EXPECT_LT(Distance(goal, MotherAt()), 60.0f);
    // The NEET is to her right, so she faces it.
    EXPECT_TRUE(mother->GetMotherSprite()->isFlippedX());
    EXPECT_EQ(neet->GetLife(), 3);
    EXPECT_EQ(Played(), std::vector<std::string>{"SYS_017.mp3"});

    Frames(1);
    EXPECT_EQ(neet->GetLife(), 1);
    EXPECT_EQ(neet->GetNeetState(), CNeetBase::NEET_STATE_NORMAL);
    EXPECT_EQ(Played(), std::vector<std::string>{"SYS_009.mp3"});
    EXPECT_EQ(LiveFlashes(), 1);
    EXPECT_EQ(QueueCount(), 0);
    EXPECT_EQ(mother->GetActionMode(), 0);
    EXPECT_TRUE(mother->GetIsAttackAnim());
    EXPECT_FLOAT_EQ(mother->GetMoveSpeed(), motherSpeed[1]);
    // No step on the strike frame.
    EXPECT_EQ(Distance(before, MotherAt()), 0.0f);
}

TEST_F(CMotherChaseTest, TappedNeetsAreQueuedOnePerFrameAndDefeatsAreCounted) {
    NewMother(GameManager::TYPE_A, 5, {370.0f, 470.0f});
    // Both stand where her goal is her own place, so she arrives on the frame she sets out.
    CNeetBase* a = NeetAt(0, 1, {400.0f, 500.0f});
    CNeetBase* b = NeetAt(1, 1, {400.0f, 500.0f});
    Tap(a);
    Tap(b);
    Frames(1);
    EXPECT_EQ(mother->neetData[0], a);
    EXPECT_EQ(QueueCount(), 1);
    EXPECT_FALSE(a->GetIsAttack());
    EXPECT_TRUE(b->GetIsAttack());
    EXPECT_FALSE(mother->GetIsApproach());
    // Queueing b sets her approaching again: this frame is one more arrival, not the strike.
    Frames(1);
    EXPECT_EQ(mother->neetData[1], b);
    EXPECT_EQ(a->GetLife(), 3);
    Played();
    // The strike defeats a (6 damage on 3 life): a first defeat of its type.
    Frames(1);
    EXPECT_LT(a->GetLife(), 1);
    EXPECT_EQ(store()->getIntegerForKey("defeat2"), 1);
    EXPECT_EQ(gm()->GetExp(), neetParam[1].exp);
    CNotice* notice = mother->GetNeetNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Played(), (std::vector<std::string>{"SYS_009.mp3", "SYS_015.mp3", "SYS_008.mp3"}));
    EXPECT_EQ(mother->GetActionMode(), 1);
    EXPECT_TRUE(mother->GetIsApproach());
    // Arrived at once, then the second strike: the type is known now, so no new notice.
    Frames(2);
    EXPECT_LT(b->GetLife(), 1);
    EXPECT_EQ(store()->getIntegerForKey("defeat2"), 2);
    EXPECT_EQ(gm()->GetExp(), 2 * neetParam[1].exp);
    EXPECT_EQ(mother->GetNeetNotice(), notice);
    EXPECT_EQ(mother->GetActionMode(), 0);
    EXPECT_EQ(QueueCount(), 0);
}

TEST_F(CMotherChaseTest, WeaponOneHitsNeighboursWithinItsRadiusOnTheTargetsSide) {
    struct Case {
        int level;
        // Worked by hand: level × 1.05 + 60.
        float radius;
        bool targetOnRight;
    };
    const Case cases[] = {{1, 61.05f, true}, {1, 61.05f, false}, {5, 65.25f, true}, {5, 65.25f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.targetOnRight ? " right" : " left"));
        delete mother;
        mother = nullptr;
        StartOver();
        SetLevel(1);
        // She stands on her goal: 30 points left of and below a target on her right, or right
        // of and below one on her left.
        const engine::Vec2 at(370.0f, 470.0f);
        NewMother(GameManager::TYPE_B, c.level, at);
        const float side = c.targetOnRight ? 1.0f : -1.0f;
        const engine::Vec2 centre(at.x + side * c.radius, at.y);
        // Type 39 has 24 life: everyone survives, so every hit shows in the life.
        CNeetBase* target = NeetAt(0, 38, {at.x + side * 30.0f, at.y + 30.0f});
        CNeetBase* inside = NeetAt(1, 38, {centre.x, centre.y + c.radius - 0.05f});
        CNeetBase* outside = NeetAt(2, 38, {centre.x, centre.y - c.radius - 0.05f});
        CNeetBase* otherSide = NeetAt(3, 38, {at.x - side * c.radius, at.y});
        Tap(target);
        Frames(1);
        ASSERT_FALSE(mother->GetIsApproach());
        Played();
        Frames(1);
        const int damage = weaponDamage[GameManager::TYPE_B][c.level];
        EXPECT_EQ(target->GetLife(), 24 - damage);
        EXPECT_EQ(inside->GetLife(), 24 - damage);
        EXPECT_EQ(outside->GetLife(), 24);
        EXPECT_EQ(otherSide->GetLife(), 24);
        EXPECT_EQ(Played(), std::vector<std::string>{"SYS_010.mp3"});
        // The flash is the target's alone.
        EXPECT_EQ(LiveFlashes(), 1);
    }
}

TEST_F(CMotherChaseTest, AQueuedNeetDefeatedElsewhereIsDroppedWithoutAStrike) {
    // By a neighbour hit: weapon 1 at level 5 (5 damage) defeats the queued type 2 (3 life).
    NewMother(GameManager::TYPE_B, 5, {370.0f, 470.0f});
    CNeetBase* target = NeetAt(0, 38, {400.0f, 500.0f});
    CNeetBase* neighbour = NeetAt(1, 1, {370.0f + 65.25f, 480.0f});
    Tap(target);
    Tap(neighbour);
    // Queued, arrived; the neighbour queued (one more arrival); the strike.
    Frames(3);
    EXPECT_LT(neighbour->GetLife(), 1);
    EXPECT_FALSE(mother->isThereNeet(neighbour));
    EXPECT_EQ(mother->GetActionMode(), 0);

    // By something else while she runs: at the head of the queue it is dropped unstruck, and
    // that frame she does not move.
    delete mother;
    mother = nullptr;
    StartOver();
    SetLevel(1);
    NewMother(GameManager::TYPE_A, 1);
    CNeetBase* far = NeetAt(0, 1, {100.0f, 300.0f});
    Tap(far);
    Frames(1);
    ASSERT_TRUE(mother->GetIsApproach());
    far->SubLife(true);
    far->SubLife(true);
    ASSERT_LT(far->GetLife(), 1);
    const int lifeNow = far->GetLife();
    const engine::Vec2 before = MotherAt();
    Played();
    Frames(1);
    EXPECT_EQ(far->GetLife(), lifeNow);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(LiveFlashes(), 0);
    EXPECT_FALSE(mother->isThereNeet(far));
    EXPECT_EQ(mother->GetActionMode(), 0);
    EXPECT_EQ(MotherAt(), before);
}

TEST_F(CMotherChaseTest, ADoubleTapClearsTheQueueAndStrikesTwiceInARow) {
    NewMother(GameManager::TYPE_A, 1, {420.0f, 670.0f});
    // Type 7 (6 life, idles by hopping, which the scripted draws never start).
    CNeetBase* a = NeetAt(0, 6, {200.0f, 400.0f});
    CNeetBase* b = NeetAt(1, 6, {450.0f, 700.0f});
    Tap(a);
    Tap(b);
    Tap(b);
    // She queues a; b's own update turns its two taps into a double tap.
    Frames(1);
    a->Update(kDt);
    b->Update(kDt);
    ASSERT_TRUE(b->GetIsDoubleTap());
    EXPECT_EQ(mother->neetData[0], a);

    Frames(1);
    EXPECT_EQ(mother->neetData[0], b);
    EXPECT_EQ(mother->neetData[1], nullptr);
    EXPECT_EQ(a->GetNeetState(), CNeetBase::NEET_STATE_NORMAL);
    EXPECT_FALSE(a->GetIsAttack());
    EXPECT_FALSE(b->GetIsDoubleTap());
    EXPECT_TRUE(b->GetIsAttack());
    // Queued once more (which sets her approaching again), then the first strike; the second
    // entry brings her straight back for the next.
    Frames(1);
    EXPECT_EQ(mother->neetData[1], b);
    EXPECT_EQ(b->GetLife(), 6);
    Frames(1);
    EXPECT_EQ(b->GetLife(), 4);
    EXPECT_TRUE(mother->GetIsApproach());
    Frames(2);
    EXPECT_EQ(b->GetLife(), 2);
    EXPECT_EQ(a->GetLife(), 6);
    EXPECT_FALSE(mother->isThereNeet(b));
    EXPECT_EQ(mother->GetActionMode(), 0);
}

TEST_F(CMotherChaseTest, LevelUpRule) {
    struct Case {
        int level;
        int exp;
        int levelAfter;
        int expAfter;
    };
    const Case cases[] = {
        {3, 17, 4, 2},            // the cost of level 3 is 15
        {1, 5, 2, 0},             // exactly 5 × level
        {1, 4, 1, 4},             // one short
        {98, 490, 99, 0},         // the last level gained
        {99, 100000, 99, 100000}  // and no further
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " exp " + std::to_string(c.exp));
        delete mother;
        mother = nullptr;
        StartOver();
        SetLevel(c.level);
        gm()->AddExp(c.exp);
        NewMother(GameManager::TYPE_A, 1);
        Played();
        Frames(1);
        const bool up = c.levelAfter > c.level;
        EXPECT_EQ(gm()->GetSocialReturnLevel(), c.levelAfter);
        EXPECT_EQ(gm()->GetExp(), c.expAfter);
        EXPECT_EQ(Played(), up ? std::vector<std::string>{"SYS_007.mp3"} : std::vector<std::string>{});
        EXPECT_EQ(mother->GetLevelNotice() != nullptr, up);
        EXPECT_EQ(Confetti(), up ? CMother::CONFETTI_SLOTS : 0);
    }
}

TEST_F(CMotherChaseTest, OneLevelPerFrameAndConfettiOnlyFillsEmptySlots) {
    gm()->AddExp(20);
    NewMother(GameManager::TYPE_A, 1);
    Frames(1);
    EXPECT_EQ(gm()->GetSocialReturnLevel(), 2);
    EXPECT_EQ(gm()->GetExp(), 15);
    CNotice* notice = mother->GetLevelNotice();
    ASSERT_NE(notice, nullptr);
    CEffect* kept = mother->confetti[0];
    CEffect* gone = mother->confetti[7];
    gone->RemoveSprite();
    delete gone;
    ASSERT_EQ(Confetti(), CMother::CONFETTI_SLOTS - 1);
    Frames(1);
    EXPECT_EQ(gm()->GetSocialReturnLevel(), 3);
    EXPECT_EQ(gm()->GetExp(), 5);
    EXPECT_EQ(Confetti(), CMother::CONFETTI_SLOTS);
    EXPECT_EQ(mother->confetti[0], kept);
    EXPECT_NE(mother->confetti[7], nullptr);
    EXPECT_EQ(mother->GetLevelNotice(), notice);
    Frames(1);
    EXPECT_EQ(gm()->GetSocialReturnLevel(), 3);
}

}  // namespace
