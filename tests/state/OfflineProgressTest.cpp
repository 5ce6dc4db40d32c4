// Time spent away: arrivals and NEET timers after a cold start and after the background.
#include <string>
#include <vector>

#include "SaveTestSupport.h"

namespace save_test {
namespace {

using OfflineProgress = SaveTest;

constexpr int S = 1999990000;  // the window opens
// Type index 2 is unhurt at life 3; type index 5 is hurt at 2 of 3.
const std::vector<Neet> kSaved = {{2, 3, 0.0f}, {5, 2, 1.25f}};

TEST_F(OfflineProgress, ColdStartArrivalsAndNeglect) {
    struct Case {
        const char* name;
        bool open;
        int saveAt;  // seconds after S
        int loadAt;
        int saved;  // NEETs in the save
        int arrivals;
        int neetsAfter;
        bool openAfter;
        float savedKare;
        float arrivalKare;
    };
    const Case cases[] = {
        // 95 s left at the save: 9 arrivals, each one 10 s, and the window is over.
        {"95 s left, back an hour later", true, 805, 4405, 2, 9, 11, false, 3505.0f, 3505.0f},
        {"back 25 s later, window open", true, 100, 125, 2, 2, 4, true, 0.0f, -775.0f},
        {"window ends this very second", true, 870, 900, 2, 3, 5, true, 0.0f, 0.0f},
        {"window ended a second ago", true, 870, 901, 2, 3, 5, false, 1.0f, 1.0f},
        // Saved after the window's end but before the spawner closed it: -0.5 arrivals is none.
        {"saved when the window was over", true, 905, 1000, 2, 0, 2, false, 100.0f, 0.0f},
        {"no window", false, 1000, 2000, 2, 0, 2, false, 1100.0f, 0.0f},
        // Elapsed is taken as 1 s: still open, and negative arrivals make nothing.
        {"clock set back", true, 50, -3600, 2, 0, 2, true, 0.0f, 0.0f},
        // A full house counts the arrivals it could not take.
        {"house full", true, 805, 4405, 50, 9, 50, false, 3505.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFolder(NewFolder());
        std::vector<Neet> saved;
        for (int i = 0; i < c.saved; ++i) saved.push_back(kSaved[i % 2]);
        WriteSave({c.open, S, 900, 3, S + c.saveAt, saved});
        now_ = S + c.loadAt;
        Load();
        EXPECT_EQ(gm()->GetCreateNeetCount(), 3 + c.arrivals);
        EXPECT_EQ(CountNeets(), c.neetsAfter);
        // What came in, not what was counted: a full house took none.
        EXPECT_EQ(gm()->GetLastReturnArrivals(), c.neetsAfter - c.saved);
        EXPECT_EQ(gm()->GetCanCreateNeet(), c.openAfter);
        EXPECT_EQ(store()->getIntegerForKey("neetNum"), c.neetsAfter);
        EXPECT_EQ(store()->getIntegerForKey("saveNeetNum"), c.saved);
        ExpectFirstNeets(saved);
        for (int i = 0; i < c.saved; ++i) EXPECT_EQ(gm()->GetNeetPtr(i)->GetKareTime(), c.savedKare) << i;
        for (int i = c.saved; i < c.neetsAfter; ++i) {
            const CNeetBase* arrival = gm()->GetNeetPtr(i);
            EXPECT_EQ(arrival->GetKareTime(), c.arrivalKare) << i;
            EXPECT_EQ(arrival->GetLife(), neetParam[arrival->GetNeetType()].life) << i;
            EXPECT_EQ(arrival->GetRunAwayTime(), 0.0f) << i;
        }
        Abandon();
    }
}

TEST_F(OfflineProgress, BackgroundReturnArrivalsAndTimers) {
    struct Case {
        const char* name;
        bool open;
        int backgroundAt;  // seconds after S
        int foregroundAt;
        int arrivals;
        bool openAfter;
        int hurtAdded;
        int kareAdded;
    };
    const Case cases[] = {
        // 45 s away: 4 arrivals, the hurt NEET's run-away clock 45 s on, the unhurt one's not.
        {"45 s away, window open", true, 100, 145, 4, true, 45, 0},
        // The last 20 s of the window passed in the background.
        {"window closed while away", true, 880, 1000, 2, false, 120, 100},
        {"no window", false, 2000, 2030, 0, false, 30, 1130},
        {"clock set back while away", true, 100, 90, 0, true, -10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFolder(NewFolder());
        WriteSave({c.open, S, 900, 3, S + 10, kSaved});
        now_ = S + 10;
        Load();
        ASSERT_EQ(CountNeets(), 2);
        const float kare[2] = {gm()->GetNeetPtr(0)->GetKareTime(), gm()->GetNeetPtr(1)->GetKareTime()};
        store()->setIntegerForKey("inBackGroundTime", S + c.backgroundAt);
        store()->flush();
        now_ = S + c.foregroundAt;
        gm()->BackGroundLoad();

        EXPECT_EQ(CountNeets(), 2 + c.arrivals);
        EXPECT_EQ(gm()->GetLastReturnArrivals(), c.arrivals);
        EXPECT_EQ(gm()->GetCreateNeetCount(), 3 + c.arrivals);
        EXPECT_EQ(gm()->GetCanCreateNeet(), c.openAfter);
        EXPECT_EQ(gm()->GetNeetPtr(0)->GetRunAwayTime(), 0.0f);
        EXPECT_EQ(gm()->GetNeetPtr(1)->GetRunAwayTime(), 1.25f + static_cast<float>(c.hurtAdded));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(gm()->GetNeetPtr(i)->GetKareTime(), kare[i] + static_cast<float>(c.kareAdded)) << i;
        // Arrivals are neglected from the window's end (negative while it runs).
        for (int i = 2; i < 2 + c.arrivals; ++i)
            EXPECT_EQ(gm()->GetNeetPtr(i)->GetKareTime(), static_cast<float>(c.foregroundAt - 900)) << i;
        EXPECT_EQ(store()->getIntegerForKey("neetNum"), 2 + c.arrivals);
        Abandon();
    }
}

}  // namespace
}  // namespace save_test
