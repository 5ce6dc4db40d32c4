/*
 * Holds the picture and sound names that the actors look up by index, and links a NEET type index
 * to its stored defeat count. NeetDefeatStoreKey builds its keys from the strings of
 * NeetDefeatKey, and DefeatedTypeCount reads the store through those keys. NEET pictures lie four
 * to a type, so type index t starts at entry t * 4: index 4 owns entries 16 to 19, the Cha_neet_05
 * frames. The name tables are std::string objects that may be filled during program start, so
 * static initialisers in other files must not rely on them.
 */
#include "actors/NeetTables.h"

#include <vector>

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

// Ten steps made from six pictures: 01 to 05, then the same run again with 06 in place of 03. A
// repeated name is a separate string with its own address, so a comparison by pointer sees a
// change even where the picture stays the same.
const std::string waitAnim_A[WAIT_ANIM_COUNT] = {
    "Cha_Player_01_01.png", "Cha_Player_01_02.png", "Cha_Player_01_03.png", "Cha_Player_01_04.png",
    "Cha_Player_01_05.png", "Cha_Player_01_01.png", "Cha_Player_01_02.png", "Cha_Player_01_06.png",
    "Cha_Player_01_04.png", "Cha_Player_01_05.png",
};

// Keeps the step order of waitAnim_A, as do the C, D and E tables, so one step index means the
// same pose number in all five. A change to the order or length has to be made in each of them.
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

// Pictures 40 to 46 in plain order, without repeats. The five walk tables share WALK_ANIM_COUNT,
// so a longer walk for one of them needs a count of its own, as the attack tables have.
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

// The attack tables differ in length, so each has its own count in the header, and a step index
// must be checked against the count of its own table. Step 5 exists in attackAnim_B but is already
// past the end here.
const std::string attackAnim_A[ATTACK_ANIM_A_COUNT] = {
    "Cha_Player_01_32.png", "Cha_Player_01_33.png", "Cha_Player_01_34.png",
    "Cha_Player_01_33.png", "Cha_Player_01_31.png",
};

// Picture 34 is listed twice to hold that pose for two steps; repeating a name is how these tables
// lengthen a pose without separate timing data.
const std::string attackAnim_B[ATTACK_ANIM_B_COUNT] = {
    "Cha_Player_02_32.png", "Cha_Player_02_33.png", "Cha_Player_02_34.png",
    "Cha_Player_02_34.png", "Cha_Player_02_33.png", "Cha_Player_02_31.png",
};

// Starts and ends on picture 31, whereas the A and B tables reach 31 just at their last step.
const std::string attackAnim_C[ATTACK_ANIM_C_COUNT] = {
    "Cha_Player_03_31.png", "Cha_Player_03_32.png", "Cha_Player_03_33.png", "Cha_Player_03_34.png",
    "Cha_Player_03_34.png", "Cha_Player_03_33.png", "Cha_Player_03_31.png",
};

// The longest attack: it starts one picture earlier than the others, at 30, and holds 34 for three
// steps. Like attackAnim_E it ends on 33, not on 31.
const std::string attackAnim_D[ATTACK_ANIM_D_COUNT] = {
    "Cha_Player_04_30.png", "Cha_Player_04_31.png", "Cha_Player_04_32.png", "Cha_Player_04_33.png",
    "Cha_Player_04_34.png", "Cha_Player_04_34.png", "Cha_Player_04_34.png", "Cha_Player_04_33.png",
};

const std::string attackAnim_E[ATTACK_ANIM_E_COUNT] = {
    "Cha_Player_05_32.png", "Cha_Player_05_33.png", "Cha_Player_05_34.png",
    "Cha_Player_05_34.png", "Cha_Player_05_34.png", "Cha_Player_05_33.png",
};

// The numbers in these names start at 00, so here the index equals the number in the name; the
// picture tables below start at 01 and are one ahead of their index.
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

// The array size comes from the header, not from this list. One name too many fails to compile,
// but one too few compiles and leaves an empty string at the end, so change the count and the list
// together.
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

// Plain ascending order, unlike the cleaner pictures above, so the entry at index i is picture i +
// 1.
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

// Shifts the zero-based type index to the one-based stored name: index 0 gives "defeat1" and index
// 39 gives "defeat40". The index is not checked, so callers must keep it within 0 to
// NEET_TYPE_COUNT - 1. The result points to a string literal, which stays valid for the whole run
// and must not be freed. These names identify saved counts, so changing one would cut existing
// saves off from their value.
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
    // Built once, on the first call, and constant afterwards. The vector never grows again, so the
    // returned references stay valid until the program's statics are destroyed.
    static const std::vector<engine::SettingsStore::Key> keys = [] {
        std::vector<engine::SettingsStore::Key> k;
        k.reserve(NEET_TYPE_COUNT);
        // Goes through NeetDefeatKey so that the spelling of the names lives in one place, and in
        // index order so that position t holds the key of type t.
        for (int t = 0; t < NEET_TYPE_COUNT; ++t) k.emplace_back(NeetDefeatKey(t));
        return k;
    }();
    return keys[typeIndex];
}

// The main loop calls this each frame while diary entries remain, so the total is cached and all
// the types are read again just when the store's revision has moved. The cache is a pair of plain
// statics without a lock, so keep the calls on one thread.
int DefeatedTypeCount() {
    // Starting at 0 makes the first call differ from the current revision and so forces a count.
    static uint64_t countedAt = 0;  // no revision is 0
    static int count = 0;
    const uint64_t now = engine::SettingsStore::revision();
    if (now != countedAt) {
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        // getInstance may open the store: the revision it leaves is the one counted at.
        count = 0;
        // The comparison adds 1 or 0 per type, so this counts types and not defeats: stored counts
        // of 3, 0 and 12 add 2 to the total.
        for (int t = 0; t < NEET_TYPE_COUNT; ++t) count += store->getIntegerForKey(NeetDefeatStoreKey(t)) > 0;
        // Read afresh instead of reusing now: if opening the store moved the revision, the older
        // number would not match on the next call and would trigger a needless recount.
        countedAt = engine::SettingsStore::revision();
    }
    return count;
}
