// Saves at the edges of the clock: 1970, past 2038, the far future, a clock set back, windows
// of no or negative length. Every clock value is 64-bit from the clock to the store and back.
#include <cstdint>
#include <string>

#include "SaveTestSupport.h"

namespace save_test {
namespace {

using ClockEdge = SaveTest;

int64_t Stored(const char* key) {
    for (const auto& e : engine::SettingsStore::getInstance()->entries())
        if (e.key == key) return e.isReal ? INT64_MIN : e.integer;
    return INT64_MIN;
}

TEST_F(ClockEdge, LoadSaveAndBackgroundAtTheClocksEdges) {
    constexpr int64_t k2038 = 2147483647;
    struct Case {
        const char* what;
        int64_t now;          // the clock at the load
        int64_t startBefore;  // the window opened this long before the load
        int64_t length;       // createTimeMax as saved
        int64_t saveBefore;   // the save this long before the load
        int64_t count;        // createNeetCount after the load (saved as 1)
        bool openAfter;
        float kare;  // the saved NEET's neglect after the load
    };
    const Case cases[] = {
        // The window closed 900 s after 1970: its 90 arrivals came, and the house neglect runs
        // from then.
        {"a save in 1970", 2000000000, 2000000000, 900, 2000000000, 1 + 90, false, 2000000000.0f - 900.0f},
        {"past 2038", k2038 + 1000, 100, 900, 60, 1 + 6, true, 0.0f},
        {"across 2038", k2038 + 30, 100, 900, 60, 1 + 6, true, 0.0f},
        {"the far future", 1000000000000LL, 100, 900, 60, 1 + 6, true, 0.0f},
        // The saved times lie a day ahead: elapsed counts as 1 s, and no arrival is negative.
        {"clock set back by a day", 2000000000, -86400 + 100, 900, -86400 + 60, 1, true, 0.0f},
        {"zero window length", 2000000000, 100, 0, 60, 1, false, 100.0f},
        // Loaded as a window of no length.
        {"negative window length", 2000000000, 100, -900, 60, 1, false, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseFolder(NewFolder());
        WriteSave({true, 0, 0, 1, 0, {{2, 3, 0.0f}}});
        store()->setInteger64ForKey("createStartTime", c.now - c.startBefore);
        store()->setInteger64ForKey("createTimeMax", c.length);
        store()->setInteger64ForKey("saveTime", c.now - c.saveBefore);
        store()->flush();
        now_ = c.now;
        Load();
        EXPECT_EQ(gm()->GetCreateNeetCount(), c.count);
        EXPECT_EQ(gm()->GetCanCreateNeet(), c.openAfter);
        ASSERT_NE(gm()->GetNeetPtr(0), nullptr);
        EXPECT_EQ(gm()->GetNeetPtr(0)->GetKareTime(), c.kare);
        EXPECT_EQ(gm()->GetTime(), 0);
        EXPECT_EQ(gm()->GetEndSecond(), c.saveBefore);

        // The save and the background keep the whole clock.
        now_ = c.now + 5;
        gm()->DataSave();
        EXPECT_EQ(Stored("saveTime"), c.now + 5);
        EXPECT_EQ(gm()->GetRealTime(), c.now + 5);
        store()->setInteger64ForKey("inBackGroundTime", gm()->GetRealTime());
        now_ = c.now + 50;
        gm()->BackGroundLoad();
        EXPECT_EQ(gm()->GetTime(), 50);
        if (c.openAfter) {
            EXPECT_EQ(gm()->GetCreateElapsedTime(), c.startBefore + 50);
        }
        Abandon();
    }
}

}  // namespace
}  // namespace save_test
