#include "state/CNeetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "actors/CNeetBase.h"
#include "engine/core/Sprite.h"
#include "offer/Qivmanager.h"
#include "tests/actors/ActorTestSupport.h"

namespace {

using actortest::ActorTest;
using actortest::kDt;
using actortest::ScriptedDraws;

class CNeetManagerTest : public ActorTest {
protected:
    // Food bought now: a window of the given length.
    void OpenWindow(int seconds, GameManager::FOOD_TYPE food = GameManager::WATER) {
        gm()->SetNowSelectFood(food);
        gm()->SetCanCreateNeet(true);
        gm()->SetCreateStartTime();
        gm()->ResetCreateNeetCount();
        gm()->SetCreateTimeMax(seconds);
        gm()->SetCreateTiming(10);
    }
    // One frame as the harness runs it: the clock first, in whole microseconds.
    void Frame(CNeetManager& manager) {
        ++frame_;
        nowUs_ = startUs_ + frame_ * 1000000 / 60;
        manager.Update(kDt);
    }
    static std::vector<int> Candidates(int tier) {
        int list[CNeetManager::CANDIDATE_SLOTS];
        int num = 0;
        int weights = 0;
        CNeetManager::SearchCandidates(tier, gm()->GetSocialReturnLevel(), gm()->GetNowSelectFood(), store(),
                                       list, num, weights);
        return std::vector<int>(list, list + num);
    }

    int64_t startUs_ = 0;
    int64_t frame_ = 0;
};

// Arrivals come on the first frames at which the whole seconds since the purchase pass 10, 20,
// … ; a 60 s window closes once they pass 60, on the frame of the 6th.
TEST_F(CNeetManagerTest, SixtySecondWindowGivesSixArrivals) {
    struct Case {
        // The purchase's phase within its wall-clock second.
        int64_t phaseUs;
        // Frames of 1/60 s until the whole-second difference reaches 11: 11 s, or 10.5 s when
        // bought half-way through a second.
        int64_t firstFrame;
    };
    for (const Case c : {Case{0, 660}, Case{500000, 630}}) {
        StartOver();
        SetLevel(3);
        SetNow(1800000000, c.phaseUs);
        startUs_ = nowUs_;
        frame_ = 0;
        CNeetManager manager;
        OpenWindow(60);
        std::vector<int64_t> arrivals;
        int live = 0;
        while (gm()->GetCanCreateNeet() && frame_ < 5000) {
            Frame(manager);
            if (LiveNeets() > live) arrivals.push_back(frame_);
            live = LiveNeets();
        }
        ASSERT_EQ(arrivals.size(), 6u) << c.phaseUs;
        for (int k = 0; k < 6; ++k) EXPECT_EQ(arrivals[k], c.firstFrame + 600 * k) << c.phaseUs << " #" << k;
        EXPECT_EQ(frame_, c.firstFrame + 3000);
        EXPECT_EQ(gm()->GetCreateNeetCount(), 1);
        EXPECT_EQ(store()->getIntegerForKey("neetNum"), 6);
        store()->setIntegerForKey("neetNum", 0);
        // Live arrivals fade in and speak.
        EXPECT_LT(gm()->GetNeetPtr(5)->GetNeesSprite()->getOpacity(), 255);
    }
}

TEST_F(CNeetManagerTest, AFullRegistryStillCounts) {
    SetLevel(3);
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) gm()->SetPtrNeet(i, MakeNeet(1));
    startUs_ = nowUs_;
    CNeetManager manager;
    OpenWindow(60);
    ScriptedDraws draws;
    while (frame_ < 660) Frame(manager);
    EXPECT_EQ(gm()->GetCreateNeetCount(), 2);
    // No rarity draw was made for the skipped arrival.
    EXPECT_EQ(draws.CountInts(0, 100), 0);
    EXPECT_EQ(store()->getIntegerForKey("neetNum"), 0);
    // A freed slot takes the next arrival on schedule.
    gm()->DelNeet(7);
    while (frame_ < 1259) Frame(manager);
    EXPECT_EQ(gm()->GetNeetPtr(7), nullptr);
    Frame(manager);
    EXPECT_NE(gm()->GetNeetPtr(7), nullptr);
    EXPECT_EQ(gm()->GetCreateNeetCount(), 3);
}

// Level 7 with potato after 25 defeats of type 2: common 2-6 (indices 1-5), rare 7 (index 6),
// no super rare. r ≥ 98 finds nothing and falls back to the common class.
TEST_F(CNeetManagerTest, RarityClassThenWeightedPick) {
    SetLevel(7);
    gm()->SetNowSelectFood(GameManager::POTATO);
    store()->setIntegerForKey("defeat2", 25);
    EXPECT_EQ(Candidates(0), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Candidates(1), (std::vector<int>{6}));
    EXPECT_TRUE(Candidates(2).empty());
    struct Case {
        int r;
        int d;
        int type;
    };
    const Case cases[] = {
        {0, 0, 1}, {0, 1, 1}, {0, 2, 2}, {79, 5, 5}, {80, 0, 6}, {97, 1, 6}, {98, 2, 2}, {100, 0, 1},
    };
    CNeetManager manager;
    for (const Case& c : cases) {
        ScriptedDraws draws;
        draws.Int(c.r).Int(c.d);
        EXPECT_EQ(manager.DrawNeetType(), c.type) << "r " << c.r << " d " << c.d;
        ASSERT_EQ(draws.calls.size(), 2u);
        // The pick is drawn over the class actually searched: 5 weights, or 1 for the rare.
        EXPECT_EQ(draws.calls[1].b, c.r >= 80 && c.r <= 97 ? 1.0f : 5.0f) << c.r;
    }
}

// Three weight-1 candidates: d in [0, 3], and the first wins both 0 and 1.
TEST_F(CNeetManagerTest, FirstOfThreeEqualCandidatesWinsHalfTheDraws) {
    SetLevel(3);
    EXPECT_EQ(Candidates(0), (std::vector<int>{1, 2, 4}));
    CNeetManager manager;
    {
        const int expected[] = {1, 1, 2, 4};
        for (int d = 0; d <= 3; ++d) {
            ScriptedDraws draws;
            draws.Int(0).Int(d);
            EXPECT_EQ(manager.DrawNeetType(), expected[d]) << d;
        }
    }
    // Seeded: 2/4, 1/4, 1/4 within 0.03 (about 4 standard deviations at 4000 draws); a walk
    // without the extra draw would give 1/3 each, a strict comparison would lose the last.
    std::map<int, int> seen;
    const int n = 4000;
    for (int i = 0; i < n; ++i) ++seen[manager.DrawNeetType()];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[1] / static_cast<double>(n), 0.5, 0.03);
    EXPECT_NEAR(seen[2] / static_cast<double>(n), 0.25, 0.03);
    EXPECT_NEAR(seen[4] / static_cast<double>(n), 0.25, 0.03);
}

TEST_F(CNeetManagerTest, TheWitheredTypeIsNeverDrawn) {
    // Every condition type 1 has is met, and it has been defeated.
    SetLevel(60);
    store()->setIntegerForKey("defeat35", 35);
    store()->setIntegerForKey("defeat1", 5);
    for (int tier = 0; tier <= 2; ++tier) {
        const std::vector<int> list = Candidates(tier);
        EXPECT_EQ(std::count(list.begin(), list.end(), 0), 0) << tier;
    }
    CNeetManager manager;
    for (int i = 0; i < 2000; ++i) ASSERT_NE(manager.DrawNeetType(), 0);
}

// Type 7 (index 6, rare) wants level 7 and potato or DVD, after 25 defeats of type 2.
TEST_F(CNeetManagerTest, AOnceDefeatedTypeReturnsWhateverTheFood) {
    struct Case {
        const char* what;
        int level;
        GameManager::FOOD_TYPE food;
        int defeat2;
        int defeat7;
        bool candidate;
    };
    const Case cases[] = {
        {"all conditions", 7, GameManager::DVD, 25, 0, true},
        {"wrong food", 7, GameManager::WATER, 25, 0, false},
        {"level too low", 6, GameManager::POTATO, 25, 0, false},
        {"too few type 2 defeats", 7, GameManager::POTATO, 24, 0, false},
        {"defeated once, wrong food and level", 1, GameManager::WATER, 0, 1, true},
    };
    for (const Case& c : cases) {
        StartOver();
        SetLevel(c.level);
        gm()->SetNowSelectFood(c.food);
        store()->setIntegerForKey("defeat2", c.defeat2);
        store()->setIntegerForKey("defeat7", c.defeat7);
        const std::vector<int> rare = Candidates(1);
        EXPECT_EQ(std::count(rare.begin(), rare.end(), 6) == 1, c.candidate) << c.what;
        // Never outside its own class.
        const std::vector<int> common = Candidates(0);
        EXPECT_EQ(std::count(common.begin(), common.end(), 6), 0) << c.what;
    }
}

TEST_F(CNeetManagerTest, NothingQualifiesNothingIsMade) {
    // Level 0: not even the first common type.
    CNeetManager manager;
    ScriptedDraws draws;
    draws.Int(50);
    EXPECT_EQ(manager.DrawNeetType(), -1);
    // Only the rarity was drawn.
    EXPECT_EQ(draws.calls.size(), 1u);
    manager.CreateNeet();
    EXPECT_EQ(LiveNeets(), 0);
}

// The offline draw: same rules, but silent and with the time since the window closed.
TEST_F(CNeetManagerTest, OfflineArrivalIsSilentAndAlreadyNeglected) {
    SetLevel(3);
    OpenWindow(60);
    AdvanceUs(int64_t{100} * 1000000);
    Played();
    {
        ScriptedDraws draws;
        draws.Int(99).Int(3);
        gm()->CreateNeet();
    }
    CNeetBase* neet = gm()->GetNeetPtr(0);
    ASSERT_NE(neet, nullptr);
    // r = 99 finds no super rare at level 3: the common list (2, 3, 5), d = 3 → type 5.
    EXPECT_EQ(neet->GetNeetType(), 4);
    EXPECT_EQ(neet->GetKareTime(), 40.0f);
    EXPECT_EQ(neet->GetNeesSprite()->getOpacity(), 255);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(store()->getIntegerForKey("neetNum"), 1);
    // Still open 20 s in: negative.
    OpenWindow(60);
    AdvanceUs(int64_t{20} * 1000000);
    gm()->CreateNeet();
    ASSERT_NE(gm()->GetNeetPtr(1), nullptr);
    EXPECT_EQ(gm()->GetNeetPtr(1)->GetKareTime(), -40.0f);
    // Full: nothing, and no draw.
    for (int i = 2; i < GameManager::NEET_SLOTS; ++i) gm()->SetPtrNeet(i, MakeNeet(1));
    ScriptedDraws draws;
    gm()->CreateNeet();
    EXPECT_TRUE(draws.calls.empty());
}

// The live draw makes what the offline draw makes from the same numbers.
TEST_F(CNeetManagerTest, LiveAndOfflineDrawsAgree) {
    SetLevel(7);
    gm()->SetNowSelectFood(GameManager::POTATO);
    store()->setIntegerForKey("defeat2", 25);
    CNeetManager manager;
    const int rs[] = {0, 85, 99};
    for (int r : rs) {
        for (int d = 0; d <= 1; ++d) {
            StartOver();
            SetLevel(7);
            gm()->SetNowSelectFood(GameManager::POTATO);
            ScriptedDraws draws;
            draws.Int(r).Int(d);
            manager.CreateNeet();
            draws.Clear();
            draws.Int(r).Int(d);
            gm()->CreateNeet();
            ASSERT_NE(gm()->GetNeetPtr(0), nullptr);
            ASSERT_NE(gm()->GetNeetPtr(1), nullptr);
            EXPECT_EQ(gm()->GetNeetPtr(0)->GetNeetType(), gm()->GetNeetPtr(1)->GetNeetType())
                << r << " " << d;
            EXPECT_EQ(gm()->GetNeetPtr(0)->GetMoveType(),
                      neetParam[gm()->GetNeetPtr(0)->GetNeetType()].moveType);
        }
    }
}

// The reward: one arrival a frame while the interval is 0, twenty in all, counted by the offer
// and not by the window; the normal rhythm then resumes from the unchanged count.
TEST_F(CNeetManagerTest, RewardBurstOfTwentyArrivals) {
    SetLevel(3);
    startUs_ = nowUs_;
    CNeetManager manager;
    OpenWindow(600);
    // 5 s in (300 frames), the video is watched.
    while (frame_ < 300) Frame(manager);
    EXPECT_EQ(LiveNeets(), 0);
    gm()->SetCreateTiming(0);
    for (int i = 1; i <= 20; ++i) {
        Frame(manager);
        ASSERT_EQ(LiveNeets(), i);
        EXPECT_EQ(gm()->GetCreateNeetCount(), 1);
        if (i == 10) {
            // A second reward half-way restarts nothing.
            gm()->SetCreateTiming(0);
            EXPECT_EQ(Qivmanager::getInstance()->rewardSpawnCount, 10);
        }
    }
    EXPECT_EQ(gm()->GetCreateTiming(), 10);
    EXPECT_EQ(Qivmanager::getInstance()->rewardSpawnCount, 0);
    // Back to one per 10 s from count 1: the next at 11 s.
    while (frame_ < 659) Frame(manager);
    EXPECT_EQ(LiveNeets(), 20);
    Frame(manager);
    EXPECT_EQ(LiveNeets(), 21);
    EXPECT_EQ(gm()->GetCreateNeetCount(), 2);
}

TEST_F(CNeetManagerTest, EveryNeetGetsEveryTouchAndDoneOnesAreRemoved) {
    ScriptedDraws draws;
    ScriptBirth(draws, 300.0f, 500.0f, 1, 0.5f, 2.0f);
    gm()->SetPtrNeet(3, MakeNeet(1));
    ScriptBirth(draws, 320.0f, 520.0f, 1, 0.5f, 2.0f);
    gm()->SetPtrNeet(9, MakeNeet(2));
    ScriptBirth(draws, 100.0f, 700.0f, 1, 0.5f, 2.0f);
    gm()->SetPtrNeet(20, MakeNeet(2));
    CNeetManager manager;
    manager.OnTouchBegan(engine::Vec2(310.0f, 510.0f));
    manager.OnTouchMoved(engine::Vec2(310.0f, 510.0f));
    manager.OnTouchEnded(engine::Vec2(310.0f, 510.0f));
    EXPECT_EQ(gm()->GetNeetPtr(3)->GetNeetState(), CNeetBase::NEET_STATE_TARGET);
    EXPECT_EQ(gm()->GetNeetPtr(9)->GetNeetState(), CNeetBase::NEET_STATE_TARGET);
    EXPECT_EQ(gm()->GetNeetPtr(20)->GetNeetState(), CNeetBase::NEET_STATE_NORMAL);

    store()->setIntegerForKey("neetNum", 3);
    const size_t children = layer_->getChildren().size();
    gm()->GetNeetPtr(9)->OnCanDelete();
    manager.DelNeet();
    EXPECT_EQ(gm()->GetNeetPtr(9), nullptr);
    EXPECT_NE(gm()->GetNeetPtr(3), nullptr);
    EXPECT_NE(gm()->GetNeetPtr(20), nullptr);
    EXPECT_EQ(store()->getIntegerForKey("neetNum"), 2);
    EXPECT_EQ(layer_->getChildren().size(), children - 1);
}

}  // namespace
