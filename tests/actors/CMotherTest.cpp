/*
 * Checks how the mother keeps her pointers in step with the game manager and with the objects they
 * point to. Her lifetime sets and clears the manager's entry, destroyed NEETs and confetti must
 * vanish from her arrays, and a defeat notice depends on the stored defeat counts.
 */
#include "actors/CMother.h"

#include <gtest/gtest.h>

#include "tests/actors/ActorTestSupport.h"

namespace {

using actortest::ActorTest;

class CMotherTest : public ActorTest {};

TEST_F(CMotherTest, RegistersWhileSheLives) {
    {
        // The inner block ends her life before the last check, so her destructor has run by then.
        CMother mother;
        EXPECT_EQ(gm()->GetMotherData(), &mother);
    }
    EXPECT_EQ(gm()->GetMotherData(), nullptr);
}

TEST_F(CMotherTest, QueueAndConfettiLookupsClearEveryCopy) {
    CMother mother;
    CNeetBase* a = MakeNeet(1);
    CNeetBase* b = MakeNeet(2);
    gm()->SetPtrNeet(0, a);
    gm()->SetPtrNeet(1, b);
    mother.neetData[0] = a;
    // The same NEET sits in two slots, so a removal that stopped at the first match would fail
    // below.
    mother.neetData[49] = a;
    mother.neetData[10] = b;
    EXPECT_TRUE(mother.isThereNeet(a));
    mother.DeleteNeetData(a);
    EXPECT_FALSE(mother.isThereNeet(a));
    EXPECT_EQ(mother.neetData[0], nullptr);
    EXPECT_EQ(mother.neetData[49], nullptr);
    EXPECT_EQ(mother.neetData[10], b);

    // A NEET's destruction takes it out of the queue.
    gm()->GetNeetPtr(1)->RemoveSprite();
    gm()->DelNeet(1);
    EXPECT_EQ(gm()->GetNeetPtr(1), nullptr);
    EXPECT_EQ(mother.neetData[10], nullptr);

    CEffect* piece = new CEffect(CEffect::EFFECT_CONFETTI, engine::Vec2(), 0.0f);
    CEffect* other = new CEffect(CEffect::EFFECT_CONFETTI, engine::Vec2(), 0.0f);
    mother.confetti[0] = piece;
    mother.confetti[50] = other;
    EXPECT_TRUE(mother.isThereConfetti(piece));
    mother.DeleteConfetti(piece);
    EXPECT_FALSE(mother.isThereConfetti(piece));
    EXPECT_EQ(mother.confetti[50], other);
    piece->RemoveSprite();
    other->RemoveSprite();
    delete piece;
    // Still listed in slot 50, so this delete alone must empty it.
    delete other;
    EXPECT_EQ(mother.confetti[50], nullptr);
}

TEST_F(CMotherTest, FirstDefeatNoticeOnlyForANeverDefeatedType) {
    CMother mother;
    gm()->SetPtrNeet(3, MakeNeet(4));
    gm()->SetPtrNeet(4, MakeNeet(5));
    // Keys use the type index plus one: slot 4 holds index 5, hence defeat6.
    store()->setIntegerForKey("defeat6", 2);
    // Empties the sound log, so the later check sees only the notice's sound.
    Played();
    mother.SetNeetNotice(4);
    EXPECT_EQ(mother.GetNeetNotice(), nullptr);
    mother.SetNeetNotice(3);
    CNotice* notice = mother.GetNeetNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Played(), std::vector<std::string>{"SYS_008.mp3"});
    // One at a time.
    mother.SetNeetNotice(3);
    EXPECT_EQ(mother.GetNeetNotice(), notice);
    EXPECT_TRUE(Played().empty());
}

}  // namespace
