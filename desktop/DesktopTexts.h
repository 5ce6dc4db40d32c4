#pragma once

#include <string>

namespace pelko {

// What the desktop program itself says to the player in the window (the quit question, toasts,
// the push notification), in each pack language. `pelko:` lines on standard error stay English.
enum class DesktopText {
    QuitQuestion,
    FoodRanOut,       // the push notification
    SoundOff,         // M
    SoundOn,          // M
    ScreenshotSaved,  // F12, "%s" the file
    ScreenshotFailed,
    // The F2 progress overlay's lines; "%s" the figures.
    ProgressTypes,
    ProgressDiary,
    ProgressNeets,
    ProgressFood,
    ProgressNoFood,
    ProgressWeapon,
    ProgressTopLevel,
    ProgressDiaryNext,  // "%s" the types met that open the next entry
    ProgressAway,       // NEETs that came in while away on the last return
    // What the weapon's next level changes, "%s" before -> after.
    ProgressDamage,
    ProgressCooldown,
    ProgressReach,
    ProgressSpeed,
    ProgressFall,
    // The weapons' names, in their order in the game's tables (the pack's words).
    WeaponFryingPan,
    WeaponBroom,
    WeaponCandy,
    WeaponBasin,
    WeaponVacuum,
    KeyHelp,  // the F1 panel's lines
};

// The language the desktop's words follow: one of jp cn tw kr us (anything else reads as us).
void setDesktopLanguage(const std::string& code);
const std::string& desktopLanguage();

// The text in the desktop's language, "%s" replaced by detail when it has one.
std::string desktopText(DesktopText which, const std::string& detail = "");

// A toast's text by its key ("save.failed", ...) in the desktop's language; null when the
// language is English or the key has no translation (the English text stands).
const char* translatedToast(const std::string& key);

}  // namespace pelko
