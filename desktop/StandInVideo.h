#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Scene.h"

namespace pelko {

// The desktop host's stand-in for a phone's reward video: a dark cover over the game with a
// countdown of five seconds of game time (one big digit and a shrinking bar), taking every touch
// while it plays. It leaves the scene when the time is up and then calls onEnd.
class StandInVideo : public engine::LayerColor {
public:
    static constexpr int64_t kLengthMicroseconds = 5000000;

    static StandInVideo* create(std::function<void()> onEnd);
    bool initWithEnd(std::function<void()> onEnd);

    // Seconds left; 0 once it has ended.
    float remaining() const;
    bool hasEnded() const { return ended_; }

private:
    void tick(float dt);
    void show();

    // Counted in whole microseconds, so 300 frames of 1/60 s end it exactly.
    int64_t elapsed_ = 0;
    bool ended_ = false;
    std::function<void()> onEnd_;
    engine::LayerColor* segments_[7]{};
    engine::LayerColor* bar_ = nullptr;
};

}  // namespace pelko
