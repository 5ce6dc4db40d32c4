#pragma once

#include <string>

#include "actors/BalanceTables.h"
#include "engine/core/Types.h"
#include "engine/store/SettingsStore.h"

// The actors' field limits and asset names; their balance numbers are in BalanceTables.h. A NEET type is an
// index 0..39 here; asset names and stored keys use index + 1.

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
