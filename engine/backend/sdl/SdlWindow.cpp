// SdlGraphicsBackend's window and its events: placement, showing, size, and SDL's events turned
// into touches, keys and the app's background and foreground.
#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/backend/sdl/SdlBackendImpl.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {

using sdl::createTarget;
using sdl::kTag;

namespace sdl {

// A remembered place that is on no screen any more (a display unplugged) is centred on the
// first; the size never exceeds the usable area of the screen the window lands on.
WindowPlace placeWindow(const SdlGraphicsBackend::WindowOptions& o,
                        const SdlGraphicsBackend::DesktopOptions& d) {
    WindowPlace p;
    p.w = o.width;
    p.h = o.height;
    int display = 0;
    bool placed = false;
    if (d.x && d.y) {
        SDL_Point centre{*d.x + o.width / 2, *d.y + o.height / 2};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) {
                display = i;
                placed = true;
                break;
            }
        }
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        p.w = std::min(p.w, usable.w);
        p.h = std::min(p.h, usable.h);
        if (placed) {
            p.x = std::clamp(*d.x, usable.x, usable.x + usable.w - p.w);
            p.y = std::clamp(*d.y, usable.y, usable.y + usable.h - p.h);
        }
    } else if (placed) {
        p.x = *d.x;
        p.y = *d.y;
    }
    return p;
}

}  // namespace sdl

void SdlGraphicsBackend::onViewCreated(const std::string& title) {
    showWindow(title);
    syncViewFrameSize();
}

void SdlGraphicsBackend::showWindow(const std::string& title) {
    if (!impl_->window) return;
    SDL_SetWindowTitle(impl_->window, title_.empty() ? title.c_str() : title_.c_str());
    if (shown_) return;
    // Shown once the renderer is made: a GL renderer makes a shown window again, which the
    // window manager would place anew.
    if (!impl_->renderer) {
        showPending_ = true;
        return;
    }
    revealWindow();
}

void SdlGraphicsBackend::revealWindow() {
    showPending_ = false;
    shown_ = true;
    SDL_ShowWindow(impl_->window);
    // Placed again once shown: a window manager places a new window's frame where its client was
    // asked to be, which would move a remembered window down by its title bar every run.
    if (placeAt_) SDL_SetWindowPosition(impl_->window, placeAt_->x, placeAt_->y);
    SDL_GetWindowSize(impl_->window, &width_, &height_);
}

void SdlGraphicsBackend::syncViewFrameSize() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    Size frame(static_cast<float>(width_), static_cast<float>(height_));
    if (!(view->getFrameSize() == frame)) view->setFrameSize(frame.width, frame.height);
}

void SdlGraphicsBackend::setWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log(kTag, "bad window size %d x %d ignored", width, height);
        return;
    }
    if (impl_->window) {
        SDL_SetWindowSize(impl_->window, width, height);
        SDL_GetWindowSize(impl_->window, &width_, &height_);
    } else {
        SDL_Texture* t = createTarget(impl_->renderer, width, height);
        if (!t) return;
        SDL_DestroyTexture(impl_->frameTarget);
        impl_->frameTarget = t;
        width_ = width;
        height_ = height;
    }
    syncViewFrameSize();
}

bool SdlGraphicsBackend::pollEvents() {
    // The renderer before the frame's logic rather than in its draw: pictures that finished
    // decoding while the GL context was being made are then delivered and drawn this frame.
    if (impl_->window && impl_->lazy) ensureRenderer();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    // Back from full screen the window system may report the old place after the move was asked
    // for (the resize's notice comes last): ask again until the window is where it was.
    if (restoreFrames_ > 0 && impl_->window) {
        --restoreFrames_;
        int x = 0, y = 0;
        SDL_GetWindowPosition(impl_->window, &x, &y);
        if (x != windowedX_ || y != windowedY_)
            SDL_SetWindowPosition(impl_->window, windowedX_, windowedY_);
        else if (restoreFrames_ < 50)
            restoreFrames_ = 0;
    }
    return !quit_;
}

void SdlGraphicsBackend::enterBackground() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const TouchMapper::Touch& t : touches_.cancelAll()) dispatcher->touchCancelled(t.id, t.point);
    if (background_) return;
    background_ = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void SdlGraphicsBackend::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void SdlGraphicsBackend::handleKey(const SDL_Event& e) {
    const SDL_Keycode key = e.key.keysym.sym;
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        if (e.type == SDL_KEYUP)
            dispatcher->keyReleased(KeyCode::KEY_BACK);
        else if (!e.key.repeat)
            dispatcher->keyPressed(KeyCode::KEY_BACK);
        return;
    }
    if (key == SDLK_F12 && e.type == SDL_KEYUP) {
        Director::getInstance()->getEventDispatcher()->keyReleased(KeyCode::KEY_F12);
        return;
    }
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    if (key == SDLK_F1) {
        helpShown_ = !helpShown_;
    } else if (key == SDLK_F3) {
        displayStats_ = !displayStats_;
    } else if (key == SDLK_F11) {
        setFullscreen(!isFullscreen());
    } else if (key >= SDLK_a && key <= SDLK_z &&
               (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
        if (keyHandler_) keyHandler_(static_cast<char>(key));
    }
}

namespace {

void deliver(EventDispatcher* dispatcher, const std::optional<TouchMapper::Touch>& t) {
    if (!t) return;
    switch (t->phase) {
        case TouchMapper::Phase::Began:
            dispatcher->touchBegan(t->id, t->point);
            break;
        case TouchMapper::Phase::Moved:
            dispatcher->touchMoved(t->id, t->point);
            break;
        case TouchMapper::Phase::Ended:
            dispatcher->touchEnded(t->id, t->point);
            break;
    }
}

}  // namespace

void SdlGraphicsBackend::handleEvent(const SDL_Event& e) {
    // Pointers need the view to reach design points; without one there is no scene to touch.
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view) syncViewFrameSize();
    switch (e.type) {
        case SDL_QUIT:
            quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (view) handlePointer(e, *view);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(e);
            break;
        default:
            break;
    }
}

void SdlGraphicsBackend::quit() {
    if (quit_) return;
    // Closing ends the app as leaving it does: the background hook saves first.
    enterBackground();
    quit_ = true;
}

void SdlGraphicsBackend::handleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (impl_->window) {
                SDL_GetWindowSize(impl_->window, &width_, &height_);
                syncViewFrameSize();
                noteWindowedGeometry();
            }
            break;
        case SDL_WINDOWEVENT_MOVED:
            noteWindowedGeometry();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit();
            break;
        default:
            break;
    }
}

void SdlGraphicsBackend::handlePointer(const SDL_Event& e, GLView& view) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    const TouchMapper::PointerKey mouse{SDL_MOUSE_TOUCHID, 0};
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events for each finger: the finger events count.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                deliver(dispatcher, touches_.down(mouse, static_cast<float>(e.button.x),
                                                  static_cast<float>(e.button.y), view));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                deliver(dispatcher, touches_.move(mouse, static_cast<float>(e.motion.x),
                                                  static_cast<float>(e.motion.y), view));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                deliver(dispatcher, touches_.up(mouse, static_cast<float>(e.button.x),
                                                static_cast<float>(e.button.y), view));
            break;
        default: {
            TouchMapper::PointerKey key{e.tfinger.touchId, e.tfinger.fingerId};
            float px = e.tfinger.x * static_cast<float>(width_);
            float py = e.tfinger.y * static_cast<float>(height_);
            if (e.type == SDL_FINGERDOWN)
                deliver(dispatcher, touches_.down(key, px, py, view));
            else if (e.type == SDL_FINGERMOTION)
                deliver(dispatcher, touches_.move(key, px, py, view));
            else
                deliver(dispatcher, touches_.up(key, px, py, view));
            break;
        }
    }
}

}  // namespace engine
