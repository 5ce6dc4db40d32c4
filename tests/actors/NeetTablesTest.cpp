// The compiled-in tables against the facts the design states about them, so a slip in
// transcription (a swapped column, a shifted row) shows up.
#include "actors/NeetTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Holds the table rows to ranges that every row must meet, to full copies of chosen rows, and to
// single cells where a shifted index would show. The tests only read the tables and share no
// state, so they can run in any order. Types count from 1 while rows count from 0, so type n sits
// in row n - 1 and failure messages print i + 1.
TEST(NeetTablesTest, TypeRowsKeepTheStatedShape) {
    int swingWithA = 0;
    for (int i = 0; i < NEET_TYPE_COUNT; ++i) {
        const NeetParam& p = neetParam[i];
        // Exact float comparison works here because 250, 300 and 400, like the limits below, have
        // exact binary forms.
        EXPECT_TRUE(p.speed == 250.0f || p.speed == 300.0f || p.speed == 400.0f) << "type " << i + 1;
        EXPECT_TRUE(p.kareLimit == 3600.0f || p.kareLimit == 14400.0f || p.kareLimit == 28800.0f) << i + 1;
        EXPECT_GE(p.rare, 1);
        EXPECT_LE(p.rare, 5);
        // Every type but 31 idles with the pattern of the same index as its flight.
        if (static_cast<int>(p.moveType) != static_cast<int>(p.waitMoveType)) {
            // The two patterns are separate enums, hence the casts above to compare them by
            // position.
            EXPECT_EQ(i, 30) << "type " << i + 1;
            ++swingWithA;
        }
    }
    // The loop alone would pass if no row differed at all; the count makes row 30 differ as well.
    EXPECT_EQ(swingWithA, 1);
    EXPECT_EQ(neetParam[30].moveType, MOVE_TYPE_A);
    EXPECT_EQ(neetParam[30].waitMoveType, WAIT_MOVE_SWING);
}

TEST(NeetTablesTest, SelectedRowsAsWritten) {
    struct Row {
        int type;
        int life;
        float speed;
        int exp;
        int price;
        MOVE_TYPE move;
        float kare;
        float runAway;
        int rare;
    };
    const Row rows[] = {
        {1, 1, 400, 1, 5, MOVE_TYPE_E, 28800, 8, 1},     {2, 3, 250, 2, 10, MOVE_TYPE_A, 28800, 8, 1},
        {16, 9, 400, 2, 50, MOVE_TYPE_E, 3600, 5, 4},    {28, 15, 400, 2, 60, MOVE_TYPE_B, 3600, 8, 4},
        {32, 15, 400, 2, 500, MOVE_TYPE_A, 28800, 4, 5}, {34, 6, 300, 2, 55, MOVE_TYPE_C, 3600, 1, 2},
        {39, 24, 400, 2, 100, MOVE_TYPE_C, 14400, 5, 5}, {40, 12, 300, 2, 60, MOVE_TYPE_D, 3600, 3, 3},
    };
    for (const Row& r : rows) {
        // Type 16, for example, is read from row 15.
        const NeetParam& p = neetParam[r.type - 1];
        EXPECT_EQ(p.life, r.life) << r.type;
        EXPECT_EQ(p.speed, r.speed) << r.type;
        EXPECT_EQ(p.exp, r.exp) << r.type;
        EXPECT_EQ(p.price, r.price) << r.type;
        EXPECT_EQ(p.moveType, r.move) << r.type;
        EXPECT_EQ(p.kareLimit, r.kare) << r.type;
        EXPECT_EQ(p.runAwayLimit, r.runAway) << r.type;
        EXPECT_EQ(p.rare, r.rare) << r.type;
    }
}

// Comparing two bools checks both directions: row 0 must hold -1, and no other row may.
TEST(NeetTablesTest, AppearanceRowsKeepTheStatedFacts) {
    // Type 1 alone is never drawn; types 2-5 need nothing and come at levels 1-4 with any food.
    for (int i = 0; i < NEET_TYPE_COUNT; ++i) EXPECT_EQ(neetCreateParam[i].rareType == -1, i == 0) << i + 1;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(neetCreateParam[i].needDefeat, 0);
        EXPECT_LE(neetCreateParam[i].level, 4);
        for (bool f : neetCreateParam[i].food) EXPECT_TRUE(f);
    }
    // The encyclopedia's rare mark: types 16, 20, 24, 28, 32, 35, 39.
    std::set<int> superRare;
    for (int i = 0; i < NEET_TYPE_COUNT; ++i)
        if (neetCreateParam[i].rareType == 2) superRare.insert(i + 1);
    // Comparing whole sets fails on a missing type as well as on an extra one.
    EXPECT_EQ(superRare, (std::set<int>{16, 20, 24, 28, 32, 35, 39}));
    // needType is held as an index: type 1 waits for 35 defeats of type 35.
    EXPECT_EQ(neetCreateParam[0].needType, 34);
    EXPECT_EQ(neetCreateParam[0].needDefeat, 35);
    EXPECT_EQ(neetCreateParam[0].weight, 2);
    // Type 7: potato and DVD only, after 25 defeats of type 2.
    const NeetCreateParam& t7 = neetCreateParam[6];
    EXPECT_EQ(t7.level, 7);
    EXPECT_FALSE(t7.food[0]);
    EXPECT_TRUE(t7.food[1]);
    EXPECT_FALSE(t7.food[2]);
    EXPECT_TRUE(t7.food[3]);
    EXPECT_FALSE(t7.food[4]);
    // Index 1 is type 2, by the same rule as type 1's entry above.
    EXPECT_EQ(t7.needType, 1);
    EXPECT_EQ(t7.needDefeat, 25);
    EXPECT_EQ(t7.rareType, 1);
    // The levels are not monotonic at the end.
    EXPECT_EQ(neetCreateParam[38].level, 55);
    // Type 40 comes at level 53, below type 39's 55, so code that walks the rows must not stop at
    // the first level that is too high.
    EXPECT_EQ(neetCreateParam[39].level, 53);
    EXPECT_EQ(neetCreateParam[38].weight, 3);
    EXPECT_EQ(neetCreateParam[38].needType, 31);
    EXPECT_EQ(neetCreateParam[38].needDefeat, 4);
}

TEST(NeetTablesTest, WeaponTablesByLevel) {
    // One row per weapon, one column per level from 0 to 5. Column 0 is zero throughout, so a
    // weapon at level 0 does no damage.
    const int damage[5][6] = {
        {0, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5}, {0, 1, 1, 2, 2, 4}, {0, 3, 4, 5, 6, 9}, {0, 1, 2, 3, 4, 5},
    };
    for (int w = 0; w < 5; ++w)
        for (int l = 0; l < 6; ++l) EXPECT_EQ(weaponDamage[w][l], damage[w][l]) << w << "/" << l;
    EXPECT_EQ(motherSpeed[5], 700.0f);
    EXPECT_EQ(candyInterval[1], 1.0f);
    // 0.2 has no exact binary form, so the f suffix matters: a double 0.2 would not equal the
    // stored float.
    EXPECT_EQ(candyInterval[5], 0.2f);
    // At basin level 5 a new basin may drop as soon as the last is gone.
    EXPECT_EQ(taraiInterval[5], 0.0f);
    EXPECT_EQ(taraiGravity[1], 17.0f);
    EXPECT_EQ(taraiGravity[5], 37.0f);
}

TEST(NeetTablesTest, NameTables) {
    // Each type owns four slots, starting at 4 * (type - 1). Type 2 fills slots 4 to 7 with frames
    // 01, 02, 03, 02, and slot 159 = 4 * 39 + 3 is type 40's last.
    EXPECT_EQ(neetTextre[4], "Cha_neet_02_01.png");
    EXPECT_EQ(neetTextre[5], "Cha_neet_02_02.png");
    EXPECT_EQ(neetTextre[6], "Cha_neet_02_03.png");
    EXPECT_EQ(neetTextre[7], "Cha_neet_02_02.png");
    EXPECT_EQ(neetTextre[159], "Cha_neet_40_02.png");
    for (int k = 0; k < 4; ++k) EXPECT_EQ(neetTextre[k], "Cha_neet_01_01.png");
    EXPECT_EQ(waitAnim_A[7], "Cha_Player_01_06.png");
    EXPECT_EQ(waitAnim_E[9], "Cha_Player_05_05.png");
    EXPECT_EQ(walkAnim_C[0], "Cha_Player_03_40.png");
    EXPECT_EQ(walkAnim_C[6], "Cha_Player_03_46.png");
    EXPECT_EQ(attackAnim_A[4], "Cha_Player_01_31.png");
    EXPECT_EQ(attackAnim_D[0], "Cha_Player_04_30.png");
    EXPECT_EQ(attackAnim_D[7], "Cha_Player_04_33.png");
    EXPECT_EQ(attackAnim_E[5], "Cha_Player_05_33.png");
    EXPECT_EQ(neetVoice_a[3], "SYS_018_NeetVoice03.mp3");
    EXPECT_EQ(balloonTexture[9], "UI_fukidasi_10.png");
    EXPECT_EQ(candyTextur[2], "Cha_weapon_03_03.png");
    // Here the file number falls as the slot rises, from 06 in slot 0 to 03 in slot 3.
    EXPECT_EQ(cleanerTexture[0], "effect_cleaner06.png");
    EXPECT_EQ(cleanerTexture[3], "effect_cleaner03.png");
    EXPECT_EQ(passingTexture[5], "effect_passing06.png");
    EXPECT_EQ(runoutTexture[4], "effect_runout05.png");
    EXPECT_EQ(attackEffectTexture[0], "effect_attack01.png");
    // The function takes the row index, but the key carries the type number, so 0 gives "defeat1".
    EXPECT_EQ(std::string(NeetDefeatKey(0)), "defeat1");
    EXPECT_EQ(std::string(NeetDefeatKey(39)), "defeat40");
}

}  // namespace
