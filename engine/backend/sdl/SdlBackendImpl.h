#pragma once

// SdlGraphicsBackend's state (internal to backend/sdl): the window or off-screen surface, its
// render targets and the renderer that draws into them, shared by the backend's files.

#include <SDL.h>

#include "engine/backend/sdl/SdlGraphicsBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace engine {

struct SdlGraphicsBackend::Impl : sdl::Renderer {
    // The thread the backend was made on; SDL frees its per-thread state at SDL_Quit.
    SDL_threadID owner = SDL_ThreadID();
    Uint32 subsystem = 0;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;      // off-screen: what the software renderer is bound to
    SDL_Texture* frameTarget = nullptr;  // off-screen: the "window"
    SDL_Texture* designTarget = nullptr;
    int designTargetW = 0;
    int designTargetH = 0;

    ~Impl() {
        if (designTarget) SDL_DestroyTexture(designTarget);
        if (frameTarget) SDL_DestroyTexture(frameTarget);
        destroy();
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (subsystem) SDL_QuitSubSystem(subsystem);
    }
};

namespace sdl {

struct WindowPlace {
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int w = 0;
    int h = 0;
};
// A remembered place that is on no screen any more (a display unplugged) is centred on the
// first; the size never exceeds the usable area of the screen the window lands on.
WindowPlace placeWindow(const SdlGraphicsBackend::WindowOptions& o,
                        const SdlGraphicsBackend::DesktopOptions& d);

// SDL_image's codecs, started once.
void initImageLoaders();
// A render target of w × h; null, logged, when SDL cannot make one.
SDL_Texture* createTarget(SDL_Renderer* renderer, int w, int h);
// The current render target's top-left w × h pixels.
bool readPixels(SDL_Renderer* renderer, int w, int h, ImageData& out);

}  // namespace sdl
}  // namespace engine
