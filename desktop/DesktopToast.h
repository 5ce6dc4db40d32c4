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
inline constexpr ToastText kToastSaveSalvaged{"save.salvaged", "your saved game was damaged: %s"};
// The text with its detail in place of "%s".
std::string toastMessage(const ToastText& text, const std::string& detail);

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
