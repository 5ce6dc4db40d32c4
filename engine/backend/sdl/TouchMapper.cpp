/*
 * Turns pointer events into touches with small integer ids, keeping one entry per pressed pointer
 * in active_. down() creates the entry, move() updates its last point, and up() or cancelAll()
 * removes it; moves and releases of a pointer without an entry yield nothing.
 */
#include "engine/backend/sdl/TouchMapper.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace engine {
namespace {
bool inside(const Vec2& p, const Size& design) {
    return p.x >= 0.0f && p.x <= design.width && p.y >= 0.0f && p.y <= design.height;
}
Vec2 clampTo(const Vec2& p, const Size& design) {
    return {std::clamp(p.x, 0.0f, design.width), std::clamp(p.y, 0.0f, design.height)};
}
}  // namespace

// Lowest id not in use, so ids are reused after a release: with 0 and 2 active the next touch gets
// 1.
int TouchMapper::freeId() const {
    for (int id = 0;; ++id) {
        bool used =
            std::any_of(active_.begin(), active_.end(), [id](const auto& a) { return a.second.id == id; });
        if (!used) return id;
    }
}

std::optional<TouchMapper::Touch> TouchMapper::down(PointerKey key, float px, float py, const GLView& view) {
    // A second down of a pointer already down (a lost release) must not begin a second touch.
    if (active_.count(key)) return std::nullopt;
    Vec2 p = view.frameToDesign(px, py);
    if (!inside(p, view.getDesignResolutionSize())) return std::nullopt;
    int id = freeId();
    active_[key] = {id, p};
    return Touch{Phase::Began, id, p};
}

std::optional<TouchMapper::Touch> TouchMapper::move(PointerKey key, float px, float py, const GLView& view) {
    auto it = active_.find(key);
    if (it == active_.end()) return std::nullopt;
    Vec2 p = clampTo(view.frameToDesign(px, py), view.getDesignResolutionSize());
    // Kept for cancelAll(), which has no new position to report.
    it->second.last = p;
    return Touch{Phase::Moved, it->second.id, p};
}

std::optional<TouchMapper::Touch> TouchMapper::up(PointerKey key, float px, float py, const GLView& view) {
    auto it = active_.find(key);
    if (it == active_.end()) return std::nullopt;
    Vec2 p = clampTo(view.frameToDesign(px, py), view.getDesignResolutionSize());
    int id = it->second.id;
    active_.erase(it);
    return Touch{Phase::Ended, id, p};
}

std::vector<TouchMapper::Touch> TouchMapper::cancelAll() {
    std::vector<Touch> out;
    // Phase has no cancelled value, so these carry Ended; the caller must tell them from real
    // releases by where they came from.
    for (const auto& [key, a] : active_) out.push_back({Phase::Ended, a.id, a.last});
    active_.clear();
    return out;
}

}  // namespace engine
