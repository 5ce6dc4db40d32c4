// The wash basin: its fall by frames, one hit per NEET per basin, and defeats counted again.
#include "actors/CTarai.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/actors/MotherTestSupport.h"

namespace {

using mothertest::kDt;
using mothertest::MotherTest;

class CTaraiTest : public MotherTest {
protected:
    // Updates the basin until it is done; the number of updates.
    static int FallFrames(CTarai* basin) {
        int frames = 0;
        while (!basin->GetIsCanDelete() && frames < 1000) {
            basin->Update(kDt);
            ++frames;
        }
        return frames;
    }
    static void Drop(float x) {
        CTarai basin(x);
        FallFrames(&basin);
    }
};

TEST_F(CTaraiTest, FallsFromTheTopToBelowTheScreenInFramesByLevel) {
    struct Case {
        int level;
        int frames;
    };
    // Gravity 17 at level 1 and 37 at level 5, added once a frame: 1.4 s and 0.95 s at 60 fps.
    for (const Case& c : {Case{1, 84}, Case{5, 57}}) {
        StartOver();
        Equip(GameManager::TYPE_D, c.level);
        Played();
        CTarai basin(250.0f);
        EXPECT_EQ(basin.GetTaraiSprite()->getPosition(), engine::Vec2(250.0f, 1000.0f));
        EXPECT_EQ(basin.GetTaraiSprite()->getGlobalZOrder(), 31.0f);
        EXPECT_EQ(Played(), std::vector<std::string>{"SYS_012.mp3"});
        EXPECT_EQ(FallFrames(&basin), c.frames) << "level " << c.level;
        EXPECT_LT(basin.GetTaraiSprite()->getPositionY(), 0.0f);
        EXPECT_FLOAT_EQ(basin.GetFallSpeed(), -taraiGravity[c.level] * static_cast<float>(c.frames));
    }
}

TEST_F(CTaraiTest, HitsEachNeetItPassesOnceAndANewBasinAgain) {
    NewMother(GameManager::TYPE_D, 1);
    // Type 39: 24 life; the basin at level 1 takes 3.
    CNeetBase* under = NeetAt(0, 38, {300.0f, 400.0f});
    CNeetBase* beside = NeetAt(1, 38, {395.0f, 400.0f});
    Played();
    Drop(300.0f);
    EXPECT_EQ(under->GetLife(), 21);
    EXPECT_EQ(beside->GetLife(), 24);
    EXPECT_TRUE(under->GetIsHitTarai());
    EXPECT_EQ(Played(), (std::vector<std::string>{"SYS_012.mp3", "SYS_019.mp3"}));
    EXPECT_EQ(LiveFlashes(), 1);
    // The next basin clears the marks.
    Drop(300.0f);
    EXPECT_EQ(under->GetLife(), 18);
    EXPECT_EQ(LiveFlashes(), 2);
}

TEST_F(CTaraiTest, ADefeatedNeetIsHitAndCountedAgainByANewBasin) {
    NewMother(GameManager::TYPE_D, 1);
    // Type 2: 3 life, so one basin defeats it.
    CNeetBase* neet = NeetAt(0, 1, {300.0f, 400.0f});
    Drop(300.0f);
    EXPECT_EQ(neet->GetLife(), 0);
    EXPECT_EQ(store()->getIntegerForKey("defeat2"), 1);
    EXPECT_EQ(gm()->GetExp(), neetParam[1].exp);
    CNotice* notice = mother->GetNeetNotice();
    EXPECT_NE(notice, nullptr);
    Drop(300.0f);
    EXPECT_EQ(neet->GetLife(), -3);
    EXPECT_EQ(store()->getIntegerForKey("defeat2"), 2);
    EXPECT_EQ(gm()->GetExp(), 2 * neetParam[1].exp);
    EXPECT_EQ(mother->GetNeetNotice(), notice);
}

}  // namespace
