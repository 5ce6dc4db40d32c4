/*
 * Holds two copies of the balance numbers: a constant one with the shipped values and a writable
 * one that starts equal to it. The game reads the writable copy, either as a whole object or
 * through named references bound to its arrays. Replacing the tables overwrites that copy in
 * place, so the references never need rebinding and later reads see the new numbers. The constant
 * copy is untouched by this and stays available as a baseline or as the source for an edited set.
 */
#include "actors/BalanceTables.h"

namespace {

// needType is written as the type number, as in the design tables.
constexpr int TypeNo(int number) {
    // Turns the 1-based number of the row comments into the 0-based index the arrays use:
    // TypeNo(35) gives 34, the index of the row marked 35. Being constexpr, it is worked out at
    // compile time inside kShipped.
    return number - 1;
}

// Only position ties a value to its field, so the blocks must keep the member order of
// BalanceTables and a new member needs its values at the same place here. A row too many does not
// compile, but a missing one at the end of a block is silently filled with zeros. Both NEET tables
// share one index, the row number minus 1: neetCreateParam[6] is row 7, whose needType is index 1
// (row 2) with needDefeat 25. In levelUpExp the entry at index 4 is 20, and the last one, index
// 98, is 490.
constexpr BalanceTables kShipped = {
    // neetParam: type | life, speed, exp, price, moveType, waitMoveType, kareLimit, runAwayLimit, rare
    {
        {1, 400.0f, 1, 5, MOVE_TYPE_E, WAIT_MOVE_SWING, 28800.0f, 8.0f, 1},        // 1
        {3, 250.0f, 2, 10, MOVE_TYPE_A, WAIT_MOVE_JUMP, 28800.0f, 8.0f, 1},        // 2
        {3, 300.0f, 2, 10, MOVE_TYPE_B, WAIT_MOVE_WALK_SLOW, 14400.0f, 3.0f, 1},   // 3
        {3, 250.0f, 2, 10, MOVE_TYPE_C, WAIT_MOVE_WALK, 3600.0f, 8.0f, 1},         // 4
        {4, 300.0f, 2, 10, MOVE_TYPE_D, WAIT_MOVE_SHAKE, 28800.0f, 3.0f, 1},       // 5
        {3, 250.0f, 2, 15, MOVE_TYPE_E, WAIT_MOVE_SWING, 14400.0f, 8.0f, 1},       // 6
        {6, 400.0f, 2, 25, MOVE_TYPE_A, WAIT_MOVE_JUMP, 3600.0f, 6.0f, 2},         // 7
        {4, 250.0f, 2, 20, MOVE_TYPE_B, WAIT_MOVE_WALK_SLOW, 28800.0f, 3.0f, 1},   // 8
        {4, 300.0f, 2, 20, MOVE_TYPE_C, WAIT_MOVE_WALK, 14400.0f, 3.0f, 1},        // 9
        {6, 400.0f, 2, 25, MOVE_TYPE_D, WAIT_MOVE_SHAKE, 3600.0f, 8.0f, 2},        // 10
        {4, 300.0f, 2, 20, MOVE_TYPE_E, WAIT_MOVE_SWING, 28800.0f, 8.0f, 1},       // 11
        {4, 300.0f, 2, 25, MOVE_TYPE_A, WAIT_MOVE_JUMP, 14400.0f, 8.0f, 1},        // 12
        {6, 400.0f, 2, 35, MOVE_TYPE_B, WAIT_MOVE_WALK_SLOW, 3600.0f, 6.0f, 2},    // 13
        {4, 300.0f, 2, 25, MOVE_TYPE_C, WAIT_MOVE_WALK, 28800.0f, 3.0f, 1},        // 14
        {3, 300.0f, 2, 25, MOVE_TYPE_D, WAIT_MOVE_SHAKE, 14400.0f, 3.0f, 1},       // 15
        {9, 400.0f, 2, 50, MOVE_TYPE_E, WAIT_MOVE_SWING, 3600.0f, 5.0f, 4},        // 16
        {4, 300.0f, 2, 40, MOVE_TYPE_A, WAIT_MOVE_JUMP, 28800.0f, 3.0f, 1},        // 17
        {4, 300.0f, 2, 40, MOVE_TYPE_B, WAIT_MOVE_WALK_SLOW, 14400.0f, 3.0f, 2},   // 18
        {6, 400.0f, 2, 50, MOVE_TYPE_C, WAIT_MOVE_WALK, 3600.0f, 5.0f, 3},         // 19
        {9, 400.0f, 2, 60, MOVE_TYPE_D, WAIT_MOVE_SHAKE, 28800.0f, 8.0f, 4},       // 20
        {6, 300.0f, 2, 40, MOVE_TYPE_E, WAIT_MOVE_SWING, 14400.0f, 2.0f, 1},       // 21
        {6, 300.0f, 2, 45, MOVE_TYPE_A, WAIT_MOVE_JUMP, 3600.0f, 2.0f, 2},         // 22
        {6, 300.0f, 2, 45, MOVE_TYPE_B, WAIT_MOVE_WALK_SLOW, 28800.0f, 2.0f, 1},   // 23
        {12, 400.0f, 2, 70, MOVE_TYPE_C, WAIT_MOVE_WALK, 14400.0f, 8.0f, 4},       // 24
        {9, 400.0f, 2, 55, MOVE_TYPE_D, WAIT_MOVE_SHAKE, 3600.0f, 4.0f, 3},        // 25
        {6, 300.0f, 2, 45, MOVE_TYPE_E, WAIT_MOVE_SWING, 28800.0f, 2.0f, 2},       // 26
        {6, 300.0f, 2, 50, MOVE_TYPE_A, WAIT_MOVE_JUMP, 14400.0f, 2.0f, 1},        // 27
        {15, 400.0f, 2, 60, MOVE_TYPE_B, WAIT_MOVE_WALK_SLOW, 3600.0f, 8.0f, 4},   // 28
        {6, 300.0f, 2, 50, MOVE_TYPE_C, WAIT_MOVE_WALK, 28800.0f, 2.0f, 2},        // 29
        {6, 300.0f, 2, 50, MOVE_TYPE_D, WAIT_MOVE_SHAKE, 14400.0f, 2.0f, 1},       // 30
        {9, 400.0f, 2, 80, MOVE_TYPE_A, WAIT_MOVE_SWING, 3600.0f, 8.0f, 3},        // 31
        {15, 400.0f, 2, 500, MOVE_TYPE_A, WAIT_MOVE_JUMP, 28800.0f, 4.0f, 5},      // 32
        {9, 300.0f, 2, 55, MOVE_TYPE_B, WAIT_MOVE_WALK_SLOW, 14400.0f, 8.0f, 2},   // 33
        {6, 300.0f, 2, 55, MOVE_TYPE_C, WAIT_MOVE_WALK, 3600.0f, 1.0f, 2},         // 34
        {6, 400.0f, 2, 55, MOVE_TYPE_D, WAIT_MOVE_SHAKE, 28800.0f, 4.0f, 4},       // 35
        {6, 300.0f, 2, 65, MOVE_TYPE_E, WAIT_MOVE_SWING, 14400.0f, 1.0f, 3},       // 36
        {6, 300.0f, 2, 60, MOVE_TYPE_A, WAIT_MOVE_JUMP, 14400.0f, 1.0f, 3},        // 37
        {12, 400.0f, 2, 70, MOVE_TYPE_B, WAIT_MOVE_WALK_SLOW, 28800.0f, 3.0f, 3},  // 38
        {24, 400.0f, 2, 100, MOVE_TYPE_C, WAIT_MOVE_WALK, 14400.0f, 5.0f, 5},      // 39
        {12, 300.0f, 2, 60, MOVE_TYPE_D, WAIT_MOVE_SHAKE, 3600.0f, 3.0f, 3},       // 40
    },

    // type | level, food 0..4, needType (as a type number), needDefeat, weight, rareType
    // neetCreateParam
    {
        {10, {true, true, true, true, true}, TypeNo(35), 35, 2, -1},     // 1
        {2, {true, true, true, true, true}, TypeNo(1), 0, 1, 0},         // 2
        {1, {true, true, true, true, true}, TypeNo(1), 0, 1, 0},         // 3
        {4, {true, true, true, true, true}, TypeNo(1), 0, 1, 0},         // 4
        {3, {true, true, true, true, true}, TypeNo(1), 0, 1, 0},         // 5
        {5, {true, true, true, true, true}, TypeNo(2), 10, 1, 0},        // 6
        {7, {false, true, false, true, false}, TypeNo(2), 25, 1, 1},     // 7
        {9, {true, true, true, true, true}, TypeNo(3), 15, 1, 0},        // 8
        {11, {true, true, true, true, true}, TypeNo(4), 20, 1, 0},       // 9
        {13, {false, false, true, false, true}, TypeNo(5), 25, 1, 1},    // 10
        {15, {true, true, true, true, true}, TypeNo(6), 20, 1, 0},       // 11
        {17, {true, true, true, true, true}, TypeNo(7), 35, 1, 0},       // 12
        {19, {true, true, false, false, false}, TypeNo(8), 15, 1, 1},    // 13
        {21, {true, true, true, true, true}, TypeNo(9), 35, 1, 0},       // 14
        {23, {true, true, true, true, true}, TypeNo(10), 30, 1, 0},      // 15
        {25, {false, false, true, false, false}, TypeNo(8), 10, 1, 2},   // 16
        {26, {true, true, true, true, true}, TypeNo(12), 35, 1, 0},      // 17
        {27, {true, true, true, true, true}, TypeNo(13), 30, 1, 0},      // 18
        {28, {false, false, false, true, true}, TypeNo(14), 5, 1, 1},    // 19
        {29, {false, true, false, false, false}, TypeNo(8), 10, 1, 2},   // 20
        {30, {true, true, true, true, true}, TypeNo(19), 30, 1, 0},      // 21
        {32, {true, true, true, true, true}, TypeNo(17), 30, 1, 0},      // 22
        {34, {true, true, true, true, true}, TypeNo(18), 35, 1, 0},      // 23
        {36, {false, false, false, true, false}, TypeNo(16), 1, 1, 2},   // 24
        {38, {true, false, true, false, false}, TypeNo(20), 1, 1, 1},    // 25
        {40, {true, true, true, true, true}, TypeNo(21), 20, 1, 0},      // 26
        {41, {true, true, true, true, true}, TypeNo(22), 25, 1, 0},      // 27
        {42, {false, true, false, false, false}, TypeNo(24), 8, 1, 2},   // 28
        {43, {true, true, true, true, true}, TypeNo(23), 25, 1, 0},      // 29
        {44, {true, true, true, true, true}, TypeNo(26), 15, 1, 0},      // 30
        {45, {true, false, true, false, false}, TypeNo(25), 45, 2, 1},   // 31
        {46, {false, false, false, false, true}, TypeNo(30), 30, 2, 2},  // 32
        {47, {true, true, true, true, true}, TypeNo(27), 50, 1, 0},      // 33
        {48, {true, true, true, true, true}, TypeNo(29), 55, 1, 0},      // 34
        {49, {false, true, false, false, false}, TypeNo(30), 10, 2, 2},  // 35
        {50, {false, true, false, true, false}, TypeNo(30), 10, 3, 1},   // 36
        {51, {true, true, true, true, true}, TypeNo(33), 25, 1, 0},      // 37
        {52, {false, false, true, false, true}, TypeNo(31), 20, 3, 1},   // 38
        {55, {true, false, false, false, false}, TypeNo(32), 4, 3, 2},   // 39
        {53, {true, true, true, true, true}, TypeNo(34), 15, 1, 0},      // 40
    },
    // weaponDamage
    {
        {0, 2, 3, 4, 5, 6},
        {0, 1, 2, 3, 4, 5},
        {0, 1, 1, 2, 2, 4},
        {0, 3, 4, 5, 6, 9},
        // The cleaner then sets life to 0 whatever the damage.
        {0, 1, 2, 3, 4, 5},
    },
    // motherSpeed
    {0.0f, 300.0f, 400.0f, 500.0f, 600.0f, 700.0f},
    // candyInterval
    {0.0f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f},
    // taraiInterval
    {0.0f, 0.3f, 0.25f, 0.2f, 0.1f, 0.0f},
    // taraiGravity: points per second lost per frame, not scaled by dt.
    {0.0f, 17.0f, 22.0f, 27.0f, 32.0f, 37.0f},
    // weaponCost
    {
        {0, 500, 2500, 5000, 10000},
        {500, 500, 2500, 5000, 10000},
        {1000, 1500, 3000, 6000, 15000},
        {2000, 2500, 5000, 10000, 20000},
        {25000, 0, 0, 0, 0},
    },
    // foodUnitPrice
    {0, 10, 20, 50, 200},
    // foodDuration: 15 and 30 minutes, 1, 4 and 8 hours
    {900, 1800, 3600, 14400, 28800},
    // levelUpExp: 5 × L
    {
        0,   5,   10,  15,  20,  25,  30,  35,  40,  45,  50,  55,  60,  65,  70,  75,  80,  85,  90,  95,
        100, 105, 110, 115, 120, 125, 130, 135, 140, 145, 150, 155, 160, 165, 170, 175, 180, 185, 190, 195,
        200, 205, 210, 215, 220, 225, 230, 235, 240, 245, 250, 255, 260, 265, 270, 275, 280, 285, 290, 295,
        300, 305, 310, 315, 320, 325, 330, 335, 340, 345, 350, 355, 360, 365, 370, 375, 380, 385, 390, 395,
        400, 405, 410, 415, 420, 425, 430, 435, 440, 445, 450, 455, 460, 465, 470, 475, 480, 485, 490,
    },
    // createTiming
    10,
    // offlineArrivalSeconds
    10.0f,
    // soulValue, witheredSoulValue
    5,
    1,
};

// Constant-initialised, so the game's first reads (even from other files' static set-up) see it.
BalanceTables inForce = kShipped;

}  // namespace

// These references are bound once, to arrays inside inForce, and keep the array sizes in their
// types. They read whatever inForce holds at that moment. The const only stops writing through
// them; the values behind them can still change through SetBalanceTables.
const NeetParam (&neetParam)[NEET_TYPE_COUNT] = inForce.neetParam;
// The needType stored here is already an index, so it can be used on neetParam or on this table
// directly, without subtracting 1 again.
const NeetCreateParam (&neetCreateParam)[NEET_TYPE_COUNT] = inForce.neetCreateParam;
// Indexed by weapon first, then by level: weaponDamage[3][5] is 9 in the shipped tables. Level 0
// holds 0 for each weapon, since a weapon at that level is not owned.
const int (&weaponDamage)[WEAPON_KIND_COUNT][WEAPON_LEVEL_COUNT] = inForce.weaponDamage;
// The level is that of the equipped weapon. Level 0 gives speed 0, so a mover that takes its speed
// from there stays where it is.
const float (&motherSpeed)[WEAPON_LEVEL_COUNT] = inForce.motherSpeed;
// Seconds that must be exceeded between two throws, shorter at higher levels: from 1.0 at level 1
// down to 0.2 at level 5.
const float (&candyInterval)[WEAPON_LEVEL_COUNT] = inForce.candyInterval;
// The wait is counted from the end of the previous basin, not from its drop. The 0.0 at level 5
// therefore still leaves one basin at a time; it only removes the pause after it.
const float (&taraiInterval)[WEAPON_LEVEL_COUNT] = inForce.taraiInterval;
const float (&taraiGravity)[WEAPON_LEVEL_COUNT] = inForce.taraiGravity;
// The second index stops at 4, one short of the level tables, because level 5 has no further step;
// check for the top level before indexing. With the shipped values weapon 1 costs 500 to buy and
// then 500, 2500, 5000 and 10000 for the steps, 18500 in all.
const int (&weaponCost)[WEAPON_KIND_COUNT][WEAPON_LEVEL_COUNT - 1] = inForce.weaponCost;
const int (&foodUnitPrice)[FOOD_KIND_COUNT] = inForce.foodUnitPrice;

// Stays the same after SetBalanceTables, so a tool can copy it, change some numbers and put the
// copy in force, or pass it back unchanged to return to the shipped balance.
const BalanceTables& ShippedBalanceTables() {
    return kShipped;
}

// Gives access to the members that have no named reference, such as levelUpExp, which the mother's
// level-up check reads. The result is a live view and not a snapshot: copy it to keep the values
// across a SetBalanceTables call.
const BalanceTables& BalanceTablesInForce() {
    return inForce;
}

// Copies the whole object by value, so the caller's tables may be destroyed afterwards. Numbers
// that other objects have already taken out of the tables are not refreshed; the mother's
// moveSpeed, for example, keeps its old value until she next reads her equipped speed.
void SetBalanceTables(const BalanceTables& tables) {
    inForce = tables;
}
