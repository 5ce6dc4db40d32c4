// A process killed at any moment comes back as the last save left it, whatever the actors'
// running counts ("neetNum", the defeat counts) did after that save.
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "engine/assets/TempFolder.h"

namespace save_test {
namespace {

constexpr int S = 1999990000;
// Type index 5 is hurt (2 of 3); the others are at full life.
const std::vector<Neet> kHouse = {{2, 3, 0.0f}, {5, 2, 1.25f}, {8, 4, 0.0f}};

class SaveKill : public SaveTest {
protected:
    // No NEET dead on arrival, no souls, the saved money.
    static void ExpectCleanReturn(int money) {
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
            if (const CNeetBase* neet = gm()->GetNeetPtr(i)) {
                EXPECT_GE(neet->GetLife(), 1) << i;
            }
        }
        EXPECT_EQ(CountSouls(), 0);
        EXPECT_EQ(gm()->GetMoney(), money);
        EXPECT_EQ(gm()->GetWaitSoul(), 0);
    }
};

TEST_F(SaveKill, ADefeatAfterTheSaveIsForgottenButItsCountIsKept) {
    // Window closed: a reload makes no arrivals, so the house is exactly the save.
    WriteSave({false, S, 900, 1, static_cast<int>(now_), kHouse});
    Load();
    gm()->DataSave();
    const int money = store()->getIntegerForKey("money");

    struct Moment {
        const char* name;
        bool removed;  // the defeated NEET has left the screen before the kill
    };
    for (const Moment m : {Moment{"killed while it leaves", false}, Moment{"killed after it left", true}}) {
        SCOPED_TRACE(m.name);
        const int defeats = store()->getIntegerForKey("defeat6");
        DefeatWithCleaner(gm()->GetNeetPtr(1));
        ASSERT_GT(CountSouls(), 0);
        if (m.removed) PlayUntilRemoved(1);
        EXPECT_EQ(store()->getIntegerForKey("neetNum"), m.removed ? 2 : 3);
        Kill();
        Load();
        EXPECT_EQ(CountNeets(), 3);
        ExpectFirstNeets(kHouse);
        ExpectCleanReturn(money);
        // The encyclopedia keeps the type met.
        EXPECT_EQ(store()->getIntegerForKey("defeat6"), defeats + 1);
        EXPECT_EQ(store()->getIntegerForKey("neetNum"), 3);
    }
}

TEST_F(SaveKill, ANeetLeavingAtTheSaveNeverReturns) {
    const std::vector<Neet> saved = {kHouse[0], kHouse[2]};
    struct Moment {
        const char* name;
        bool removed;  // it has left the screen before the kill
    };
    for (const Moment m : {Moment{"killed while it leaves", false}, Moment{"killed after it left", true}}) {
        SCOPED_TRACE(m.name);
        Abandon();
        UseFolder(NewFolder());
        WriteSave({false, S, 900, 1, static_cast<int>(now_), kHouse});
        Load();
        DefeatWithCleaner(gm()->GetNeetPtr(1));
        const int souls = gm()->GetWaitSoul();
        ASSERT_GT(souls, 0);
        gm()->DataSave();
        // Paid with the save: the souls on the floor are in the saved money.
        const int money = store()->getIntegerForKey("money");
        EXPECT_EQ(money, souls);
        if (m.removed) PlayUntilRemoved(1);
        Kill();
        Load();
        EXPECT_EQ(CountNeets(), 2);
        ExpectFirstNeets(saved);
        ExpectCleanReturn(money);
    }
}

TEST_F(SaveKill, ANeetArrivedAfterTheSaveDoesNotExistAfterAKill) {
    WriteSave({false, S, 900, 1, static_cast<int>(now_), kHouse});
    // Records an older, fuller save left behind: they look like NEETs.
    WriteRecords({{7, 6, 0.0f}, {8, 4, 0.0f}, {12, 5, 0.0f}}, 4);
    Load();
    gm()->DataSave();
    gm()->CreateNeet();
    gm()->CreateNeet();
    ASSERT_EQ(store()->getIntegerForKey("neetNum"), 5);
    Kill();
    Load();
    EXPECT_EQ(CountNeets(), 3);
    ExpectFirstNeets(kHouse);
    ExpectCleanReturn(0);
}

TEST_F(SaveKill, BackgroundSaveThenForegroundThenKill) {
    // The save at the background; on return 45 s later, 4 arrivals and the hurt NEET's run-away
    // clock moved on; then the kill, and a start 2 s after it.
    now_ = S + 10;
    WriteSave({true, S, 900, 3, S + 10, kHouse});
    WriteRecords({{7, 6, 0.0f}, {8, 4, 0.0f}, {12, 5, 0.0f}, {7, 6, 0.0f}}, 4);
    Load();
    now_ = S + 100;
    gm()->DataSave();
    store()->setIntegerForKey("inBackGroundTime", S + 100);
    store()->flush();
    now_ = S + 145;
    gm()->BackGroundLoad();
    ASSERT_EQ(CountNeets(), 7);
    ASSERT_EQ(gm()->GetNeetPtr(1)->GetRunAwayTime(), 46.25f);
    now_ = S + 146;
    Kill();
    now_ = S + 147;
    Load();
    // The save's NEETs as saved, then the arrivals of the 47 s since the save.
    ExpectFirstNeets(kHouse);
    EXPECT_EQ(CountNeets(), 7);
    EXPECT_EQ(gm()->GetCreateNeetCount(), 7);
    EXPECT_EQ(store()->getIntegerForKey("neetNum"), 7);
    ExpectCleanReturn(0);
}

TEST_F(SaveKill, AStoreFromBeforeTheSavedCountStillLoads) {
    // Only the running count, which had outgrown the records: the absent fourth record reads as
    // type 0 at life 0, which would have dropped a soul on its first frame.
    WriteSave({false, S, 900, 1, static_cast<int>(now_), kHouse}, false);
    store()->setIntegerForKey("neetNum", 4);
    store()->flush();
    Load();
    EXPECT_EQ(CountNeets(), 3);
    ExpectFirstNeets(kHouse);
    ExpectCleanReturn(0);
    // From now on the records this load took are the ones a kill brings back.
    EXPECT_EQ(store()->getIntegerForKey("saveNeetNum"), 4);
    EXPECT_EQ(store()->getIntegerForKey("neetNum"), 3);
    gm()->CreateNeet();
    Kill();
    Load();
    EXPECT_EQ(CountNeets(), 3);
    ExpectFirstNeets(kHouse);
}

// With no background event the game still saves after every minute of play in the house, so a
// kill loses at most that minute; a save of any kind starts the minute again.
TEST_F(SaveKill, AMinuteOfPlaySavesTheGame) {
    WriteSave({false, S, 900, 1, static_cast<int>(now_), kHouse});
    Load();
    const int start = store()->getIntegerForKey("money");
    constexpr float kFrame = 1.0f / 60.0f;
    gm()->AddMoney(100);
    for (int i = 0; i < 59 * 60; ++i) gm()->UpdateAutoSave(kFrame);
    EXPECT_EQ(store()->getIntegerForKey("money"), start) << "saved before the minute was up";
    for (int i = 0; i < 61; ++i) gm()->UpdateAutoSave(kFrame);
    EXPECT_EQ(store()->getIntegerForKey("money"), start + 100);
    EXPECT_EQ(store()->getIntegerForKey("save"), 1);
    EXPECT_EQ(store()->getInteger64ForKey("saveTime"), gm()->GetRealTime());

    // A background save half-way restarts the minute.
    for (int i = 0; i < 30 * 60; ++i) gm()->UpdateAutoSave(kFrame);
    gm()->AddMoney(5);
    gm()->DataSave();
    gm()->AddMoney(7);
    for (int i = 0; i < 59 * 60; ++i) gm()->UpdateAutoSave(kFrame);
    EXPECT_EQ(store()->getIntegerForKey("money"), start + 105);
    // One long frame saves once.
    gm()->UpdateAutoSave(600.0f);
    EXPECT_EQ(store()->getIntegerForKey("money"), start + 112);
    Kill();
    Load();
    EXPECT_EQ(gm()->GetMoney(), start + 112);
}

// A power cut keeps only what was synced, and the store's commits are not (WAL,
// synchronous=NORMAL): an autosave must leave the save in the file itself, not only in its log.
TEST_F(SaveKill, AnAutosaveIsInTheFileItselfNotOnlyInItsLog) {
    WriteSave({false, S, 900, 1, static_cast<int>(now_), kHouse});
    Load();
    const int start = store()->getIntegerForKey("money");
    gm()->AddMoney(100);
    gm()->UpdateAutoSave(61.0f);
    ASSERT_EQ(store()->getIntegerForKey("money"), start + 100);

    engine::TempFolder alone("pelko-file-alone");
    ASSERT_TRUE(alone.ok());
    std::filesystem::copy_file(store()->getPath(), alone.file("settings.sqlite"));
    engine::SettingsStore file(alone.file("settings.sqlite"));
    EXPECT_EQ(file.getIntegerForKey("money"), start + 100);
    EXPECT_EQ(file.getInteger64ForKey("saveTime"), gm()->GetRealTime());
}

}  // namespace
}  // namespace save_test
