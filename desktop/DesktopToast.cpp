#include "desktop/DesktopToast.h"

#include <algorithm>

namespace pelko {

std::string toastMessage(const ToastText& text, const std::string& detail) {
    std::string out = text.english;
    size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, detail);
    return out;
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
    if (!sent_ || shown != current_) {
        current_ = shown;
        sent_ = true;
        if (sink_) sink_(current_);
    }
    return current_;
}

}  // namespace pelko
