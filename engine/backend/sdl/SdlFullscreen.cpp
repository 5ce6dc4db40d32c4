// SdlGraphicsBackend's full screen: a borderless window over the display, and the windowed
// place and size to come back to.
#include <SDL.h>

#include "engine/backend/sdl/SdlBackendImpl.h"
#include "engine/core/Log.h"

namespace engine {

using sdl::kTag;

bool SdlGraphicsBackend::isFullscreen() const {
    return impl_->window && fullscreen_;
}

// Full screen is a borderless window over the whole display rather than SDL's full-screen mode:
// that mode relies on a window manager to resize the window, and without one (a bare X server)
// SDL would draw for a screen-sized window that never grew.
void SdlGraphicsBackend::setFullscreen(bool on) {
    if (!impl_->window || on == fullscreen_) return;
    SDL_Window* window = impl_->window;
    if (on) {
        noteWindowedGeometry();
        int display = SDL_GetWindowDisplayIndex(window);
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
            log(kTag, "cannot go full screen: %s", SDL_GetError());
            return;
        }
        fullscreen_ = true;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        SDL_RaiseWindow(window);
    } else {
        fullscreen_ = false;
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowedW_, windowedH_);
        SDL_SetWindowPosition(window, windowedX_, windowedY_);
        restoreFrames_ = 60;
    }
    SDL_GetWindowSize(window, &width_, &height_);
    syncViewFrameSize();
}

void SdlGraphicsBackend::noteWindowedGeometry() {
    if (!impl_->window || isFullscreen() || restoreFrames_ > 0) return;
    Uint32 flags = SDL_GetWindowFlags(impl_->window);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(impl_->window, &windowedX_, &windowedY_);
    SDL_GetWindowSize(impl_->window, &windowedW_, &windowedH_);
}

bool SdlGraphicsBackend::windowedGeometry(int& x, int& y, int& width, int& height) const {
    if (!impl_->window || windowedW_ <= 0 || windowedH_ <= 0) return false;
    x = windowedX_;
    y = windowedY_;
    width = windowedW_;
    height = windowedH_;
    return true;
}

}  // namespace engine
