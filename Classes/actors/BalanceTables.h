#pragma once

// Every number the game's balance is made of, in one object: the game reads the tables in force,
// which are the shipped ones unless a tool (the balance simulator) replaced them for its run.

enum MOVE_TYPE { MOVE_TYPE_A = 0, MOVE_TYPE_B, MOVE_TYPE_C, MOVE_TYPE_D, MOVE_TYPE_E };
enum WAIT_MOVE_TYPE {
    WAIT_MOVE_JUMP = 0,
    WAIT_MOVE_WALK_SLOW,
    WAIT_MOVE_WALK,
    WAIT_MOVE_SHAKE,
    WAIT_MOVE_SWING
};

inline constexpr int NEET_TYPE_COUNT = 40;
inline constexpr int FOOD_KIND_COUNT = 5;
inline constexpr int FOOD_QUANTITY_COUNT = 5;
inline constexpr int WEAPON_KIND_COUNT = 5;
inline constexpr int WEAPON_LEVEL_COUNT = 6;
inline constexpr int SOCIAL_LEVEL_MAX = 99;

struct NeetParam {
    int life;
    float speed;
    int exp;
    int price;
    MOVE_TYPE moveType;
    WAIT_MOVE_TYPE waitMoveType;
    float kareLimit;
    float runAwayLimit;
    int rare;

    bool operator==(const NeetParam&) const = default;
};

struct NeetCreateParam {
    int level;
    bool food[FOOD_KIND_COUNT];
    // A type index (number - 1).
    int needType;
    int needDefeat;
    int weight;
    // 0 common, 1 rare, 2 super rare, -1 never drawn.
    int rareType;

    bool operator==(const NeetCreateParam&) const = default;
};

struct BalanceTables {
    NeetParam neetParam[NEET_TYPE_COUNT];
    NeetCreateParam neetCreateParam[NEET_TYPE_COUNT];
    // By weapon, then level 0..5 (0 = not owned).
    int weaponDamage[WEAPON_KIND_COUNT][WEAPON_LEVEL_COUNT];
    float motherSpeed[WEAPON_LEVEL_COUNT];
    float candyInterval[WEAPON_LEVEL_COUNT];
    float taraiInterval[WEAPON_LEVEL_COUNT];
    float taraiGravity[WEAPON_LEVEL_COUNT];
    // cost[w][L]: at level 0 the price of buying weapon w, at 1–4 the price of the step to L + 1.
    // Weapon 4 is bought straight to level 5, so it has no steps.
    int weaponCost[WEAPON_KIND_COUNT][WEAPON_LEVEL_COUNT - 1];
    // Unit price of each food, by food type.
    int foodUnitPrice[FOOD_KIND_COUNT];
    // Seconds of arrivals a purchase opens, by quantity 1..5 (index quantity - 1).
    int foodDuration[FOOD_QUANTITY_COUNT];
    // The experience that takes level L to L + 1, for L = 1..98 (entry 0 unused).
    int levelUpExp[SOCIAL_LEVEL_MAX];
    // Seconds between live arrivals while food is served.
    int createTiming;
    // Seconds per arrival while the app was closed or in the background.
    float offlineArrivalSeconds;
    // Money a soul pays on reaching the counter; a withered NEET's souls pay less.
    int soulValue;
    int witheredSoulValue;

    bool operator==(const BalanceTables&) const = default;
};

// The tables the game ships with.
const BalanceTables& ShippedBalanceTables();
// The tables in force; the game reads nothing else.
const BalanceTables& BalanceTablesInForce();
// Puts `tables` in force for the rest of the process (a tool's run), from the next read on.
void SetBalanceTables(const BalanceTables& tables);

// The tables in force by the names the game reads them by.
extern const NeetParam (&neetParam)[NEET_TYPE_COUNT];
extern const NeetCreateParam (&neetCreateParam)[NEET_TYPE_COUNT];
extern const int (&weaponDamage)[WEAPON_KIND_COUNT][WEAPON_LEVEL_COUNT];
extern const float (&motherSpeed)[WEAPON_LEVEL_COUNT];
extern const float (&candyInterval)[WEAPON_LEVEL_COUNT];
extern const float (&taraiInterval)[WEAPON_LEVEL_COUNT];
extern const float (&taraiGravity)[WEAPON_LEVEL_COUNT];
extern const int (&weaponCost)[WEAPON_KIND_COUNT][WEAPON_LEVEL_COUNT - 1];
extern const int (&foodUnitPrice)[FOOD_KIND_COUNT];
