#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace pelko {

// English texts of the desktop's on-screen messages, by key, so that a translation can replace
// them in one place. "%s" stands for the detail given with the message.
struct ToastText {
    const char* key;
    const char* english;
};
inline constexpr ToastText kToastSaveFailed{"save.failed", "progress could not be saved: %s"};
inline constexpr ToastText kToastSaveUnreadable{"save.unreadable",
                                                "your saved game could not be read; it is untouched at %s"};
// A damaged save: moved aside with its saved game kept (values read, values in all, where it
// went); moved aside with none kept (the same); left where it was (where).
inline constexpr ToastText kToastSaveSalvaged{
    "save.salvaged", "your saved game was damaged: %s of %s values kept; the damaged file is at %s"};
inline constexpr ToastText kToastSaveLost{
    "save.lost",
    "your saved game was damaged and could not be kept (%s of %s values "
    "read): a new game starts; the damaged file is at %s"};
inline constexpr ToastText kToastSaveStuck{
    "save.stuck", "your saved game is damaged: it stays at %s and progress is not kept"};
// The text in the desktop's language, each "%s" replaced by the next detail. English stays on
// one line (the window wraps it); a translation breaks its own lines.
std::string toastMessage(const ToastText& text, const std::vector<std::string>& details);
std::string toastMessage(const ToastText& text, const std::string& detail);
// The message for a damaged save, from what the store did with it.
std::string damagedSaveMessage(bool gameKept, int read, int total, const std::string& movedTo,
                               const std::string& path);

// One line of text over the picture, in the kind of panel the key help uses: shown for a few
// seconds, or kept up until it is cleared. The newest timed message wins over an older one; a
// kept message shows whenever no timed one does. The text to draw goes to the sink at each
// update ("" for none), so this class knows nothing of the window.
class DesktopToast {
public:
    using Sink = std::function<void(const std::string& text)>;
    using Now = std::function<std::chrono::steady_clock::time_point()>;
    explicit DesktopToast(Sink sink, Now now = std::chrono::steady_clock::now);

    void show(const std::string& text, double seconds);
    // Kept up under `key` until clear(key); a second keep with the same key replaces its text.
    void keep(const std::string& key, const std::string& text);
    void clear(const std::string& key);
    // The text shown now ("" for none); also sent to the sink when it changed.
    const std::string& update();
    const std::string& current() const { return current_; }

private:
    struct Kept {
        std::string key, text;
    };
    Sink sink_;
    Now now_;
    std::string timed_;
    std::chrono::steady_clock::time_point until_{};
    std::vector<Kept> kept_;
    std::string current_;
    bool sent_ = false;
};

}  // namespace pelko
