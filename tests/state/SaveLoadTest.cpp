// The saved game: a new game's values, a round trip of every stored field and NEET, and an
// edited or damaged save loading safely.
#include <climits>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "actors/CSoul.h"

namespace save_test {
namespace {

using SaveLoad = SaveTest;

// Leftovers are planted in two places, the store and the live manager, because a new game has to
// reset both. The expected values after Load() differ from every planted one, so a field that was
// simply left alone fails.
TEST_F(SaveLoad, NewGameStartsFromItsOwnValuesAndClearsTheCounters) {
    // Left by an earlier game that was never saved: a new game wipes them.
    store()->setIntegerForKey("defeat3", 7);
    store()->setBoolForKey("isNewZukan40", true);
    store()->setBoolForKey("isNewDiary16", true);
    store()->setIntegerForKey("isStartHelp", 1);
    store()->setIntegerForKey("neetNum", 4);
    store()->setIntegerForKey("revueCount", 9);
    store()->setBoolForKey("isRevue", true);
    store()->flush();
    // These four live in the manager rather than under a store key set here. Load() has to bring
    // them back to true, false, 10 and 0, or the last session's state would leak into the new
    // game.
    gm()->SetWhiteMoney(false);
    gm()->SetIsEndingSprite(true);
    gm()->SetCreateTiming(0);
    gm()->AddWaitSoul(15);

    Load();
    EXPECT_EQ(gm()->GetMoney(), 500);
    EXPECT_EQ(gm()->GetSocialReturnLevel(), 1);
    EXPECT_EQ(gm()->GetExp(), 0);
    EXPECT_EQ(gm()->GetEquipWeapon(), GameManager::TYPE_A);
    // TYPE_A starts at level 1 because it is also the equipped weapon; the rest start at 0.
    const int weapons[] = {1, 0, 0, 0, 0};
    for (int w = 0; w < GameManager::WEAPON_COUNT; ++w)
        EXPECT_EQ(gm()->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w)), weapons[w]) << w;
    for (int f = 0; f < GameManager::FOOD_COUNT; ++f) EXPECT_EQ(gm()->GetFoodSelectNum(f), 1) << f;
    EXPECT_EQ(gm()->GetNowSelectFood(), GameManager::WATER);
    EXPECT_EQ(gm()->GetPageType(), GameManager::ZUKAN);
    EXPECT_EQ(gm()->GetZukanPage(), 1);
    EXPECT_EQ(gm()->GetDiaryPage(), 1);
    EXPECT_EQ(gm()->GetDiaryNum(), 0);
    EXPECT_EQ(gm()->GetNoNewNeetCount(), 0);
    EXPECT_FALSE(gm()->GetCanCreateNeet());
    EXPECT_EQ(gm()->GetCreateStartTime(), 0);
    EXPECT_EQ(gm()->GetCreateTimeMax(), 0);
    // The count starts at 1, not 0, so the number of arrivals is this value minus 1. The window
    // tests below rely on that with their 1 + 90.
    EXPECT_EQ(gm()->GetCreateNeetCount(), 1);
    EXPECT_EQ(gm()->GetCreateTiming(), 10);
    EXPECT_EQ(gm()->GetWaitSoul(), 0);
    EXPECT_TRUE(gm()->GetIsWhiteMoney());
    EXPECT_FALSE(gm()->GetIsEndingSprite());
    EXPECT_EQ(gm()->GetHelpPtr(), nullptr);
    EXPECT_TRUE(gm()->GetBgm());
    EXPECT_TRUE(gm()->GetSe());
    EXPECT_TRUE(gm()->GetPush());
    EXPECT_EQ(CountNeets(), 0);

    // Loading a new game must not write "save". The second load after the kill below depends on
    // its absence to start from 500 money again.
    EXPECT_FALSE(store()->hasKey("save"));
    // The fallback of -1 separates a stored 0 from a missing key: the counters must really be
    // written, not just read as 0 by default. The flags below get the same proof from hasKey() and
    // a fallback of true.
    EXPECT_EQ(store()->getIntegerForKey("isStartHelp", -1), 0);
    EXPECT_EQ(store()->getIntegerForKey("neetNum", -1), 0);
    EXPECT_EQ(store()->getIntegerForKey("revueCount", -1), 0);
    EXPECT_TRUE(store()->hasKey("isRevue"));
    EXPECT_FALSE(store()->getBoolForKey("isRevue", true));
    // Keys are numbered from 1 while type indexes start at 0, so the 40 types use "defeat1" to
    // "defeat40".
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(store()->getIntegerForKey(("defeat" + std::to_string(n)).c_str(), -1), 0) << n;
        const std::string zukan = "isNewZukan" + std::to_string(n);
        EXPECT_TRUE(store()->hasKey(zukan.c_str()) && !store()->getBoolForKey(zukan.c_str(), true)) << n;
    }
    for (int n = 1; n <= 16; ++n) {
        const std::string diary = "isNewDiary" + std::to_string(n);
        EXPECT_TRUE(store()->hasKey(diary.c_str()) && !store()->getBoolForKey(diary.c_str(), true)) << n;
    }

    // Killed before the first save: still a new game.
    Kill();
    Load();
    EXPECT_FALSE(store()->hasKey("save"));
    EXPECT_EQ(gm()->GetMoney(), 500);
}

TEST_F(SaveLoad, EveryStoredFieldAndNeetComesBackAfterAKill) {
    struct Flags {
        bool bgm, se, push;
    };
    // Each flag is tried both on and off. In the second and third rows se differs from the other
    // two, so a load that mixed it up with one of them would fail.
    for (const Flags flags :
         {Flags{false, false, false}, Flags{false, true, false}, Flags{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << flags.bgm << flags.se << flags.push);
        UseFolder(NewFolder());
        Load();
        // A window opened 100 s ago, 30 min long.
        now_ -= 100;
        // The start is taken from the clock, which is why now_ is stepped back around this call.
        // The load happens 5 s after the save, so the start is expected at now_ - 105 further
        // down.
        gm()->SetCreateStartTime();
        now_ += 100;
        gm()->SetCanCreateNeet(true);
        gm()->SetCreateTimeMax(1800);
        for (int i = 0; i < 6; ++i) gm()->AddCreateNeetCount();
        // A new game already holds 500, so this makes 12345. The 10 waiting souls of the next line
        // are paid in by the save, which gives the 12355 checked in the store and after the load.
        gm()->AddMoney(12345 - 500);
        gm()->AddWaitSoul(10);
        gm()->AddExp(17);
        for (int i = 0; i < 6; ++i) gm()->AddSocialReturnLevel();
        gm()->AddWeaponLv(GameManager::TYPE_A);
        gm()->AddWeaponLv(GameManager::TYPE_A);
        gm()->AddWeaponLv(GameManager::TYPE_B);
        for (int i = 0; i < 4; ++i) gm()->AddWeaponLv(GameManager::TYPE_C);
        // A single step takes TYPE_E from 0 straight to 5, while the other types rise one level at
        // a time: TYPE_A goes from 1 to 3 in two steps, TYPE_C from 0 to 4 in four.
        gm()->AddWeaponLv(GameManager::TYPE_E);
        gm()->SetEquipWeapon(GameManager::TYPE_C);
        const int foods[] = {2, 5, 3, 4, 2};
        for (int f = 0; f < GameManager::FOOD_COUNT; ++f) gm()->SetFoodSelectNum(f, foods[f]);
        gm()->SetNowSelectFood(GameManager::DVD);
        // The second argument picks the book: true turns the zukan pages, 1 to 6 in five steps,
        // and false the diary pages, 1 to 3 in two.
        for (int i = 0; i < 5; ++i) gm()->AddPage(1, true);
        for (int i = 0; i < 2; ++i) gm()->AddPage(1, false);
        gm()->SetPageType(GameManager::DIARY);
        for (int i = 0; i < 9; ++i) gm()->AddDiaryNum();
        for (int i = 0; i < 4; ++i) gm()->AddNoNewNeetCount();
        gm()->SetBgm(flags.bgm);
        gm()->SetSe(flags.se);
        gm()->SetPush(flags.push);
        // Registry gaps close up: the records are packed in slot order.
        const std::vector<Neet> house = {{2, 3, 0.0f}, {16, 2, 1.75f}, {0, 1, 0.1f}, {38, 1, 7.0f / 3.0f}};
        PutNeet(0, house[0]);
        PutNeet(2, house[1]);
        PutNeet(3, house[2]);
        PutNeet(7, house[3]);
        gm()->DataSave();

        EXPECT_EQ(store()->getIntegerForKey("save"), 1);
        EXPECT_EQ(store()->getIntegerForKey("money"), 12355);
        EXPECT_EQ(store()->getIntegerForKey("saveTime"), now_);
        // Record numbers start at 1 and follow the order of the occupied slots, so the NEET in
        // slot 2 becomes record 2 and the one in slot 7 becomes record 4.
        EXPECT_EQ(store()->getIntegerForKey("nowNeetType2"), 16);
        EXPECT_EQ(store()->getIntegerForKey("nowNeetLife2"), 2);
        // 7/3 has no exact binary form, so this exact comparison passes only if the store gives
        // back the very same float.
        EXPECT_EQ(store()->getFloatForKey("runAwayTime4"), 7.0f / 3.0f);

        Kill();
        now_ += 5;
        Load();
        EXPECT_EQ(gm()->GetMoney(), 12355);
        // The souls were turned into money by the save. If they also came back as waiting, they
        // would be paid twice.
        EXPECT_EQ(gm()->GetWaitSoul(), 0);
        EXPECT_EQ(gm()->GetExp(), 17);
        EXPECT_EQ(gm()->GetSocialReturnLevel(), 7);
        const int weapons[] = {3, 1, 4, 0, 5};
        for (int w = 0; w < GameManager::WEAPON_COUNT; ++w)
            EXPECT_EQ(gm()->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w)), weapons[w]) << w;
        EXPECT_EQ(gm()->GetEquipWeapon(), GameManager::TYPE_C);
        for (int f = 0; f < GameManager::FOOD_COUNT; ++f) EXPECT_EQ(gm()->GetFoodSelectNum(f), foods[f]) << f;
        EXPECT_EQ(gm()->GetNowSelectFood(), GameManager::DVD);
        EXPECT_EQ(gm()->GetZukanPage(), 6);
        EXPECT_EQ(gm()->GetDiaryPage(), 3);
        EXPECT_EQ(gm()->GetPageType(), GameManager::DIARY);
        EXPECT_EQ(gm()->GetDiaryNum(), 9);
        EXPECT_EQ(gm()->GetNoNewNeetCount(), 4);
        EXPECT_EQ(gm()->GetBgm(), flags.bgm);
        EXPECT_EQ(gm()->GetSe(), flags.se);
        EXPECT_EQ(gm()->GetPush(), flags.push);
        EXPECT_TRUE(gm()->GetCanCreateNeet());
        EXPECT_EQ(gm()->GetCreateStartTime(), now_ - 105);
        EXPECT_EQ(gm()->GetCreateTimeMax(), 1800);
        // 5 s after the save: no arrival yet.
        EXPECT_EQ(gm()->GetCreateNeetCount(), 7);
        EXPECT_EQ(gm()->GetCreateTiming(), 10);
        ExpectFirstNeets(house);
        EXPECT_EQ(CountNeets(), 4);
        // Neglect counts from the window's end, and this window is 105 s into its 1800, so the
        // time away adds nothing.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(gm()->GetNeetPtr(i)->GetKareTime(), 0.0f) << i;
        Abandon();
    }
}

// Five slots are filled and two must be written. The other three are dropped for different
// reasons: no life left, marked for deletion, and defeated but still on screen.
TEST_F(SaveLoad, OnlyTheNeetsStillInTheHouseAreWritten) {
    Load();
    // Left from an earlier save with more NEETs.
    WriteRecords({{5, 4, 0.0f}, {5, 4, 0.0f}, {5, 4, 0.0f}, {9, 2, 3.0f}});
    const Neet kept[] = {{2, 3, 0.0f}, {3, 1, 2.5f}};
    PutNeet(0, kept[0]);
    // Life 0 and still running away.
    PutNeet(1, {11, 0, 1.0f});
    // Its life is 2, so nothing but the OnCanDelete() call can keep it out of the save.
    CNeetBase* gone = PutNeet(2, {4, 2, 0.0f});
    gone->OnCanDelete();
    // Defeated and leaving; withering has given it a life again.
    CNeetBase* leaving = PutNeet(3, {6, 6, 0.0f});
    DefeatWithCleaner(leaving);
    leaving->AddKareTime(30000);
    leaving->Update(1.0f / 60.0f);
    // These asserts pin down the awkward case: defeated, yet with life 1 and not deletable. A save
    // that looked at life and CanDelete() alone would write it, so the state has to be checked
    // too.
    ASSERT_EQ(leaving->GetNeetState(), CNeetBase::NEET_STATE_DEFEAT);
    ASSERT_EQ(leaving->GetLife(), 1);
    ASSERT_FALSE(leaving->CanDelete());
    PutNeet(4, kept[1]);
    gm()->DataSave();

    EXPECT_EQ(store()->getIntegerForKey("saveNeetNum"), 2);
    EXPECT_EQ(store()->getIntegerForKey("nowNeetType1"), 2);
    EXPECT_EQ(store()->getIntegerForKey("nowNeetType2"), 3);
    EXPECT_EQ(store()->getFloatForKey("runAwayTime2"), 2.5f);
    // Records past the last one written keep what they held.
    EXPECT_EQ(store()->getIntegerForKey("nowNeetType3"), 5);
    // The leftover records 3 and 4 describe living NEETs. The count of 2 after the reload shows
    // that the load stops at "saveNeetNum" and never reaches them.
    EXPECT_EQ(store()->getIntegerForKey("nowNeetType4"), 9);

    Kill();
    Load();
    EXPECT_EQ(CountNeets(), 2);
    ExpectFirstNeets({kept[0], kept[1]});
}

TEST_F(SaveLoad, ASoulOnTheFloorComesBackAsMoney) {
    Load();
    // This soul is worth 5, which shows as waiting money as soon as it exists. The save adds it to
    // the starting 500, and the load returns 505 with no soul on the floor.
    gm()->SetSoul(0, new CSoul(engine::Vec2(320, 568), false));
    ASSERT_EQ(gm()->GetWaitSoul(), 5);
    gm()->DataSave();
    Kill();
    Load();
    EXPECT_EQ(gm()->GetMoney(), 505);
    EXPECT_EQ(gm()->GetWaitSoul(), 0);
    EXPECT_EQ(CountSouls(), 0);
}

// A base save that loads cleanly, then one key edited.
TEST_F(SaveLoad, AnEditedSaveLoadsEveryFieldInRange) {
    using Get = std::function<int()>;
    // The getters call gm() when they run, not when the table is built, so each one reads the
    // state left by its own case's Load(). Enums are cast to int to share one signature.
    const Get zukanPage = [] { return gm()->GetZukanPage(); };
    const Get diaryPage = [] { return gm()->GetDiaryPage(); };
    const Get pageType = [] { return static_cast<int>(gm()->GetPageType()); };
    const Get food = [] { return static_cast<int>(gm()->GetNowSelectFood()); };
    const Get weapon = [] { return static_cast<int>(gm()->GetEquipWeapon()); };
    const Get typeA = [] { return gm()->GetWeaponLv(GameManager::TYPE_A); };
    const Get typeB = [] { return gm()->GetWeaponLv(GameManager::TYPE_B); };
    const Get typeC = [] { return gm()->GetWeaponLv(GameManager::TYPE_C); };
    const Get typeE = [] { return gm()->GetWeaponLv(GameManager::TYPE_E); };
    const Get potato = [] { return gm()->GetFoodSelectNum(GameManager::POTATO); };
    const Get book = [] { return gm()->GetFoodSelectNum(GameManager::BOOK); };
    const Get level = [] { return gm()->GetSocialReturnLevel(); };
    const Get diaryNum = [] { return gm()->GetDiaryNum(); };
    const Get money = [] { return gm()->GetMoney(); };
    const Get exp = [] { return gm()->GetExp(); };
    const Get count = [] { return gm()->GetCreateNeetCount(); };
    const Get start = [] { return gm()->GetCreateStartTime(); };
    const Get length = [] { return gm()->GetCreateTimeMax(); };
    const Get neets = [] { return CountNeets(); };
    struct Case {
        const char* key;
        int stored;
        Get loaded;
        int expected;
        // True when a log line must name the key; false demands that no line does.
        bool logged;
    };
    // Most keys are tried on both sides of a limit: zukanPage 8 is kept, 9 is refused. A refused
    // value falls back to a fixed starting value, not to the nearest bound: diaryPage 5 gives 1
    // rather than 4, and money -1 gives 500.
    const Case cases[] = {
        {"zukanPage", 0, zukanPage, 1, true},
        {"zukanPage", 9, zukanPage, 1, true},
        {"zukanPage", 8, zukanPage, 8, false},
        {"diaryPage", -1, diaryPage, 1, true},
        {"diaryPage", 5, diaryPage, 1, true},
        {"diaryPage", 4, diaryPage, 4, false},
        {"pageType", 2, pageType, 0, true},
        {"pageType", 1, pageType, 1, false},
        {"nowSelectFood", 5, food, 0, true},
        {"nowSelectFood", -1, food, 0, true},
        {"nowSelectFood", 4, food, 4, false},
        {"equipWeapon", 7, weapon, 0, true},
        {"equipWeapon", 4, weapon, 4, false},
        {"TYPE_A", 6, typeA, 1, true},
        {"TYPE_A", 0, typeA, 0, false},
        {"TYPE_B", -2, typeB, 0, true},
        {"TYPE_C", 9, typeC, 0, true},
        {"TYPE_E", 5, typeE, 5, false},
        {"potato", 0, potato, 1, true},
        {"potato", 6, potato, 1, true},
        {"book", 5, book, 5, false},
        {"socialReturnLevel", 0, level, 1, true},
        {"socialReturnLevel", 100, level, 1, true},
        {"socialReturnLevel", 99, level, 99, false},
        {"diaryNum", 17, diaryNum, 0, true},
        {"diaryNum", -3, diaryNum, 0, true},
        {"diaryNum", 16, diaryNum, 16, false},
        {"money", -1, money, 500, true},
        {"money", 999999, money, 999999, false},
        // Money at the cap plus souls on the floor: collecting them stops at the cap.
        {"money", 1000004, money, 999999, false},
        {"exp", -5, exp, 0, true},
        {"createNeetCount", -4, count, 1, true},
        {"createNeetCount", INT_MAX, count, 1, true},
        {"createStartTime", -100, start, 0, true},
        {"createTimeMax", -1, length, 0, true},
        {"createTimeMax", INT_MAX, length, 0, true},
        {"createTimeMax", 28800, length, 28800, false},
        {"saveNeetNum", 51, neets, 0, true},
        {"saveNeetNum", -1, neets, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.stored);
        // A fresh folder for each case keeps an earlier edited key from reaching the next one.
        UseFolder(NewFolder());
        WriteSave({false, 0, 0, 1, static_cast<int>(now_), {{2, 3, 0.0f}, {5, 4, 0.0f}}});
        // The edit comes after WriteSave(), which lays down the complete valid save; the other way
        // round it could be overwritten.
        store()->setIntegerForKey(c.key, c.stored);
        store()->flush();
        std::vector<std::string> lines;
        engine::setLogSink([&](const std::string&, const std::string& line) { lines.push_back(line); });
        Load();
        // The sink holds a reference to lines, which dies at the end of this pass, so it has to be
        // removed before then.
        engine::setLogSink(nullptr);
        EXPECT_EQ(c.loaded(), c.expected);
        bool named = false;
        for (const std::string& line : lines) named = named || line.find(c.key) != std::string::npos;
        EXPECT_EQ(named, c.logged);
        Abandon();
    }
}

TEST_F(SaveLoad, DamagedNeetRecordsAreSkippedOrMendedOthersLoadUnchanged) {
    WriteSave({false, 0, 0, 1, static_cast<int>(now_), {}});
    WriteRecords({{40, 3, 0.0f},
                  {-1, 3, 0.0f},
                  {2, 0, 0.0f},
                  {2, -3, 0.0f},
                  {5, 2, std::nanf("")},
                  {39, 1, INFINITY},
                  {0, 1, 0.5f},
                  {16, 9999, 2.0f}});
    // WriteSave() was given no NEETs, so the count is set by hand to make the load look at all
    // eight records.
    store()->setIntegerForKey("saveNeetNum", 8);
    store()->flush();
    Load();
    // A skipped record leaves its slot empty instead of pulling the later ones forward: records 5
    // to 8 land in slots 4 to 7. Types 40 and -1 and lives 0 and -3 are skipped, while a run-away
    // time of NaN or infinity is mended to 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gm()->GetNeetPtr(i), nullptr) << i;
    const Neet expected[] = {{5, 2, 0.0f}, {39, 1, 0.0f}, {0, 1, 0.5f}, {16, 9999, 2.0f}};
    for (int i = 0; i < 4; ++i) {
        const CNeetBase* neet = gm()->GetNeetPtr(4 + i);
        ASSERT_NE(neet, nullptr) << i;
        EXPECT_EQ(neet->GetNeetType(), expected[i].type) << i;
        EXPECT_EQ(neet->GetLife(), expected[i].life) << i;
        EXPECT_EQ(neet->GetRunAwayTime(), expected[i].runAway) << i;
    }
    // The running count follows the NEETs that really loaded, 4 of the 8 records.
    EXPECT_EQ(store()->getIntegerForKey("neetNum"), 4);
    // A damaged record stays skipped on every load until the next save.
    Kill();
    Load();
    EXPECT_EQ(CountNeets(), 4);
    EXPECT_EQ(gm()->GetNeetPtr(0), nullptr);
}

TEST_F(SaveLoad, AWindowOpenForDecadesFillsTheHouseAndStops) {
    // "saveTime" lost: the open window counts every second since 1970.
    WriteSave({true, static_cast<int>(now_) - 10, 900, 1, 0, {}});
    store()->setIntegerForKey("saveTime", 0);
    store()->flush();
    Load();
    // The house fills up while the arrivals go on being counted, so the count below passes the
    // number of slots.
    EXPECT_EQ(CountNeets(), GameManager::NEET_SLOTS);
    // A 900 s window has at most 90 arrivals, whatever the save says.
    EXPECT_EQ(gm()->GetCreateNeetCount(), 1 + 90);
    // Whether the window is open depends on its start and length, not on "saveTime": it is 10 s
    // into 900 and stays open.
    EXPECT_TRUE(gm()->GetCanCreateNeet());
}

// Counts the generator's draws; a load that would draw without end is stopped by a throw.
class DrawLimit : public CRandom::Replay {
public:
    // The constructor installs the object as the generator's replay and the destructor takes it
    // out again, so it must stay in scope for as long as draws are to be counted.
    explicit DrawLimit(int limit) : limit_(limit) { CRandom::SetReplay(this); }
    ~DrawLimit() override { CRandom::SetReplay(nullptr); }
    // Returning false with the output untouched means that the draw is counted but no value is
    // supplied.
    bool NextInt(int, int, int&) override { return Count(); }
    bool NextFloat(float, float, float&) override { return Count(); }

private:
    bool Count() {
        // The draw is counted before the comparison, so a limit of 100 lets 100 draws through and
        // throws on the next.
        if (++draws_ > limit_) throw std::runtime_error("the load keeps drawing");
        return false;
    }
    int limit_;
    int draws_ = 0;
};

// With no type that can arrive (negative defeat counts), each arrival makes nothing and the
// house never fills: damaged times must not turn into millions of attempts.
TEST_F(SaveLoad, DamagedTimesWithNothingToArriveLoadAtOnce) {
    struct Case {
        const char* what;
        int createStartTime;  // from now
        int createTimeMax;
        // An offset of -now gives a stored time of 0, the same as a lost "saveTime".
        int saveTime;          // from now
        int inBackGroundTime;  // from now; 1 = no background return
        // An upper limit, not an exact count, as a load may give up sooner when nothing can
        // arrive.
        int countAfter;
    };
    // The offsets are added as plain int, so now + 140000000 has to stay within INT_MAX,
    // 2147483647.
    const int now = static_cast<int>(now_);
    const Case cases[] = {
        {"saveTime lost, window open", -10, 900, -now, 1, 1 + 90},
        {"window starts in the future, zero length", 140000000, 0, -1000, 1, 1},
        {"background since 1970, window open", -10, 900, -5, -now, 1 + 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseFolder(NewFolder());
        WriteSave({true, now + c.createStartTime, c.createTimeMax, 1, now + c.saveTime, {}});
        for (int t = 0; t < GameManager::TYPE_COUNT; ++t) store()->setIntegerForKey(NeetDefeatKey(t), -1);
        store()->flush();
        // Created after the save is written, so setup is not counted. One allowance covers both
        // Load() and BackGroundLoad(), and it is gone before the next case installs its own.
        DrawLimit limit(2 * GameManager::NEET_SLOTS);
        EXPECT_NO_THROW(Load());
        if (c.inBackGroundTime != 1) {
            // In the last case the save is just 5 s old, too short for an arrival in Load(). The
            // huge gap is met here, where the background time becomes 0.
            store()->setIntegerForKey("inBackGroundTime", now + c.inBackGroundTime);
            EXPECT_NO_THROW(gm()->BackGroundLoad());
        }
        // An empty house shows that the negative defeat counts did block every type, so the
        // full-house stop never came into play.
        EXPECT_EQ(CountNeets(), 0);
        EXPECT_LE(gm()->GetCreateNeetCount(), c.countAfter);
        Abandon();
    }
}

}  // namespace
}  // namespace save_test
