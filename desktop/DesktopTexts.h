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
};

// The language the desktop's words follow: one of jp cn tw kr us (anything else reads as us).
void setDesktopLanguage(const std::string& code);
const std::string& desktopLanguage();

// The text in the desktop's language, "%s" replaced by detail when it has one.
std::string desktopText(DesktopText which, const std::string& detail = "");

}  // namespace pelko
