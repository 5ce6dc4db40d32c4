#include "actors/NeetTables.h"

#include <vector>

namespace {
// needType is written as the type number, as in the design tables.
constexpr int TypeNo(int number) {
    return number - 1;
}
}  // namespace

// type | life, speed, exp, price, moveType, waitMoveType, kareLimit, runAwayLimit, rare
const NeetParam neetParam[NEET_TYPE_COUNT] = {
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
};

// type | level, food 0..4, needType (as a type number), needDefeat, weight, rareType
const NeetCreateParam neetCreateParam[NEET_TYPE_COUNT] = {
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
};

const int weaponDamage[WEAPON_KIND_COUNT][WEAPON_LEVEL_COUNT] = {
    {0, 2, 3, 4, 5, 6},
    {0, 1, 2, 3, 4, 5},
    {0, 1, 1, 2, 2, 4},
    {0, 3, 4, 5, 6, 9},
    // The cleaner then sets life to 0 whatever the damage.
    {0, 1, 2, 3, 4, 5},
};
const float motherSpeed[WEAPON_LEVEL_COUNT] = {0.0f, 300.0f, 400.0f, 500.0f, 600.0f, 700.0f};
const float candyInterval[WEAPON_LEVEL_COUNT] = {0.0f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
const float taraiInterval[WEAPON_LEVEL_COUNT] = {0.0f, 0.3f, 0.25f, 0.2f, 0.1f, 0.0f};
// Points per second lost per frame, not scaled by dt.
const float taraiGravity[WEAPON_LEVEL_COUNT] = {0.0f, 17.0f, 22.0f, 27.0f, 32.0f, 37.0f};

// Frames 01 02 03 02 of each type; the withered type 1 has one frame.
const std::string neetTextre[NEET_TEXTURE_COUNT] = {
    "Cha_neet_01_01.png", "Cha_neet_01_01.png", "Cha_neet_01_01.png", "Cha_neet_01_01.png",
    "Cha_neet_02_01.png", "Cha_neet_02_02.png", "Cha_neet_02_03.png", "Cha_neet_02_02.png",
    "Cha_neet_03_01.png", "Cha_neet_03_02.png", "Cha_neet_03_03.png", "Cha_neet_03_02.png",
    "Cha_neet_04_01.png", "Cha_neet_04_02.png", "Cha_neet_04_03.png", "Cha_neet_04_02.png",
    "Cha_neet_05_01.png", "Cha_neet_05_02.png", "Cha_neet_05_03.png", "Cha_neet_05_02.png",
    "Cha_neet_06_01.png", "Cha_neet_06_02.png", "Cha_neet_06_03.png", "Cha_neet_06_02.png",
    "Cha_neet_07_01.png", "Cha_neet_07_02.png", "Cha_neet_07_03.png", "Cha_neet_07_02.png",
    "Cha_neet_08_01.png", "Cha_neet_08_02.png", "Cha_neet_08_03.png", "Cha_neet_08_02.png",
    "Cha_neet_09_01.png", "Cha_neet_09_02.png", "Cha_neet_09_03.png", "Cha_neet_09_02.png",
    "Cha_neet_10_01.png", "Cha_neet_10_02.png", "Cha_neet_10_03.png", "Cha_neet_10_02.png",
    "Cha_neet_11_01.png", "Cha_neet_11_02.png", "Cha_neet_11_03.png", "Cha_neet_11_02.png",
    "Cha_neet_12_01.png", "Cha_neet_12_02.png", "Cha_neet_12_03.png", "Cha_neet_12_02.png",
    "Cha_neet_13_01.png", "Cha_neet_13_02.png", "Cha_neet_13_03.png", "Cha_neet_13_02.png",
    "Cha_neet_14_01.png", "Cha_neet_14_02.png", "Cha_neet_14_03.png", "Cha_neet_14_02.png",
    "Cha_neet_15_01.png", "Cha_neet_15_02.png", "Cha_neet_15_03.png", "Cha_neet_15_02.png",
    "Cha_neet_16_01.png", "Cha_neet_16_02.png", "Cha_neet_16_03.png", "Cha_neet_16_02.png",
    "Cha_neet_17_01.png", "Cha_neet_17_02.png", "Cha_neet_17_03.png", "Cha_neet_17_02.png",
    "Cha_neet_18_01.png", "Cha_neet_18_02.png", "Cha_neet_18_03.png", "Cha_neet_18_02.png",
    "Cha_neet_19_01.png", "Cha_neet_19_02.png", "Cha_neet_19_03.png", "Cha_neet_19_02.png",
    "Cha_neet_20_01.png", "Cha_neet_20_02.png", "Cha_neet_20_03.png", "Cha_neet_20_02.png",
    "Cha_neet_21_01.png", "Cha_neet_21_02.png", "Cha_neet_21_03.png", "Cha_neet_21_02.png",
    "Cha_neet_22_01.png", "Cha_neet_22_02.png", "Cha_neet_22_03.png", "Cha_neet_22_02.png",
    "Cha_neet_23_01.png", "Cha_neet_23_02.png", "Cha_neet_23_03.png", "Cha_neet_23_02.png",
    "Cha_neet_24_01.png", "Cha_neet_24_02.png", "Cha_neet_24_03.png", "Cha_neet_24_02.png",
    "Cha_neet_25_01.png", "Cha_neet_25_02.png", "Cha_neet_25_03.png", "Cha_neet_25_02.png",
    "Cha_neet_26_01.png", "Cha_neet_26_02.png", "Cha_neet_26_03.png", "Cha_neet_26_02.png",
    "Cha_neet_27_01.png", "Cha_neet_27_02.png", "Cha_neet_27_03.png", "Cha_neet_27_02.png",
    "Cha_neet_28_01.png", "Cha_neet_28_02.png", "Cha_neet_28_03.png", "Cha_neet_28_02.png",
    "Cha_neet_29_01.png", "Cha_neet_29_02.png", "Cha_neet_29_03.png", "Cha_neet_29_02.png",
    "Cha_neet_30_01.png", "Cha_neet_30_02.png", "Cha_neet_30_03.png", "Cha_neet_30_02.png",
    "Cha_neet_31_01.png", "Cha_neet_31_02.png", "Cha_neet_31_03.png", "Cha_neet_31_02.png",
    "Cha_neet_32_01.png", "Cha_neet_32_02.png", "Cha_neet_32_03.png", "Cha_neet_32_02.png",
    "Cha_neet_33_01.png", "Cha_neet_33_02.png", "Cha_neet_33_03.png", "Cha_neet_33_02.png",
    "Cha_neet_34_01.png", "Cha_neet_34_02.png", "Cha_neet_34_03.png", "Cha_neet_34_02.png",
    "Cha_neet_35_01.png", "Cha_neet_35_02.png", "Cha_neet_35_03.png", "Cha_neet_35_02.png",
    "Cha_neet_36_01.png", "Cha_neet_36_02.png", "Cha_neet_36_03.png", "Cha_neet_36_02.png",
    "Cha_neet_37_01.png", "Cha_neet_37_02.png", "Cha_neet_37_03.png", "Cha_neet_37_02.png",
    "Cha_neet_38_01.png", "Cha_neet_38_02.png", "Cha_neet_38_03.png", "Cha_neet_38_02.png",
    "Cha_neet_39_01.png", "Cha_neet_39_02.png", "Cha_neet_39_03.png", "Cha_neet_39_02.png",
    "Cha_neet_40_01.png", "Cha_neet_40_02.png", "Cha_neet_40_03.png", "Cha_neet_40_02.png",
};

const std::string waitAnim_A[WAIT_ANIM_COUNT] = {
    "Cha_Player_01_01.png", "Cha_Player_01_02.png", "Cha_Player_01_03.png", "Cha_Player_01_04.png",
    "Cha_Player_01_05.png", "Cha_Player_01_01.png", "Cha_Player_01_02.png", "Cha_Player_01_06.png",
    "Cha_Player_01_04.png", "Cha_Player_01_05.png",
};

const std::string waitAnim_B[WAIT_ANIM_COUNT] = {
    "Cha_Player_02_01.png", "Cha_Player_02_02.png", "Cha_Player_02_03.png", "Cha_Player_02_04.png",
    "Cha_Player_02_05.png", "Cha_Player_02_01.png", "Cha_Player_02_02.png", "Cha_Player_02_06.png",
    "Cha_Player_02_04.png", "Cha_Player_02_05.png",
};

const std::string waitAnim_C[WAIT_ANIM_COUNT] = {
    "Cha_Player_03_01.png", "Cha_Player_03_02.png", "Cha_Player_03_03.png", "Cha_Player_03_04.png",
    "Cha_Player_03_05.png", "Cha_Player_03_01.png", "Cha_Player_03_02.png", "Cha_Player_03_06.png",
    "Cha_Player_03_04.png", "Cha_Player_03_05.png",
};

const std::string waitAnim_D[WAIT_ANIM_COUNT] = {
    "Cha_Player_04_01.png", "Cha_Player_04_02.png", "Cha_Player_04_03.png", "Cha_Player_04_04.png",
    "Cha_Player_04_05.png", "Cha_Player_04_01.png", "Cha_Player_04_02.png", "Cha_Player_04_06.png",
    "Cha_Player_04_04.png", "Cha_Player_04_05.png",
};

const std::string waitAnim_E[WAIT_ANIM_COUNT] = {
    "Cha_Player_05_01.png", "Cha_Player_05_02.png", "Cha_Player_05_03.png", "Cha_Player_05_04.png",
    "Cha_Player_05_05.png", "Cha_Player_05_01.png", "Cha_Player_05_02.png", "Cha_Player_05_06.png",
    "Cha_Player_05_04.png", "Cha_Player_05_05.png",
};

const std::string walkAnim_A[WALK_ANIM_COUNT] = {
    "Cha_Player_01_40.png", "Cha_Player_01_41.png", "Cha_Player_01_42.png", "Cha_Player_01_43.png",
    "Cha_Player_01_44.png", "Cha_Player_01_45.png", "Cha_Player_01_46.png",
};

const std::string walkAnim_B[WALK_ANIM_COUNT] = {
    "Cha_Player_02_40.png", "Cha_Player_02_41.png", "Cha_Player_02_42.png", "Cha_Player_02_43.png",
    "Cha_Player_02_44.png", "Cha_Player_02_45.png", "Cha_Player_02_46.png",
};

const std::string walkAnim_C[WALK_ANIM_COUNT] = {
    "Cha_Player_03_40.png", "Cha_Player_03_41.png", "Cha_Player_03_42.png", "Cha_Player_03_43.png",
    "Cha_Player_03_44.png", "Cha_Player_03_45.png", "Cha_Player_03_46.png",
};

const std::string walkAnim_D[WALK_ANIM_COUNT] = {
    "Cha_Player_04_40.png", "Cha_Player_04_41.png", "Cha_Player_04_42.png", "Cha_Player_04_43.png",
    "Cha_Player_04_44.png", "Cha_Player_04_45.png", "Cha_Player_04_46.png",
};

const std::string walkAnim_E[WALK_ANIM_COUNT] = {
    "Cha_Player_05_40.png", "Cha_Player_05_41.png", "Cha_Player_05_42.png", "Cha_Player_05_43.png",
    "Cha_Player_05_44.png", "Cha_Player_05_45.png", "Cha_Player_05_46.png",
};

const std::string attackAnim_A[ATTACK_ANIM_A_COUNT] = {
    "Cha_Player_01_32.png", "Cha_Player_01_33.png", "Cha_Player_01_34.png",
    "Cha_Player_01_33.png", "Cha_Player_01_31.png",
};

const std::string attackAnim_B[ATTACK_ANIM_B_COUNT] = {
    "Cha_Player_02_32.png", "Cha_Player_02_33.png", "Cha_Player_02_34.png",
    "Cha_Player_02_34.png", "Cha_Player_02_33.png", "Cha_Player_02_31.png",
};

const std::string attackAnim_C[ATTACK_ANIM_C_COUNT] = {
    "Cha_Player_03_31.png", "Cha_Player_03_32.png", "Cha_Player_03_33.png", "Cha_Player_03_34.png",
    "Cha_Player_03_34.png", "Cha_Player_03_33.png", "Cha_Player_03_31.png",
};

const std::string attackAnim_D[ATTACK_ANIM_D_COUNT] = {
    "Cha_Player_04_30.png", "Cha_Player_04_31.png", "Cha_Player_04_32.png", "Cha_Player_04_33.png",
    "Cha_Player_04_34.png", "Cha_Player_04_34.png", "Cha_Player_04_34.png", "Cha_Player_04_33.png",
};

const std::string attackAnim_E[ATTACK_ANIM_E_COUNT] = {
    "Cha_Player_05_32.png", "Cha_Player_05_33.png", "Cha_Player_05_34.png",
    "Cha_Player_05_34.png", "Cha_Player_05_34.png", "Cha_Player_05_33.png",
};

const std::string neetVoice_a[NEET_VOICE_COUNT] = {
    "SYS_018_NeetVoice00.mp3",
    "SYS_018_NeetVoice01.mp3",
    "SYS_018_NeetVoice02.mp3",
    "SYS_018_NeetVoice03.mp3",
};

const std::string balloonTexture[BALLOON_TEXTURE_COUNT] = {
    "UI_fukidasi_01.png", "UI_fukidasi_02.png", "UI_fukidasi_03.png", "UI_fukidasi_04.png",
    "UI_fukidasi_05.png", "UI_fukidasi_06.png", "UI_fukidasi_07.png", "UI_fukidasi_08.png",
    "UI_fukidasi_09.png", "UI_fukidasi_10.png",
};

const std::string candyTextur[CANDY_TEXTURE_COUNT] = {
    "Cha_weapon_03_01.png",
    "Cha_weapon_03_02.png",
    "Cha_weapon_03_03.png",
};

const std::string confettiTexture[CONFETTI_TEXTURE_COUNT] = {
    "effect_LevelUP01.png",
    "effect_LevelUP02.png",
    "effect_LevelUP03.png",
};

// Played from 06 down to 03.
const std::string cleanerTexture[CLEANER_TEXTURE_COUNT] = {
    "effect_cleaner06.png",
    "effect_cleaner05.png",
    "effect_cleaner04.png",
    "effect_cleaner03.png",
};

const std::string passingTexture[PASSING_TEXTURE_COUNT] = {
    "effect_passing01.png", "effect_passing02.png", "effect_passing03.png",
    "effect_passing04.png", "effect_passing05.png", "effect_passing06.png",
};

const std::string runoutTexture[RUNOUT_TEXTURE_COUNT] = {
    "effect_runout01.png", "effect_runout02.png", "effect_runout03.png",
    "effect_runout04.png", "effect_runout05.png",
};

const std::string attackEffectTexture[ATTACK_EFFECT_TEXTURE_COUNT] = {
    "effect_attack01.png",
    "effect_attack02.png",
    "effect_attack03.png",
    "effect_attack04.png",
};

const char* NeetDefeatKey(int typeIndex) {
    static constexpr const char* keys[NEET_TYPE_COUNT] = {
        "defeat1",  "defeat2",  "defeat3",  "defeat4",  "defeat5",  "defeat6",  "defeat7",  "defeat8",
        "defeat9",  "defeat10", "defeat11", "defeat12", "defeat13", "defeat14", "defeat15", "defeat16",
        "defeat17", "defeat18", "defeat19", "defeat20", "defeat21", "defeat22", "defeat23", "defeat24",
        "defeat25", "defeat26", "defeat27", "defeat28", "defeat29", "defeat30", "defeat31", "defeat32",
        "defeat33", "defeat34", "defeat35", "defeat36", "defeat37", "defeat38", "defeat39", "defeat40",
    };
    return keys[typeIndex];
}

const engine::SettingsStore::Key& NeetDefeatStoreKey(int typeIndex) {
    static const std::vector<engine::SettingsStore::Key> keys = [] {
        std::vector<engine::SettingsStore::Key> k;
        k.reserve(NEET_TYPE_COUNT);
        for (int t = 0; t < NEET_TYPE_COUNT; ++t) k.emplace_back(NeetDefeatKey(t));
        return k;
    }();
    return keys[typeIndex];
}

int DefeatedTypeCount() {
    static uint64_t countedAt = 0;  // no revision is 0
    static int count = 0;
    const uint64_t now = engine::SettingsStore::revision();
    if (now != countedAt) {
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        // getInstance may open the store: the revision it leaves is the one counted at.
        count = 0;
        for (int t = 0; t < NEET_TYPE_COUNT; ++t) count += store->getIntegerForKey(NeetDefeatStoreKey(t)) > 0;
        countedAt = engine::SettingsStore::revision();
    }
    return count;
}
