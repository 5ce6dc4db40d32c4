// The mother with the candy, the basin and the cleaner: the walk to her line, field touches and
// their limits, the throw and drop cool-downs, and the sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/ActorMath.h"
#include "actors/CCandy.h"
#include "actors/CEffect.h"
#include "actors/CMother.h"
#include "actors/CTarai.h"
#include "tests/actors/MotherTestSupport.h"

namespace {

using mothertest::kDt;
using mothertest::MotherTest;

class CMotherWeaponTest : public MotherTest {
protected:
    // Frames until she stands on her line (weapon 2 or 3) or at once (weapon 4).
    void ReachLine() {
        for (int i = 0; i < 200 && mother->GetWeaponStep() == 0; ++i) Frames(1);
        ASSERT_EQ(mother->GetWeaponStep(), 1);
    }
    static int CountOf(const std::vector<std::string>& sounds, const std::string& name) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
};

TEST_F(CMotherWeaponTest, WalksDownToHerLineBeforeTouchesCount) {
    NewMother(GameManager::TYPE_C, 1);
    Frames(1);
    EXPECT_EQ(mother->GetWeaponStep(), 0);
    // motherSpeed at level 1: 300 points per second, straight down.
    EXPECT_NEAR(MotherAt().y, 568.0f - 300.0f * kDt, 1e-3f);
    EXPECT_EQ(MotherAt().x, 320.0f);
    mother->OnTouchEnded({320.0f, 500.0f});
    EXPECT_EQ(Candies(), 0);
    float lowest = MotherAt().y;
    for (int i = 0; i < 200 && mother->GetWeaponStep() == 0; ++i) {
        Frames(1);
        lowest = std::min(lowest, MotherAt().y);
    }
    ASSERT_EQ(mother->GetWeaponStep(), 1);
    EXPECT_LT(std::fabs(MotherAt().y - 285.0f), 20.0f);
    EXPECT_GE(lowest, 285.0f);
}

TEST_F(CMotherWeaponTest, FieldTouchesOutsideTheFieldHeightsDoNothing) {
    struct Case {
        float y;
        bool throws;
    };
    const Case cases[] = {{224.9f, false}, {225.0f, true}, {880.0f, true}, {880.1f, false}};
    for (const Case& c : cases) {
        delete mother;
        mother = nullptr;
        StartOver();
        SetLevel(1);
        NewMother(GameManager::TYPE_C, 1);
        ReachLine();
        Played();
        mother->OnTouchMoved({100.0f, c.y});
        EXPECT_EQ(Candies(), c.throws ? 1 : 0) << "y " << c.y;
        EXPECT_EQ(mother->GetWeaponStep(), c.throws ? 3 : 1);
        EXPECT_EQ(CountOf(Played(), "SYS_011.mp3"), c.throws ? 1 : 0);
    }
    // A menu window takes the touches.
    gm()->SetIsOpenMenu(true);
    Frames(60);
    mother->OnTouchEnded({100.0f, 500.0f});
    EXPECT_EQ(Candies(), 0);
}

TEST_F(CMotherWeaponTest, ASlideThrowsAStreamOfCandiesOnePerInterval) {
    for (int level : {1, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        delete mother;
        mother = nullptr;
        StartOver();
        SetLevel(1);
        NewMother(GameManager::TYPE_C, level);
        ReachLine();
        Played();
        // The timer as she keeps it: starts far past any interval, restarts at each throw and
        // grows by each frame's dt.
        float timer = 100.0f;
        int expected = 0;
        int thrown = 0;
        for (int i = 0; i < 120; ++i) {
            if (timer > candyInterval[level]) {
                ++expected;
                timer = 0.0f;
            }
            mother->OnTouchMoved({600.0f, 700.0f});
            thrown += CountOf(Played(), "SYS_011.mp3");
            Frames(1);
            timer += kDt;
        }
        EXPECT_EQ(thrown, expected);
        // Two seconds at 1.0 s or 0.2 s apart.
        EXPECT_EQ(expected, level == 1 ? 2 : 10);
    }
}

TEST_F(CMotherWeaponTest, ATouchExactlyOnHerThrowsACandyThatIsDoneAtOnce) {
    NewMother(GameManager::TYPE_C, 1);
    ReachLine();
    CNeetBase* neet = NeetAt(0, 38, MotherAt());
    mother->OnTouchEnded(MotherAt());
    ASSERT_EQ(Candies(), 1);
    Frames(1);
    EXPECT_EQ(Candies(), 0);
    EXPECT_EQ(neet->GetLife(), 24);
    // The throw still counts for the cool-down.
    mother->OnTouchEnded({600.0f, 700.0f});
    EXPECT_EQ(Candies(), 0);
}

TEST_F(CMotherWeaponTest, OneBasinAtATimeAndTheCoolDownRunsFromItsEnd) {
    NewMother(GameManager::TYPE_D, 1);
    ReachLine();
    Played();
    mother->OnTouchEnded({200.0f, 600.0f});
    CTarai* basin = mother->GetTarai();
    ASSERT_NE(basin, nullptr);
    EXPECT_EQ(basin->GetTaraiSprite()->getPositionX(), 200.0f);
    EXPECT_EQ(mother->GetWeaponStep(), 3);
    mother->OnTouchEnded({400.0f, 600.0f});
    EXPECT_EQ(mother->GetTarai(), basin);
    int frames = 0;
    while (mother->GetTarai() != nullptr && frames < 200) {
        Frames(1);
        ++frames;
    }
    // Removed in the update of its 84th frame of fall.
    EXPECT_EQ(frames, 84);
    // taraiInterval at level 1 is 0.3 s, counted from the removal.
    float timer = kDt;
    EXPECT_FLOAT_EQ(mother->GetWeaponTimer(), timer);
    while (timer + kDt <= 0.3f) {
        Frames(1);
        timer += kDt;
        mother->OnTouchEnded({400.0f, 600.0f});
        ASSERT_EQ(mother->GetTarai(), nullptr) << "at " << timer << " s";
    }
    Frames(1);
    mother->OnTouchEnded({400.0f, 600.0f});
    EXPECT_NE(mother->GetTarai(), nullptr);
}

TEST_F(CMotherWeaponTest, TheCleanerSweepsAroundTheTouchedPointOnce) {
    NewMother(GameManager::TYPE_E, 5);
    Frames(1);
    // Weapon 4 needs no line.
    EXPECT_EQ(mother->GetWeaponStep(), 1);
    // Type 2 never defeated, type 39 already met.
    store()->setIntegerForKey("defeat39", 4);
    CNeetBase* near = NeetAt(0, 1, {600.0f, 650.0f});
    CNeetBase* known = NeetAt(1, 38, {420.0f, 560.0f});
    CNeetBase* far = NeetAt(2, 38, {500.0f, 820.0f});
    CNeetBase* byLater = NeetAt(3, 38, {120.0f, 420.0f});
    Played();
    // Right of the centre: she stands 250 to its left, faces right and pulls to the left.
    const engine::Vec2 point(500.0f, 600.0f);
    const engine::Vec2 stand(250.0f, 590.0f);
    mother->OnTouchEnded(point);
    EXPECT_EQ(mother->GetWeaponStep(), 3);
    EXPECT_TRUE(mother->GetIsCleaning());
    Frames(1);
    EXPECT_EQ(mother->GetMotherSprite()->getPictureName(), "Cha_Player_05_20.png");
    EXPECT_EQ(near->GetLife(), 3);
    int frames = 1;
    while (Distance(MotherAt(), stand) >= 50.0f && frames < 100) {
        Frames(1);
        ++frames;
    }
    // A second touch during the sweep is ignored.
    mother->OnTouchEnded({120.0f, 420.0f});
    Frames(1);
    EXPECT_TRUE(mother->GetMotherSprite()->isFlippedX());
    ASSERT_NE(mother->GetCleanerEffect(), nullptr);
    EXPECT_EQ(near->GetLife(), 0);
    EXPECT_EQ(known->GetLife(), 0);
    EXPECT_EQ(far->GetLife(), 24);
    EXPECT_TRUE(near->GetIsCleaned());
    EXPECT_EQ(store()->getIntegerForKey("defeat2"), 1);
    EXPECT_EQ(store()->getIntegerForKey("defeat39"), 5);
    EXPECT_EQ(gm()->GetExp(), neetParam[1].exp + neetParam[38].exp);
    EXPECT_NE(mother->GetNeetNotice(), nullptr);
    const std::vector<std::string> sounds = Played();
    EXPECT_EQ(CountOf(sounds, "SYS_013.mp3"), 1);
    EXPECT_EQ(CountOf(sounds, "SYS_015.mp3"), 2);
    // The blast's end restarts the timer.
    for (int i = 0; i < 60 && mother->GetCleanerEffect() != nullptr; ++i) Frames(1);
    EXPECT_EQ(mother->GetCleanerEffect(), nullptr);
    EXPECT_FLOAT_EQ(mother->GetWeaponTimer(), kDt);
    // The rest of the animation catches no one twice; then she stands again.
    for (int i = 0; i < 60 && mother->GetIsCleaning(); ++i) Frames(1);
    EXPECT_FALSE(mother->GetIsCleaning());
    EXPECT_EQ(mother->GetWeaponStep(), 1);
    EXPECT_EQ(store()->getIntegerForKey("defeat2"), 1);
    EXPECT_EQ(byLater->GetLife(), 24);
}

TEST_F(CMotherWeaponTest, ChangingWeaponsReleasesTheQueueAndStartsTheRoutineOver) {
    NewMother(GameManager::TYPE_A, 1);
    CNeetBase* neet = NeetAt(0, 38, {100.0f, 300.0f});
    Tap(neet);
    Frames(1);
    ASSERT_EQ(mother->GetActionMode(), 1);
    Equip(GameManager::TYPE_C, 1);
    // This frame only drops the chase; the next starts the routine and frees the NEET.
    const engine::Vec2 before = MotherAt();
    Frames(1);
    EXPECT_EQ(mother->GetActionMode(), 0);
    EXPECT_EQ(MotherAt(), before);
    EXPECT_TRUE(mother->isThereNeet(neet));
    Frames(1);
    EXPECT_FALSE(mother->isThereNeet(neet));
    EXPECT_EQ(neet->GetNeetState(), CNeetBase::NEET_STATE_NORMAL);

    // The cleaner stands wherever she is; leaving it sends her to the line again.
    delete mother;
    mother = nullptr;
    StartOver();
    SetLevel(1);
    Equip(GameManager::TYPE_C, 1);
    NewMother(GameManager::TYPE_E, 5);
    Frames(1);
    ASSERT_EQ(mother->GetWeaponStep(), 1);
    gm()->SetEquipWeapon(GameManager::TYPE_C);
    Frames(1);
    EXPECT_EQ(mother->GetWeaponStep(), 0);
    EXPECT_LT(MotherAt().y, 568.0f);
}

}  // namespace
