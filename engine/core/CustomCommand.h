#pragma once

#include <functional>

namespace engine {

// Drawing work queued with the director for the frame being drawn; it runs after the frame's
// nodes are drawn, commands in order of global z (ties in the order queued). Not owned by the
// director: a queued command must outlive the frame it was queued for.
class CustomCommand {
public:
    void init(float globalZOrder) { globalZ_ = globalZOrder; }
    float getGlobalZOrder() const { return globalZ_; }

    std::function<void()> func;

private:
    float globalZ_ = 0.0f;
};

}  // namespace engine
