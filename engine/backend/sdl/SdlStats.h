#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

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

// Draw count and frame rate in the picture's bottom-left corner, in a blocky built-in font so
// that no font file is needed.
void drawStats(SDL_Renderer* renderer, const SDL_Rect& picture, float fps, size_t drawCount);

// The desktop keys, in a panel at the top of the picture (F1).
void drawHelp(SDL_Renderer* renderer, const SDL_Rect& picture);

// One message in the key help's kind of panel near the bottom of the picture, wrapped to fit.
void drawToast(SDL_Renderer* renderer, const SDL_Rect& picture, const std::string& text);

// The window's icon, drawn here so that it does not depend on the asset pack. Caller frees it.
SDL_Surface* makeWindowIcon();

}  // namespace engine::sdl
