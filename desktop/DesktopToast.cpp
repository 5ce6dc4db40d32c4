/*
 * Builds toast texts and decides which one is on screen. show(), keep() and clear() change the
 * state and then call update(), which picks the text and tells the sink. A timed message expires
 * only inside update(), so that has to be called regularly.
 */
#include "desktop/DesktopToast.h"

#include <algorithm>

#include "desktop/DesktopTexts.h"

namespace pelko {

std::string toastMessage(const ToastText& text, const std::vector<std::string>& details) {
    const char* translated = translatedToast(text.key);
    std::string out = translated ? translated : text.english;
    size_t from = 0;
    // Surplus details are dropped, and marks without a detail stay as "%s".
    for (const std::string& detail : details) {
        const size_t at = out.find("%s", from);
        if (at == std::string::npos) break;
        out.replace(at, 2, detail);
        // A detail holding "%s" is not filled in again.
        from = at + detail.size();
    }
    return out;
}

std::string toastMessage(const ToastText& text, const std::string& detail) {
    // The vector type is spelled out because a bare {detail} would choose this same overload and
    // recurse.
    return toastMessage(text, std::vector<std::string>{detail});
}

std::string damagedSaveMessage(bool gameKept, int read, int total, const std::string& movedTo,
                               const std::string& path) {
    // An empty movedTo means the file stayed in place, which outranks gameKept.
    if (movedTo.empty()) return toastMessage(kToastSaveStuck, path);
    return toastMessage(gameKept ? kToastSaveSalvaged : kToastSaveLost,
                        {std::to_string(read), std::to_string(total), movedTo});
}

DesktopToast::DesktopToast(Sink sink, Now now) : sink_(std::move(sink)), now_(std::move(now)) {}

void DesktopToast::show(const std::string& text, double seconds) {
    timed_ = text;
    until_ = now_() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(std::max(0.0, seconds)));
    update();
}

void DesktopToast::keep(const std::string& key, const std::string& text) {
    auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.key == key; });
    // A replaced text keeps its place in the list, so it does not move ahead of messages kept
    // later.
    if (it != kept_.end())
        it->text = text;
    else
        kept_.push_back({key, text});
    update();
}

void DesktopToast::clear(const std::string& key) {
    std::erase_if(kept_, [&](const Kept& k) { return k.key == key; });
    update();
}

const std::string& DesktopToast::update() {
    if (!timed_.empty() && now_() >= until_) timed_.clear();
    // The latest kept message is the one that matters most recently.
    const std::string& shown = !timed_.empty() ? timed_ : kept_.empty() ? timed_ : kept_.back().text;
    // sent_ makes the first update reach the sink even when there is no text to show.
    if (!sent_ || shown != current_) {
        current_ = shown;
        sent_ = true;
        if (sink_) sink_(current_);
    }
    return current_;
}

}  // namespace pelko
