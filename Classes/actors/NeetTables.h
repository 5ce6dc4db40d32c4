#pragma once

#include <string>

#include "engine/core/Types.h"
#include "engine/store/SettingsStore.h"

// Per-type and per-weapon constants of the actors, built into the program. A NEET type is an
// index 0..39 here; asset names and stored keys use index + 1.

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
inline constexpr int WEAPON_KIND_COUNT = 5;
inline constexpr int WEAPON_LEVEL_COUNT = 6;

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
};

extern const NeetParam neetParam[NEET_TYPE_COUNT];
extern const NeetCreateParam neetCreateParam[NEET_TYPE_COUNT];

// By weapon, then level 0..5 (0 = not owned).
extern const int weaponDamage[WEAPON_KIND_COUNT][WEAPON_LEVEL_COUNT];
extern const float motherSpeed[WEAPON_LEVEL_COUNT];
extern const float candyInterval[WEAPON_LEVEL_COUNT];
extern const float taraiInterval[WEAPON_LEVEL_COUNT];
extern const float taraiGravity[WEAPON_LEVEL_COUNT];

// Where NEETs appear and wander: x in [50, 590), y in [300, 816).
inline constexpr engine::Vec2 fieldMin{50.0f, 300.0f};
inline constexpr engine::Vec2 fieldMax{590.0f, 816.0f};
// The wander check's left edge is 0, not fieldMin.x.
inline constexpr float FIELD_CHECK_LEFT = 0.0f;
inline constexpr float SCREEN_WIDTH = 640.0f;
inline constexpr float SCREEN_HEIGHT = 1136.0f;

// Names are std::string so that per-frame picture changes build no temporary.
inline constexpr int NEET_TEXTURE_COUNT = NEET_TYPE_COUNT * 4;
inline constexpr int WAIT_ANIM_COUNT = 10;
inline constexpr int WALK_ANIM_COUNT = 7;
inline constexpr int ATTACK_ANIM_A_COUNT = 5;
inline constexpr int ATTACK_ANIM_B_COUNT = 6;
inline constexpr int ATTACK_ANIM_C_COUNT = 7;
inline constexpr int ATTACK_ANIM_D_COUNT = 8;
inline constexpr int ATTACK_ANIM_E_COUNT = 6;
inline constexpr int NEET_VOICE_COUNT = 4;
inline constexpr int BALLOON_TEXTURE_COUNT = 10;
inline constexpr int CANDY_TEXTURE_COUNT = 3;
inline constexpr int CONFETTI_TEXTURE_COUNT = 3;
inline constexpr int CLEANER_TEXTURE_COUNT = 4;
inline constexpr int PASSING_TEXTURE_COUNT = 6;
inline constexpr int RUNOUT_TEXTURE_COUNT = 5;
inline constexpr int ATTACK_EFFECT_TEXTURE_COUNT = 4;

extern const std::string neetTextre[NEET_TEXTURE_COUNT];
extern const std::string waitAnim_A[WAIT_ANIM_COUNT];
extern const std::string waitAnim_B[WAIT_ANIM_COUNT];
extern const std::string waitAnim_C[WAIT_ANIM_COUNT];
extern const std::string waitAnim_D[WAIT_ANIM_COUNT];
extern const std::string waitAnim_E[WAIT_ANIM_COUNT];
extern const std::string walkAnim_A[WALK_ANIM_COUNT];
extern const std::string walkAnim_B[WALK_ANIM_COUNT];
extern const std::string walkAnim_C[WALK_ANIM_COUNT];
extern const std::string walkAnim_D[WALK_ANIM_COUNT];
extern const std::string walkAnim_E[WALK_ANIM_COUNT];
extern const std::string attackAnim_A[ATTACK_ANIM_A_COUNT];
extern const std::string attackAnim_B[ATTACK_ANIM_B_COUNT];
extern const std::string attackAnim_C[ATTACK_ANIM_C_COUNT];
extern const std::string attackAnim_D[ATTACK_ANIM_D_COUNT];
extern const std::string attackAnim_E[ATTACK_ANIM_E_COUNT];
extern const std::string neetVoice_a[NEET_VOICE_COUNT];
extern const std::string balloonTexture[BALLOON_TEXTURE_COUNT];
extern const std::string candyTextur[CANDY_TEXTURE_COUNT];
extern const std::string confettiTexture[CONFETTI_TEXTURE_COUNT];
extern const std::string cleanerTexture[CLEANER_TEXTURE_COUNT];
extern const std::string passingTexture[PASSING_TEXTURE_COUNT];
extern const std::string runoutTexture[RUNOUT_TEXTURE_COUNT];
extern const std::string attackEffectTexture[ATTACK_EFFECT_TEXTURE_COUNT];

// The stored key of a type's defeat count: "defeat1" … "defeat40".
const char* NeetDefeatKey(int typeIndex);
// The same key for reads made every frame.
const engine::SettingsStore::Key& NeetDefeatStoreKey(int typeIndex);
// How many types have a stored defeat count above 0; counted again only after the store changed.
int DefeatedTypeCount();
