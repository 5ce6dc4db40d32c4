/*
 * Checks the rules GameManager keeps for its own values: limits on money, food quantities and book
 * pages, pointer registries with their fill counts, hit rectangles, and times taken from the
 * clock. Most tests act on a fresh GameManager, either the fixture's or one built per table row,
 * so no value carries over from case to case. The audio engine, clock source and settings store
 * are shared by the whole process. The fixture swaps in a null audio backend and lets a test
 * freeze the clock, then undoes both. Two tests at the end use no fixture: one checks the
 * sound-effect table, the other the count of defeated types that is derived from the store.
 */
#include "state/GameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/NeetTables.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "state/SeName.h"

namespace {

// The settings store is not reset between tests, so a test that reads a key has to write it first.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioEngine::getInstance()->setBackend(&audio_);
        // Taking the effects also empties the list, so sounds played before this test cannot show
        // up in its expectations.
        engine::AudioEngine::getInstance()->takePlayedEffects();
    }
    // The backend is a member of the fixture and dies with it, so the engine has to let go of it
    // here. Clearing the clock source ends the frozen time, and the drain releases what the test
    // left in the autorelease pool.
    void TearDown() override {
        engine::AudioEngine::getInstance()->setBackend(nullptr);
        engine::Clock::setSource({});
        engine::AutoreleasePool::getInstance().drain();
    }

    // The clock stands still at this value until the next call, so code under test sees the same
    // time however long it runs. The lambda copies both numbers and stays valid after this
    // function returns.
    static void SetClock(int64_t seconds, int64_t microseconds) {
        engine::Clock::setSource([=] { return engine::WallTime{seconds, microseconds}; });
    }

    engine::NullAudioBackend audio_;
    std::unique_ptr<GameManager> gm_ = std::make_unique<GameManager>();
};

// This reads the process-wide instance instead of gm_, so it holds only as long as nothing run
// earlier in the same process has attached a scene or raised a flag on it.
TEST_F(GameManagerTest, SingletonIsOneObjectWithNothingAttached) {
    GameManager* gm = GameManager::GetInstance();
    EXPECT_EQ(gm, GameManager::GetInstance());
    EXPECT_EQ(gm->GetMainScene(), nullptr);
    EXPECT_EQ(gm->GetMotherData(), nullptr);
    EXPECT_FALSE(gm->GetIsGameMain());
    EXPECT_FALSE(gm->GetIsOpenMenu());
}

TEST_F(GameManagerTest, AddMoneyCapsAtTheTopButHasNoFloor) {
    struct Case {
        int start;
        int add;
        int expected;
    };
    // The cap applies to the sum: 999998 + 5 would be 1000003 and becomes 999999. Below zero
    // nothing is corrected, so 100 - 150 stays at -50.
    const Case cases[] = {
        {0, 999999, 999999}, {0, 1000000, 999999}, {999998, 5, 999999}, {999999, 1, 999999},
        {500, -200, 300},    {100, -150, -50},     {0, -1, -1},         {999999, -999999, 0},
    };
    for (const Case& c : cases) {
        GameManager gm;
        // The start value also goes through AddMoney, from the 0 of a new object, so a start above
        // 999999 in the table would already be capped here.
        gm.AddMoney(c.start);
        gm.AddMoney(c.add);
        EXPECT_EQ(gm.GetMoney(), c.expected) << c.start << " + " << c.add;
    }
}

TEST_F(GameManagerTest, AddFoodSelectNumClampsToOneToFive) {
    struct Case {
        int start;
        int delta;
        int expected;
    };
    // The last two rows start outside the range. A delta of 0 still pulls 0 up to 1 and 9 down to
    // 5, because the clamp works on the result and does not depend on the size of the step.
    const Case cases[] = {
        {1, -1, 1}, {5, 1, 5},  {3, -3, 1}, {3, -7, 1}, {2, 1, 3},
        {4, -1, 3}, {2, 10, 5}, {0, 0, 1},  {9, 0, 5},
    };
    for (const Case& c : cases) {
        // The setter does not clamp, which is what makes the out-of-range starts possible.
        gm_->SetFoodSelectNum(GameManager::DRINK, c.start);
        gm_->AddFoodSelectNum(GameManager::DRINK, c.delta);
        EXPECT_EQ(gm_->GetFoodSelectNum(GameManager::DRINK), c.expected) << c.start << " + " << c.delta;
    }
}

TEST_F(GameManagerTest, FoodQuantitiesAreKeptPerFood) {
    for (int f = GameManager::WATER; f <= GameManager::BOOK; ++f) gm_->SetFoodSelectNum(f, f + 1);
    gm_->AddFoodSelectNum(GameManager::POTATO, 1);
    gm_->AddFoodSelectNum(GameManager::BOOK, -1);
    // The food values double as indices here. The loop stored 1, 2, 3, 4, 5; potato then went from
    // 2 to 3 and book from 5 to 4, while the other three kept their values.
    const int expected[] = {1, 3, 3, 4, 4};
    for (int f = GameManager::WATER; f <= GameManager::BOOK; ++f)
        EXPECT_EQ(gm_->GetFoodSelectNum(f), expected[f]);
}

TEST_F(GameManagerTest, SetFoodSelectNumStoresUnclamped) {
    gm_->SetFoodSelectNum(GameManager::WATER, 7);
    EXPECT_EQ(gm_->GetFoodSelectNum(GameManager::WATER), 7);
}

TEST_F(GameManagerTest, AddWeaponLvSetsTypeEOutrightAndRaisesTheOthersByOne) {
    // One call takes TYPE_E from 0 straight to 5, and a repeat leaves it at 5 instead of adding to
    // it.
    gm_->AddWeaponLv(GameManager::TYPE_E);
    EXPECT_EQ(gm_->GetWeaponLv(GameManager::TYPE_E), 5);
    gm_->AddWeaponLv(GameManager::TYPE_E);
    EXPECT_EQ(gm_->GetWeaponLv(GameManager::TYPE_E), 5);

    gm_->AddWeaponLv(GameManager::TYPE_A);
    EXPECT_EQ(gm_->GetWeaponLv(GameManager::TYPE_A), 1);
    gm_->AddWeaponLv(GameManager::TYPE_A);
    EXPECT_EQ(gm_->GetWeaponLv(GameManager::TYPE_A), 2);
    // No cap below TYPE_E: the weapon windows decide.
    for (int i = 0; i < 7; ++i) gm_->AddWeaponLv(GameManager::TYPE_D);
    EXPECT_EQ(gm_->GetWeaponLv(GameManager::TYPE_D), 7);

    EXPECT_EQ(gm_->GetWeaponLv(GameManager::TYPE_B), 0);
    EXPECT_EQ(gm_->GetWeaponLv(GameManager::TYPE_C), 0);
}

TEST_F(GameManagerTest, ResetExpPaysFiveTimesTheCurrentLevel) {
    for (int i = 0; i < 3; ++i) gm_->AddSocialReturnLevel();
    ASSERT_EQ(gm_->GetSocialReturnLevel(), 3);
    gm_->AddExp(17);
    // The cost is 5 × level 3 = 15, so 17 leaves 2. The level itself is untouched, so the second
    // reset costs 15 again and ends at -13.
    gm_->ResetExp();
    EXPECT_EQ(gm_->GetExp(), 2);
    // No floor either.
    gm_->ResetExp();
    EXPECT_EQ(gm_->GetExp(), -13);
}

// A new object counts from 0, but a reset goes to 1. With an interval of 10 s, a count of 1 puts
// the first arrival of a window after 10 s and not at its opening.
TEST_F(GameManagerTest, AnArrivalWindowCountStartsAtOne) {
    gm_->AddCreateNeetCount();
    gm_->AddCreateNeetCount();
    EXPECT_EQ(gm_->GetCreateNeetCount(), 2);
    gm_->ResetCreateNeetCount();
    EXPECT_EQ(gm_->GetCreateNeetCount(), 1);
}

TEST_F(GameManagerTest, GameMainFlagIsNeverCleared) {
    EXPECT_FALSE(gm_->GetIsGameMain());
    gm_->OnIsGameMain();
    // The second call shows that this sets the flag and does not toggle it.
    gm_->OnIsGameMain();
    EXPECT_TRUE(gm_->GetIsGameMain());
}

// --- pages ---

class AddPageTest : public GameManagerTest {
protected:
    // Pages hold no value before a load: walk up from 0 to the wanted page.
    void GoToPage(bool zukan, int page) {
        // AddPage stops without complaint at the last page, so the page reached is asserted before
        // the test goes on. The sounds of the walk are then thrown away, leaving only those of the
        // step under test.
        for (int i = 0; i < page; ++i) gm_->AddPage(1, zukan);
        ASSERT_EQ(zukan ? gm_->GetZukanPage() : gm_->GetDiaryPage(), page);
        engine::AudioEngine::getInstance()->takePlayedEffects();
    }
};

TEST_F(AddPageTest, MovesInsideTheRangeWithTheTurnSoundAndClampsSilentlyAtTheEnds) {
    struct Case {
        bool zukan;
        int start;
        int d;
        int expected;
        bool sound;
    };
    // The zukan runs from page 1 to 8 and the diary from 1 to 4. The sound goes with an actual
    // change of page: 7 to 8 plays it, while a step from 8 that stays on 8 is silent.
    const Case cases[] = {
        {true, 8, 1, 8, false}, {true, 1, -1, 1, false}, {true, 7, 1, 8, true},    {true, 2, -1, 1, true},
        {true, 4, 1, 5, true},  {false, 2, -1, 1, true}, {false, 1, -1, 1, false}, {false, 4, 1, 4, false},
        {false, 3, 1, 4, true}, {false, 4, -1, 3, true},
    };
    for (const Case& c : cases) {
        // GoToPage can only climb from page 0, so each row needs a new object.
        gm_ = std::make_unique<GameManager>();
        GoToPage(c.zukan, c.start);
        gm_->AddPage(c.d, c.zukan);
        const int page = c.zukan ? gm_->GetZukanPage() : gm_->GetDiaryPage();
        EXPECT_EQ(page, c.expected) << (c.zukan ? "zukan " : "diary ") << c.start << " " << c.d;
        const std::vector<std::string> expectedSounds =
            c.sound ? std::vector<std::string>{"SYS_004.mp3"} : std::vector<std::string>{};
        EXPECT_EQ(engine::AudioEngine::getInstance()->takePlayedEffects(), expectedSounds)
            << (c.zukan ? "zukan " : "diary ") << c.start << " " << c.d;
    }
}

TEST_F(AddPageTest, TheTwoBooksTurnIndependently) {
    GoToPage(true, 5);
    GoToPage(false, 2);
    gm_->AddPage(1, true);
    EXPECT_EQ(gm_->GetZukanPage(), 6);
    EXPECT_EQ(gm_->GetDiaryPage(), 2);
    gm_->AddPage(-1, false);
    EXPECT_EQ(gm_->GetZukanPage(), 6);
    EXPECT_EQ(gm_->GetDiaryPage(), 1);
}

TEST_F(AddPageTest, TheTurnSoundIgnoresTheEffectsOption) {
    GoToPage(true, 3);
    gm_->SetSe(false);
    gm_->AddPage(-1, true);
    EXPECT_EQ(engine::AudioEngine::getInstance()->takePlayedEffects(),
              std::vector<std::string>{"SYS_004.mp3"});
}

// --- registries ---

// Registered objects are only compared, never reached: distinct addresses are enough.
alignas(16) unsigned char objectStorage[4][16];
// The result is an address for comparison and must never be dereferenced, since no T lives there.
// The same index gives the same address for every T.
template <typename T>
T* Object(int i) {
    return reinterpret_cast<T*>(objectStorage[i]);
}

TEST_F(GameManagerTest, RegistriesStartEmpty) {
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) EXPECT_EQ(gm_->GetNeetPtr(i), nullptr);
    for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) {
        EXPECT_EQ(gm_->GetSoulPtr(i), nullptr);
        EXPECT_EQ(gm_->GetAttackEffectPtr(i), nullptr);
        EXPECT_EQ(gm_->GetAlphaEffectPtr(i), nullptr);
    }
    EXPECT_EQ(gm_->GetHelpPtr(), nullptr);
}

TEST_F(GameManagerTest, NeetSlotsHoldWhatIsStored) {
    gm_->SetPtrNeet(0, Object<CNeetBase>(0));
    gm_->SetPtrNeet(49, Object<CNeetBase>(1));
    EXPECT_EQ(gm_->GetNeetPtr(0), Object<CNeetBase>(0));
    EXPECT_EQ(gm_->GetNeetPtr(49), Object<CNeetBase>(1));
    EXPECT_EQ(gm_->GetNeetPtr(48), nullptr);
    gm_->SetPtrNeet(0, nullptr);
    EXPECT_EQ(gm_->GetNeetPtr(0), nullptr);
}

// The three pointer registries share one contract; run it on each.
struct RegistryOps {
    const char* name;
    void (*set)(GameManager&, int, void*);
    // The lambdas for this field spell out their void* return type: one that returned CSoul* or
    // CEffect* would not convert to this function pointer.
    void* (*get)(const GameManager&, int);
    bool (*isThere)(const GameManager&, void*);
    void (*erase)(GameManager&, void*);
    int (*filled)(const GameManager&);
};

// Each row is run through every registry test below, so a further registry with the same contract
// needs only a row here.
const RegistryOps kRegistries[] = {
    {"souls", [](GameManager& g, int i, void* p) { g.SetSoul(i, static_cast<CSoul*>(p)); },
     [](const GameManager& g, int i) -> void* { return g.GetSoulPtr(i); },
     [](const GameManager& g, void* p) { return g.isThereSoul(static_cast<CSoul*>(p)); },
     [](GameManager& g, void* p) { g.DeleteSoulData(static_cast<CSoul*>(p)); },
     [](const GameManager& g) { return g.FilledSouls(); }},
    {"attackEffects", [](GameManager& g, int i, void* p) { g.SetAttackEffect(i, static_cast<CEffect*>(p)); },
     [](const GameManager& g, int i) -> void* { return g.GetAttackEffectPtr(i); },
     [](const GameManager& g, void* p) { return g.isThereAttackEffect(static_cast<CEffect*>(p)); },
     [](GameManager& g, void* p) { g.DeleteAttackEffect(static_cast<CEffect*>(p)); },
     [](const GameManager& g) { return g.FilledAttackEffects(); }},
    {"alphaEffects", [](GameManager& g, int i, void* p) { g.SetAlphaEffect(i, static_cast<CEffect*>(p)); },
     [](const GameManager& g, int i) -> void* { return g.GetAlphaEffectPtr(i); },
     [](const GameManager& g, void* p) { return g.isThereAlphaEffect(static_cast<CEffect*>(p)); },
     [](GameManager& g, void* p) { g.DeleteAlphaEffect(static_cast<CEffect*>(p)); },
     [](const GameManager& g) { return g.FilledAlphaEffects(); }},
};

TEST_F(GameManagerTest, FindingLooksAtEverySlotUpToTheLast) {
    for (const RegistryOps& r : kRegistries) {
        GameManager gm;
        void* a = objectStorage[0];
        EXPECT_FALSE(r.isThere(gm, a)) << r.name;
        // 255 is the last slot, so a search that stopped one short would miss the object. Moving
        // it to slot 0 afterwards covers the other end.
        r.set(gm, 255, a);
        EXPECT_TRUE(r.isThere(gm, a)) << r.name;
        EXPECT_FALSE(r.isThere(gm, objectStorage[1])) << r.name;
        r.set(gm, 255, nullptr);
        r.set(gm, 0, a);
        EXPECT_TRUE(r.isThere(gm, a)) << r.name;
    }
}

TEST_F(GameManagerTest, DeletingDataClearsEverySlotOfThatObjectOnly) {
    for (const RegistryOps& r : kRegistries) {
        GameManager gm;
        void* a = objectStorage[0];
        void* b = objectStorage[1];
        r.set(gm, 0, b);
        // The object to delete sits in slots 3 and 255, with another one in 0 and 4. A deletion
        // that stopped at the first match would leave 255 filled, and one that cleared too much
        // would hit a neighbour.
        r.set(gm, 3, a);
        r.set(gm, 4, b);
        r.set(gm, 255, a);
        r.erase(gm, a);
        EXPECT_FALSE(r.isThere(gm, a)) << r.name;
        EXPECT_EQ(r.get(gm, 3), nullptr) << r.name;
        EXPECT_EQ(r.get(gm, 255), nullptr) << r.name;
        EXPECT_EQ(r.get(gm, 0), b) << r.name;
        EXPECT_EQ(r.get(gm, 4), b) << r.name;
        // Clearing an object that is not there changes nothing.
        r.erase(gm, objectStorage[2]);
        EXPECT_EQ(r.get(gm, 0), b) << r.name;
        EXPECT_EQ(r.get(gm, 4), b) << r.name;
    }
}

// The frame skips a registry whose count is 0: a count that drifts from the slots would leave
// actors unupdated.
TEST_F(GameManagerTest, TheFilledCountFollowsEveryWayASlotChanges) {
    for (const RegistryOps& r : kRegistries) {
        GameManager gm;
        void* a = objectStorage[0];
        void* b = objectStorage[1];
        EXPECT_EQ(r.filled(gm), 0) << r.name;
        r.set(gm, 0, a);
        r.set(gm, 9, a);
        r.set(gm, 255, b);
        EXPECT_EQ(r.filled(gm), 3) << r.name;
        // The count is of filled slots, not of distinct objects: replacing one pointer with
        // another leaves it at 3.
        r.set(gm, 9, b);  // one object over another
        EXPECT_EQ(r.filled(gm), 3) << r.name;
        r.set(gm, 12, nullptr);  // an empty slot emptied
        EXPECT_EQ(r.filled(gm), 3) << r.name;
        // After the overwrite this object is in slots 9 and 255, so the count goes from 3 to 1.
        r.erase(gm, b);  // two slots at once
        EXPECT_EQ(r.filled(gm), 1) << r.name;
        r.erase(gm, b);
        // Null equals the content of every empty slot. If those counted as deletions, the count
        // would fall although nothing was removed.
        r.erase(gm, nullptr);
        EXPECT_EQ(r.filled(gm), 1) << r.name;
        r.set(gm, 0, nullptr);
        EXPECT_EQ(r.filled(gm), 0) << r.name;
    }
}

TEST_F(GameManagerTest, DeletingNullLeavesTheRegistryAsItWas) {
    for (const RegistryOps& r : kRegistries) {
        GameManager gm;
        r.set(gm, 7, objectStorage[0]);
        r.erase(gm, nullptr);
        EXPECT_EQ(r.get(gm, 7), objectStorage[0]) << r.name;
    }
}

TEST_F(GameManagerTest, TheRegistriesAreSeparate) {
    // One address goes into both effect registries, so a lookup or deletion that reached the wrong
    // one would be noticed.
    gm_->SetAttackEffect(5, Object<CEffect>(0));
    EXPECT_FALSE(gm_->isThereAlphaEffect(Object<CEffect>(0)));
    gm_->SetAlphaEffect(6, Object<CEffect>(0));
    gm_->DeleteAttackEffect(Object<CEffect>(0));
    EXPECT_EQ(gm_->GetAlphaEffectPtr(6), Object<CEffect>(0));
    EXPECT_EQ(gm_->GetAttackEffectPtr(5), nullptr);
}

// --- hit rectangles ---

TEST_F(GameManagerTest, SpriteRectIsCentredAndTruncatedToWholePoints) {
    struct Case {
        float width, height, x, y, sx, sy;
        engine::Rect expected;
    };
    // The origin is the position minus half the truncated size, halved in whole numbers: 45 × 31
    // at (100, 100) gives 100 - 22 = 78 and 100 - 15 = 85. The position keeps its fraction, so x =
    // 100.5 gives 78.5. A 1 × 1 sprite has a half of 0 and its rectangle starts at the position
    // itself.
    const Case cases[] = {
        {45, 31, 100, 100, 1, 1, {78, 85, 45, 31}},
        // 22.5 × 15.5 truncate to 22 × 15; halves 11 and 7.
        {45, 31, 100, 100, 0.5f, 0.5f, {89, 93, 22, 15}},
        // 67.5 × 46.5 truncate to 67 × 46; the odd width halves to 33.
        {45, 31, 100, 100, 1.5f, 1.5f, {67, 77, 67, 46}},
        {45, 31, 100, 100, 2, 1, {55, 85, 90, 31}},
        {10.9f, 7.9f, 50, 40, 1, 1, {45, 37, 10, 7}},
        {45, 31, 100.5f, 50.25f, 1, 1, {78.5f, 35.25f, 45, 31}},
        {1, 1, 0, 0, 1, 1, {0, 0, 1, 1}},
        {0, 0, 320, 568, 1, 1, {320, 568, 0, 0}},
    };
    for (const Case& c : cases) {
        engine::Sprite* sprite = engine::Sprite::create();
        ASSERT_NE(sprite, nullptr);
        sprite->setContentSize(engine::Size(c.width, c.height));
        sprite->setPosition(c.x, c.y);
        const engine::Rect r = gm_->GetSpriteRect(sprite, c.sx, c.sy);
        EXPECT_EQ(r, c.expected) << c.width << "x" << c.height << " at (" << c.x << ", " << c.y << ") × ("
                                 << c.sx << ", " << c.sy << ") gave (" << r.origin.x << ", " << r.origin.y
                                 << ", " << r.size.x << ", " << r.size.y << ")";
    }
}

// Only the scale passed as an argument counts. The sprite's own scale of 3 and its corner anchor
// change nothing, and the result equals the first row of the table above.
TEST_F(GameManagerTest, SpriteRectIgnoresTheSpritesAnchorAndScale) {
    engine::Sprite* sprite = engine::Sprite::create();
    ASSERT_NE(sprite, nullptr);
    sprite->setContentSize(engine::Size(45, 31));
    sprite->setPosition(100, 100);
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setScale(3.0f);
    EXPECT_EQ(gm_->GetSpriteRect(sprite, 1, 1), engine::Rect(78, 85, 45, 31));
}

// --- clock ---

TEST_F(GameManagerTest, RealTimeIsTheWholeSecondsOfTheClock) {
    struct Case {
        int64_t seconds;
        int64_t microseconds;
        int expected;
    };
    // The last row is -2 s + 0.5 s = -1.5 s, which truncates to -1; rounding down would give -2.
    const Case cases[] = {
        {1000, 0, 1000},
        {1000, 999999, 1000},
        {1700000000, 500000, 1700000000},
        {2147483647, 999999, 2147483647},
        // Toward zero, not down.
        {-2, 500000, -1},
    };
    for (const Case& c : cases) {
        SetClock(c.seconds, c.microseconds);
        EXPECT_EQ(gm_->GetRealTime(), c.expected) << c.seconds << "." << c.microseconds;
    }
}

TEST_F(GameManagerTest, DurationsAreDifferencesOfWholeSeconds) {
    // Both ends lose their fraction before the subtraction. From 1000.9 to 1000.999999 is 1000 -
    // 1000 = 0, while 1001.1 gives 1 after only 0.2 s.
    SetClock(1000, 900000);
    gm_->SetStartTime();
    SetClock(1000, 999999);
    EXPECT_EQ(gm_->GetTime(), 0);
    // 0.2 s later, but across a second boundary.
    SetClock(1001, 100000);
    EXPECT_EQ(gm_->GetTime(), 1);
    SetClock(1061, 0);
    EXPECT_EQ(gm_->GetTime(), 61);

    SetClock(500, 999999);
    gm_->SetCreateStartTime();
    EXPECT_EQ(gm_->GetCreateStartTime(), 500);
    SetClock(530, 999999);
    EXPECT_EQ(gm_->GetCreateElapsedTime(), 30);
}

// The saved time is not cached, so a changed key shows at the next call. The difference has no
// floor: 1000 - 900 = 100, but a save time ahead of the clock gives 1000 - 1200 = -200.
TEST_F(GameManagerTest, SaveTimeIsReadFromTheStoreAtEachCall) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey("saveTime", 900);
    SetClock(1000, 0);
    gm_->SetStartTime();
    EXPECT_EQ(gm_->GetSaveTime(), 900);
    EXPECT_EQ(gm_->GetEndSecond(), 100);
    store->setIntegerForKey("saveTime", 1200);
    EXPECT_EQ(gm_->GetSaveTime(), 1200);
    EXPECT_EQ(gm_->GetEndSecond(), -200);
}

// --- random, through the game state ---

TEST_F(GameManagerTest, RandomDrawsStayInTheirRanges) {
    // The integer draw includes both ends, so 1 and 6 must each turn up; with even odds, missing
    // one in 5000 draws is practically impossible. The float overload includes its lower end and
    // excludes its upper one.
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        const int v = gm_->GetRandom(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        sawLow |= v == 1;
        sawHigh |= v == 6;
        const float f = gm_->GetRandom(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LT(f, 3.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

// --- sound-effect table ---

TEST(SeName, TwentyOneEffectsInFileNumberOrderWithoutFifteenSixteenAndEighteen) {
    // The expected names are built from their numbers, padded to three digits: 4 becomes
    // SYS_004.mp3. Up to 14 the index is the number minus 1; after the gaps it falls further
    // behind, with 17 at index 14 and 24 at index 20.
    std::vector<std::string> expected;
    for (int n = 1; n <= 24; ++n) {
        if (n == 15 || n == 16 || n == 18) continue;
        const std::string digits = std::to_string(n);
        expected.push_back("SYS_" + std::string(3 - digits.size(), '0') + digits + ".mp3");
    }
    // The sizes must match before the loop, which uses SE_NAME_COUNT to index the expected list.
    ASSERT_EQ(SE_NAME_COUNT, static_cast<int>(expected.size()));
    for (int i = 0; i < SE_NAME_COUNT; ++i) EXPECT_EQ(seName[i], expected[i]) << i;
    EXPECT_STREQ(seName[3], "SYS_004.mp3");
}

}  // namespace

namespace {

// The diary check reads this count every frame; it must follow every way a defeat count changes:
// a write, a write of the same value, a store closed and opened again.
TEST(DefeatedTypeCountTest, FollowsTheStoredDefeatCounts) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // The store is shared and may hold defeats from other tests, so every type is set to 0 first.
    for (int t = 0; t < NEET_TYPE_COUNT; ++t) store->setIntegerForKey(NeetDefeatKey(t), 0);
    EXPECT_EQ(DefeatedTypeCount(), 0);
    store->setIntegerForKey(NeetDefeatKey(0), 1);
    // Types are counted, not defeats: 1 defeat of one type and 7 of another make 2.
    store->setIntegerForKey(NeetDefeatKey(39), 7);
    EXPECT_EQ(DefeatedTypeCount(), 2);
    // The revision belongs to the class, not to an instance. A write that changes no value must
    // leave it as it was.
    const uint64_t before = engine::SettingsStore::revision();
    store->setIntegerForKey(NeetDefeatKey(39), 7);  // unchanged: nothing to count again
    EXPECT_EQ(engine::SettingsStore::revision(), before);
    EXPECT_EQ(DefeatedTypeCount(), 2);
    store->setIntegerForKey(NeetDefeatKey(0), 0);
    EXPECT_EQ(DefeatedTypeCount(), 1);
    store->setIntegerForKey(NeetDefeatKey(5), 2);
    // Types 5 and 39 now have defeats. The flush puts them on file before the instance goes, so
    // the count after reopening must again be 2.
    store->flush();
    // The old store pointer is invalid from here on and is fetched again before its next use.
    engine::SettingsStore::destroyInstance();
    EXPECT_EQ(DefeatedTypeCount(), 2);  // read again from the file
    store = engine::SettingsStore::getInstance();
    // Besides checking the way back to 0, this leaves no defeats in the shared store for whatever
    // runs next.
    for (int t = 0; t < NEET_TYPE_COUNT; ++t) store->setIntegerForKey(NeetDefeatKey(t), 0);
    EXPECT_EQ(DefeatedTypeCount(), 0);
}

}  // namespace
