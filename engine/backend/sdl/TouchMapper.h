#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class GLView;

// Pointers (the mouse, each finger) in frame pixels to touches in design points through the
// view's letterbox. A pointer that goes down on a bar outside the design area is dropped whole;
// once a touch has begun, its moves and its end are clamped to the design area so that it always
// ends where the game can see it.
class TouchMapper {
public:
    enum class Phase { Began, Moved, Ended };
    struct Touch {
        Phase phase;
        int id;
        Vec2 point;
    };
    // SDL's (touch device, finger) pair; the mouse is one key of its own.
    using PointerKey = std::pair<int64_t, int64_t>;

    std::optional<Touch> down(PointerKey key, float px, float py, const GLView& view);
    std::optional<Touch> move(PointerKey key, float px, float py, const GLView& view);
    std::optional<Touch> up(PointerKey key, float px, float py, const GLView& view);
    bool isActive(PointerKey key) const { return active_.count(key) != 0; }
    // Forgets every touch in progress and returns them at their last points (the window lost
    // them: the caller cancels them).
    std::vector<Touch> cancelAll();

private:
    struct Active {
        int id;
        Vec2 last;
    };
    int freeId() const;

    std::map<PointerKey, Active> active_;
};

}  // namespace engine
