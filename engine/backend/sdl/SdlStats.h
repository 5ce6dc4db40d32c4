#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace engine::sdl {

// Frame rate over half-second windows, counted at each presented frame.
class FrameRate {
public:
    void tick();
    float fps() const { return fps_; }

private:
    uint64_t windowStart_ = 0;
    int frames_ = 0;
    float fps_ = 0.0f;
};

// Draw count and frame rate in the window's bottom-left corner, in a blocky built-in font so
// that no font file is needed.
void drawStats(SDL_Renderer* renderer, int outputHeight, float fps, size_t drawCount);

}  // namespace engine::sdl
