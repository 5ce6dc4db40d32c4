// Hits, defeat, souls, withering and touches of a NEET.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "actors/CNeetBase.h"
#include "engine/core/Sprite.h"
#include "state/CNeetManager.h"
#include "tests/actors/ActorTestSupport.h"

namespace {

using actortest::ActorTest;
using actortest::kDt;
using actortest::ScriptedDraws;

// Checks what a NEET does when it is hit, worn out or touched, reading the results from the
// fixture's shared state: the game manager's slots and totals, the stored counters and the log of
// played sounds. Most tests equip a weapon, place a NEET in a slot, call SubLife and then step
// frames. The step matters: SubLife lowers life and picks sounds, but the defeat state and the
// souls only come with the next Update. Tests that need a NEET to vanish step it through
// CNeetManager, which empties its slot, so the local pointer must not be used after that.
class NeetLifeTest : public ActorTest {
protected:
    // Takes a fixed slot so that a test can look the NEET up by number later. Loops that reuse
    // slot 0 call StartOver or DelNeet between cases.
    CNeetBase* InSlot(int slot, CNeetBase* neet) {
        gm()->SetPtrNeet(slot, neet);
        return neet;
    }
    // Steps the NEET directly, without the manager, so nothing here takes it out of its slot. Zero
    // frames is a valid no-op, which the double tap test relies on.
    static void Run(CNeetBase* neet, int frames, float dt = kDt) {
        for (int i = 0; i < frames; ++i) neet->Update(dt);
    }
};

// Each row loads a NEET with a given life, hits it once and compares life, sounds and the
// cleaner's own bookkeeping. Rows starting at 24 count as unhurt, and those below it as already
// hurt.
TEST_F(NeetLifeTest, DamageByWeaponAndLevelWithItsSounds) {
    struct Case {
        GameManager::WEAPON_TYPE weapon;
        int level;
        // Type 39 has 24 life.
        int lifeBefore;
        // Not clamped at zero: the basin at level 1 takes 3, so a life of 2 becomes -1.
        int lifeAfter;
        std::vector<std::string> sounds;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> hurt{"SYS_014.mp3"};
    const std::vector<std::string> down{"SYS_015.mp3"};
    // For TYPE_A the damage is level + 1: level 1 takes 24 to 22, level 5 takes 22 to 16. For
    // TYPE_B it is the level itself. A killing blow plays the defeat sound alone, except that the
    // cleaner on a hurt NEET plays the hurt sound first.
    const Case cases[] = {
        // The first hit on an unhurt NEET is the caller's sound.
        {GameManager::TYPE_A, 1, 24, 22, none},
        {GameManager::TYPE_B, 1, 24, 23, none},
        {GameManager::TYPE_A, 5, 22, 16, hurt},
        {GameManager::TYPE_A, 3, 5, 1, hurt},
        {GameManager::TYPE_B, 3, 22, 19, hurt},
        // Candy and basin make their own sounds.
        {GameManager::TYPE_C, 5, 22, 18, none},
        {GameManager::TYPE_D, 5, 22, 13, none},
        {GameManager::TYPE_A, 1, 2, 0, down},
        {GameManager::TYPE_D, 1, 2, -1, down},
        {GameManager::TYPE_C, 2, 1, 0, down},
        // The cleaner takes all that is left, whatever its damage.
        {GameManager::TYPE_E, 5, 24, 0, down},
        {GameManager::TYPE_E, 5, 22, 0, {"SYS_014.mp3", "SYS_015.mp3"}},
    };
    for (const Case& c : cases) {
        StartOver();
        Equip(c.weapon, c.level);
        CNeetBase* neet = InSlot(0, MakeNeet(38, true, c.lifeBefore));
        // Discards the sounds logged during setup, so that the next call returns only those of the
        // hit.
        Played();
        neet->SubLife(true);
        EXPECT_EQ(neet->GetLife(), c.lifeAfter) << "weapon " << c.weapon << " level " << c.level;
        EXPECT_EQ(Played(), c.sounds) << "weapon " << c.weapon << " level " << c.level;
        EXPECT_EQ(neet->GetIsCleaned(), c.weapon == GameManager::TYPE_E);
        // Only the cleaner counts its own defeat.
        EXPECT_EQ(store()->getIntegerForKey("defeat39"), c.weapon == GameManager::TYPE_E ? 1 : 0);
        // Zeroed so that both cleaner rows can expect exactly 1, not 1 and then 2.
        store()->setIntegerForKey("defeat39", 0);
    }
}

// Follows one running count through four hits: 2 drops to 0 on a new type, rises to 1 on a known
// one, stays at 1 for a survivor and reaches 2 with the cleaner. The steps build on each other, so
// their order must stay.
TEST_F(NeetLifeTest, DefeatsOfNewAndKnownTypesMoveTheNoNewCount) {
    Equip(GameManager::TYPE_A, 1);
    // Two steps up first, so that the drop to 0 shows a reset and not just an untouched or
    // decremented count.
    gm()->AddNoNewNeetCount();
    gm()->AddNoNewNeetCount();
    InSlot(0, MakeNeet(1, true, 1))->SubLife(true);
    EXPECT_EQ(gm()->GetNoNewNeetCount(), 0);
    // The defeat above was not stored by SubLife, as only the cleaner does that, so the type has
    // to be made known by hand.
    store()->setIntegerForKey("defeat2", 3);
    InSlot(1, MakeNeet(1, true, 1))->SubLife(true);
    EXPECT_EQ(gm()->GetNoNewNeetCount(), 1);
    // A survivor moves nothing.
    InSlot(2, MakeNeet(38))->SubLife(true);
    EXPECT_EQ(gm()->GetNoNewNeetCount(), 1);
    // The cleaner counts the defeat before looking: never new.
    Equip(GameManager::TYPE_E, 5);
    InSlot(3, MakeNeet(2))->SubLife(true);
    EXPECT_EQ(store()->getIntegerForKey("defeat3"), 1);
    EXPECT_EQ(gm()->GetNoNewNeetCount(), 2);
}

// price / 5 souls, worth 5 each, or 1 each from the withered type.
TEST_F(NeetLifeTest, DefeatLeavesPriceOverFiveSouls) {
    struct Case {
        int type;
        int souls;
        int value;
    };
    // The type is zero-based here, one less than in the comments and messages. Type 16, index 15,
    // is worth 50: 50 / 5 = 10 souls of 5 each.
    const Case cases[] = {{0, 1, 1}, {1, 2, 5}, {15, 10, 5}, {31, 100, 5}};
    for (const Case& c : cases) {
        StartOver();
        Equip(GameManager::TYPE_D, 5);
        CNeetBase* neet = InSlot(0, MakeNeet(c.type, true, 1));
        neet->SubLife(true);
        // The hit alone makes no souls; they appear in the Update that turns the state to defeat.
        EXPECT_EQ(LiveSouls(), 0);
        neet->Update(kDt);
        EXPECT_EQ(neet->GetNeetState(), CNeetBase::NEET_STATE_DEFEAT);
        EXPECT_EQ(LiveSouls(), c.souls) << "type " << c.type + 1;
        // The whole value is pending as soon as the souls exist, before any of them arrives.
        EXPECT_EQ(gm()->GetWaitSoul(), c.souls * c.value) << "type " << c.type + 1;
        for (int i = 0; i < c.souls; ++i) {
            ASSERT_NE(gm()->GetSoulPtr(i), nullptr);
            EXPECT_EQ(gm()->GetSoulPtr(i)->GetIsSoulKare(), c.type == 0);
        }
        // Defeat is final: no second batch.
        neet->Update(kDt);
        EXPECT_EQ(LiveSouls(), c.souls);
    }
}

TEST_F(NeetLifeTest, SoulsOfADefeatArePaidOnceAllArrive) {
    // An amount that belongs to none of this NEET's souls. It must still be pending at the end,
    // which shows that the payment takes off only its own 50 and does not clear the total.
    gm()->AddWaitSoul(7);
    Equip(GameManager::TYPE_D, 5);
    // Type 16 is worth 50.
    CNeetBase* neet = InSlot(0, MakeNeet(15, true, 1));
    neet->SubLife(true);
    neet->Update(kDt);
    EXPECT_EQ(gm()->GetWaitSoul(), 57);
    Played();
    int frames = 0;
    // The frame cap keeps a soul that never arrives from hanging the test; the check after the
    // loop then fails instead.
    while (LiveSouls() > 0 && frames < 600) {
        layer_->UpdateSoul(kDt);
        ++frames;
    }
    EXPECT_EQ(LiveSouls(), 0);
    EXPECT_EQ(gm()->GetMoney(), 50);
    EXPECT_EQ(gm()->GetWaitSoul(), 7);
    const auto played = Played();
    // One sound for each of the ten souls, although the money is a single sum.
    EXPECT_EQ(std::count(played.begin(), played.end(), std::string("SYS_006.mp3")), 10);
}

// Every free slot takes a soul; only when no slot is free are the rest not made.
TEST_F(NeetLifeTest, SoulRegistryFullHouseRule) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> taken;  // occupied ranges [first, last]
        int count;
        std::vector<std::pair<int, int>> made;
    };
    // Slots run from 0 to 255. With 200 taken, a request for 100 yields only the 56 that fit; with
    // gaps, 15 souls fill 10 to 19 and then 30 to 34, lowest free slot first.
    const Case cases[] = {
        {"empty", {}, 100, {{0, 99}}},
        {"over half full", {{0, 199}}, 100, {{200, 255}}},
        {"busy: fills every free slot", {{0, 99}}, 120, {{100, 219}}},
        {"full", {{0, 255}}, 5, {}},
        {"gaps", {{0, 9}, {20, 29}}, 15, {{10, 19}, {30, 34}}},
    };
    for (const Case& c : cases) {
        StartOver();
        // Remembers the souls placed beforehand by pointer, so the new ones can be told apart even
        // where they fill gaps between old ones.
        std::set<CSoul*> before;
        for (const auto& [first, last] : c.taken) {
            for (int i = first; i <= last; ++i) {
                gm()->SetSoul(i, new CSoul(engine::Vec2(300.0f, 400.0f), false));
                before.insert(gm()->GetSoulPtr(i));
            }
        }
        const int pending = gm()->GetWaitSoul();
        CNeetBase* neet = InSlot(0, MakeNeet(31));
        neet->CreateSoul(c.count);
        std::set<int> made;
        for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) {
            CSoul* s = gm()->GetSoulPtr(i);
            if (s != nullptr && before.count(s) == 0) made.insert(i);
        }
        std::set<int> expected;
        for (const auto& [first, last] : c.made)
            for (int i = first; i <= last; ++i) expected.insert(i);
        EXPECT_EQ(made, expected) << c.what;
        // Only souls actually made add to the pending sum: 56 made out of 100 asked add 280, not
        // 500.
        EXPECT_EQ(gm()->GetWaitSoul(), pending + 5 * static_cast<int>(expected.size())) << c.what;
    }
}

// Type 4 withers after 1 h of kare time: the limit must be passed, checked before the frame
// adds its own time.
TEST_F(NeetLifeTest, WitheringAfterTheKareLimit) {
    struct Case {
        const char* what;
        float kareAtBirth;
        int addedSeconds;
        bool foodOut;
        bool withers;
    };
    // With 3600 s at birth the first frame sees exactly the limit, which is not past it, and then
    // adds 1/60 s; the second frame sees 3600.017 and withers. From 3599 two frames are not
    // enough.
    const Case cases[] = {
        {"kare time at birth", 3600.0f, 0, false, true},
        {"time added after the background", 0.0f, 3600, false, true},
        {"just below", 3599.0f, 0, false, false},
        {"food out: the clock stops", 3600.0f, 0, true, false},
    };
    for (const Case& c : cases) {
        StartOver();
        // True is the setting under which kare time stands still.
        gm()->SetCanCreateNeet(c.foodOut);
        CNeetBase* neet = InSlot(0, MakeNeet(3, true, 0, 0.0f, c.kareAtBirth));
        neet->AddKareTime(c.addedSeconds);
        neet->Update(kDt);
        // Still the old type after one frame, which pins the check before the addition.
        EXPECT_EQ(neet->GetNeetType(), 3) << c.what;
        neet->Update(kDt);
        EXPECT_EQ(neet->GetIsKare(), c.withers) << c.what;
        EXPECT_EQ(neet->GetNeetType(), c.withers ? 0 : 3) << c.what;
        if (c.foodOut) {
            // Exact equality on purpose: not even one frame's time may be added.
            EXPECT_EQ(neet->GetKareTime(), 3600.0f);
        }
        // Withering replaces more than the type number: life, picture and both movement kinds
        // become those of the plain type.
        if (c.withers) {
            EXPECT_EQ(neet->GetLife(), 1);
            EXPECT_EQ(neet->GetNeesSprite()->getPictureName(), "Cha_neet_01_01.png");
            EXPECT_EQ(neet->GetMoveType(), MOVE_TYPE_C);
            EXPECT_EQ(neet->GetWaitMoveType(), WAIT_MOVE_WALK);
        }
    }
}

TEST_F(NeetLifeTest, AWitheredNeetStandsStillAndDropsOneSoulWorthOne) {
    // Hurt first: withering gives it the plain type's full life, so the mark hides.
    CNeetBase* neet = InSlot(0, MakeNeet(3, true, 1, 0.0f, 3600.0f));
    // One frame to pass the limit and one to wither.
    Run(neet, 2);
    ASSERT_TRUE(neet->GetIsKare());
    ASSERT_NE(neet->GetSweatEffect(), nullptr);
    neet->Update(kDt);
    // The mark object stays and is only made transparent, one frame after the withering.
    EXPECT_EQ(neet->GetSweatEffect()->GetEffectSprite()->getOpacity(), 0);
    const engine::Vec2 at = neet->GetNeesSprite()->getPosition();
    {
        ScriptedDraws draws;
        Run(neet, 30);
        // No random draw in 30 frames means that no new move was even considered, which an
        // unchanged position alone would not show.
        EXPECT_TRUE(draws.calls.empty());
    }
    EXPECT_EQ(neet->GetNeesSprite()->getPosition(), at);

    Equip(GameManager::TYPE_A, 1);
    neet->SubLife(true);
    neet->Update(kDt);
    EXPECT_EQ(neet->GetNeetState(), CNeetBase::NEET_STATE_DEFEAT);
    EXPECT_EQ(LiveSouls(), 1);
    EXPECT_TRUE(gm()->GetSoulPtr(0)->GetIsSoulKare());
    EXPECT_EQ(gm()->GetWaitSoul(), 1);
}

// Type 2 has 3 life: damage 3 leaves exactly 0, damage 4 leaves -1.
TEST_F(NeetLifeTest, SweatMarkOnlyForOverkillAmongOneHitDefeats) {
    struct Case {
        int level;
        bool mark;
    };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        StartOver();
        Equip(GameManager::TYPE_A, c.level);
        CNeetBase* neet = InSlot(0, MakeNeet(1));
        neet->SubLife(true);
        neet->Update(kDt);
        EXPECT_EQ(neet->GetSweatEffect() != nullptr, c.mark) << "level " << c.level;
        // A few more frames make sure that the mark neither turns up late nor goes away early.
        Run(neet, 4);
        EXPECT_EQ(neet->GetSweatEffect() != nullptr, c.mark) << "level " << c.level;
    }
}

// After the defeat frame the speed grows by half every frame until the NEET leaves the screen.
TEST_F(NeetLifeTest, DefeatedNeetAcceleratesOffTheScreen) {
    Equip(GameManager::TYPE_A, 1);
    CNeetBase* neet = InSlot(0, MakeNeet(1, true, 1));
    neet->SubLife(true);
    CNeetManager manager;
    // The defeat frame itself leaves the speed at 250; the growth starts with the next one, at 250
    // × 1.5 = 375.
    manager.Update(kDt);
    EXPECT_EQ(neet->GetSpeed(), 250.0f);
    const float speeds[] = {375.0f, 562.5f, 843.75f};
    for (float s : speeds) {
        manager.Update(kDt);
        // Must stop the test if the slot is empty, because the next line reads through the
        // pointer.
        ASSERT_EQ(gm()->GetNeetPtr(0), neet);
        EXPECT_EQ(neet->GetSpeed(), s);
    }
    // Bounded, so a NEET that never leaves fails the check below and does not loop forever.
    for (int i = 0; i < 20 && gm()->GetNeetPtr(0) != nullptr; ++i) manager.Update(kDt);
    EXPECT_EQ(gm()->GetNeetPtr(0), nullptr);
    // Its souls stay behind.
    EXPECT_EQ(LiveSouls(), 2);
}

// dt = 0.04: pulled 150 × 0.04 = 6 a frame and shrinking by 0.08 from the frame after the
// defeat; 1 - 12 × 0.08 = 0.04 is still there, the 13th step takes it below 0.
TEST_F(NeetLifeTest, CleanedNeetIsSuckedInWhileShrinking) {
    // The argument of SubLife chooses the side the NEET is pulled to: true for left, false for
    // right. Both runs must shrink alike.
    for (const bool pullLeft : {true, false}) {
        StartOver();
        // The second run expects the counter to be 1 again, so it starts from zero each time.
        store()->setIntegerForKey("defeat32", 0);
        Equip(GameManager::TYPE_E, 5);
        ScriptedDraws draws;
        ScriptBirth(draws, 300.0f, 500.0f, 1, 0.5f, 2.0f);
        CNeetBase* neet = InSlot(0, MakeNeet(31));
        neet->SubLife(pullLeft);
        EXPECT_EQ(store()->getIntegerForKey("defeat32"), 1);
        CNeetManager manager;
        manager.Update(0.04f);
        // Still fleeing on the hit frame: (1, 0.5) × 400 × 0.04.
        EXPECT_NEAR(neet->GetNeesSprite()->getPositionX(), 316.0f, 1e-3);
        EXPECT_EQ(LiveSouls(), 100);
        const float step = pullLeft ? -6.0f : 6.0f;
        manager.Update(0.04f);
        EXPECT_NEAR(neet->GetNeesSprite()->getPositionX(), 316.0f + step, 1e-3) << pullLeft;
        EXPECT_NEAR(neet->GetNeesSprite()->getScale(), 0.92f, 1e-5);
        manager.Update(0.04f);
        EXPECT_NEAR(neet->GetNeesSprite()->getPositionX(), 316.0f + 2 * step, 1e-3) << pullLeft;
        // Ten more frames after the two already stepped make twelve shrinking steps, the last at
        // which the NEET still exists.
        for (int i = 0; i < 10; ++i) manager.Update(0.04f);
        ASSERT_EQ(gm()->GetNeetPtr(0), neet);
        EXPECT_NEAR(neet->GetNeesSprite()->getScale(), 0.04f, 1e-4);
        manager.Update(0.04f);
        EXPECT_EQ(gm()->GetNeetPtr(0), nullptr);
    }
}

// A type 3 picture is 90 × 110: at (300, 500) it is hit in x 255 … 345, y 445 … 555.
TEST_F(NeetLifeTest, TouchesTargetAnIdleNeetInsideItsPicture) {
    struct Case {
        const char* what;
        engine::Vec2 point;
        GameManager::WEAPON_TYPE weapon;
        bool menuOpen;
        bool targeted;
    };
    // The edges belong to the picture: the corner (345, 555) hits, while half a unit outside, at x
    // 345.5 or y 444.5, misses. Y grows upwards, so just below means a smaller y.
    const Case cases[] = {
        {"centre", {300.0f, 500.0f}, GameManager::TYPE_A, false, true},
        {"corner", {345.0f, 555.0f}, GameManager::TYPE_B, false, true},
        {"just right", {345.5f, 500.0f}, GameManager::TYPE_A, false, false},
        {"just below", {300.0f, 444.5f}, GameManager::TYPE_A, false, false},
        {"candy equipped", {300.0f, 500.0f}, GameManager::TYPE_C, false, false},
        {"menu open", {300.0f, 500.0f}, GameManager::TYPE_A, true, false},
        {"cleaner", {300.0f, 500.0f}, GameManager::TYPE_E, false, true},
    };
    for (const Case& c : cases) {
        // A finger sliding onto the NEET must target it just as a fresh touch does, so each row
        // runs through both handlers.
        for (const bool moved : {false, true}) {
            // Weapon and menu state outlive a case, so both are set every time; otherwise the open
            // menu would carry over into the cleaner row.
            gm()->SetEquipWeapon(c.weapon);
            gm()->SetIsOpenMenu(c.menuOpen);
            ScriptedDraws draws;
            ScriptBirth(draws, 300.0f, 500.0f, 1, 0.5f, 2.0f);
            CNeetBase* neet = InSlot(0, MakeNeet(2));
            if (moved) {
                neet->OnTouchMoved(c.point);
            } else {
                neet->OnTouchBegan(c.point);
            }
            // Lifting the finger must not undo the targeting.
            neet->OnTouchEnded(c.point);
            EXPECT_EQ(neet->GetNeetState(),
                      c.targeted ? CNeetBase::NEET_STATE_TARGET : CNeetBase::NEET_STATE_NORMAL)
                << c.what << (moved ? " moved" : " began");
            EXPECT_EQ(neet->GetIsAttack(), c.targeted) << c.what;
            gm()->DelNeet(0);
        }
    }
}

TEST_F(NeetLifeTest, DoubleTapWithinTheWindow) {
    struct Case {
        int framesBetween;
        bool doubleTap;
    };
    // 20 frames: 0.33 s, inside 0.35 s; 23 frames: the first tap's window has closed.
    for (const Case c : {Case{0, true}, Case{20, true}, Case{23, false}}) {
        ScriptedDraws draws;
        ScriptBirth(draws, 300.0f, 500.0f, 1, 0.5f, 2.0f);
        CNeetBase* neet = InSlot(0, MakeNeet(1));
        neet->OnTouchBegan(engine::Vec2(300.0f, 500.0f));
        Run(neet, c.framesBetween);
        // The second tap lands 10 units off in both directions: the taps need not hit the same
        // spot.
        neet->OnTouchBegan(engine::Vec2(310.0f, 510.0f));
        // The double tap flag is checked after an Update, as the touches themselves only feed it.
        neet->Update(kDt);
        EXPECT_EQ(neet->GetIsDoubleTap(), c.doubleTap) << c.framesBetween;
        gm()->DelNeet(0);
    }
}

// A defeated NEET can be neither targeted nor attacked, yet two taps on it still make a double
// tap. Sliding touches never do, however many there are.
TEST_F(NeetLifeTest, TapsCountWhateverTheStateButOnlyTouchesBeganCount) {
    ScriptedDraws draws;
    ScriptBirth(draws, 300.0f, 500.0f, 1, 0.5f, 2.0f);
    CNeetBase* neet = InSlot(0, MakeNeet(1));
    neet->SetNeetState(CNeetBase::NEET_STATE_DEFEAT);
    neet->OnTouchBegan(engine::Vec2(300.0f, 500.0f));
    neet->OnTouchBegan(engine::Vec2(300.0f, 500.0f));
    EXPECT_EQ(neet->GetNeetState(), CNeetBase::NEET_STATE_DEFEAT);
    EXPECT_FALSE(neet->GetIsAttack());
    neet->Update(kDt);
    EXPECT_TRUE(neet->GetIsDoubleTap());

    // Clears the result of the first half, so a flag seen below could only come from the moves.
    neet->SetIsDoubleTap(false);
    neet->OnTouchMoved(engine::Vec2(300.0f, 500.0f));
    neet->OnTouchMoved(engine::Vec2(300.0f, 500.0f));
    neet->Update(kDt);
    EXPECT_FALSE(neet->GetIsDoubleTap());
}

}  // namespace
