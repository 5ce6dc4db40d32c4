#pragma once

// Sound effects in file-number order, indexed by callers. Files 15 and 16 and the 18 voice set are
// played by their own names, so they are not in the table.
inline constexpr const char* seName[] = {
    "SYS_001.mp3", "SYS_002.mp3", "SYS_003.mp3", "SYS_004.mp3", "SYS_005.mp3", "SYS_006.mp3", "SYS_007.mp3",
    "SYS_008.mp3", "SYS_009.mp3", "SYS_010.mp3", "SYS_011.mp3", "SYS_012.mp3", "SYS_013.mp3", "SYS_014.mp3",
    "SYS_017.mp3", "SYS_019.mp3", "SYS_020.mp3", "SYS_021.mp3", "SYS_022.mp3", "SYS_023.mp3", "SYS_024.mp3",
};

inline constexpr int SE_NAME_COUNT = static_cast<int>(sizeof(seName) / sizeof(seName[0]));
static_assert(SE_NAME_COUNT == 21);
