// SdlGraphicsBackend: how one is made (a window or an off-screen surface), its renderer made at
// first use, pictures handed to the renderer and frames drawn letterboxed into the window. The
// window's events, full screen, capture, picture files and message boxes have files of their own.
#include "engine/backend/sdl/SdlGraphicsBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/null/TextRaster.h"
#include "engine/backend/sdl/SdlBackendImpl.h"
#include "engine/backend/sdl/SdlStats.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {

using sdl::createTarget;
using sdl::designSize;
using sdl::kTag;
using sdl::Placement;

// Null on any failure. Impl takes hold of each resource as it is made, so an early return closes
// the window and the video subsystem through its destructor. The window starts hidden and the
// renderer is left to ensureRenderer.
std::unique_ptr<SdlGraphicsBackend> SdlGraphicsBackend::createWindowed(const WindowOptions& options,
                                                                       const DesktopOptions& desktop) {
    if (options.width <= 0 || options.height <= 0) {
        log(kTag, "bad window size %d x %d", options.width, options.height);
        return nullptr;
    }
    // Nearest-pixel sampling. SDL reads this hint as each texture is created, so it has to be set
    // before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // SDL leaves batching off by default when a particular driver is requested; the hint keeps it
    // on for a driver chosen by name too.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Fingers arrive as finger events; the mouse must not be turned into a second touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log(kTag, "cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    // Noted only after the start succeeded, so the destructor quits just what was started.
    impl->subsystem = SDL_INIT_VIDEO;
    sdl::WindowPlace place = sdl::placeWindow(options, desktop);
    impl->window = SDL_CreateWindow(desktop.title.c_str(), place.x, place.y, place.w, place.h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!impl->window) {
        log(kTag, "cannot open a window (%s driver): %s", SDL_GetCurrentVideoDriver(), SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 32, 32);
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    if (SDL_Surface* icon = sdl::makeWindowIcon()) {
        SDL_SetWindowIcon(impl->window, icon);
        SDL_FreeSurface(icon);
    }
    // -1 lets SDL pick the driver. A name that matches none is refused here, before any renderer
    // is attempted.
    int index = -1;
    if (!options.renderDriver.empty()) {
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && options.renderDriver == info.name) index = i;
        }
        if (index < 0) {
            log(kTag, "no SDL render driver named '%s'", options.renderDriver.c_str());
            return nullptr;
        }
    }
    // These only record the choices for makeRenderer. Target textures are asked for because
    // renderToImage draws into one.
    impl->lazy = true;
    impl->driverIndex = index;
    impl->rendererFlags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->atlasWanted = options.atlas;
    sdl::initImageLoaders();
    auto backend = std::unique_ptr<SdlGraphicsBackend>(new SdlGraphicsBackend(std::move(impl)));
    // The window may not have been given the size it asked for, so the real one is read back.
    SDL_GetWindowSize(backend->impl_->window, &backend->width_, &backend->height_);
    backend->title_ = desktop.title;
    // The centred value is a marker for SDL, not a coordinate, so only a definite place is
    // remembered.
    if (place.x != static_cast<int>(SDL_WINDOWPOS_CENTERED)) backend->placeAt_ = Point{place.x, place.y};
    backend->noteWindowedGeometry();
    return backend;
}

std::unique_ptr<SdlGraphicsBackend> SdlGraphicsBackend::createOffscreen() {
    Size design = Director::getInstance()->getDesignSize();
    return createOffscreen(static_cast<int>(design.width), static_cast<int>(design.height));
}

// Unlike the windowed kind, the software renderer is made at once, so ensureRenderer has nothing
// to do later.
std::unique_ptr<SdlGraphicsBackend> SdlGraphicsBackend::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        log(kTag, "bad off-screen size %d x %d", width, height);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    auto impl = std::make_unique<Impl>();
    // Events only, so pollEvents works; no video driver is involved.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) impl->subsystem = SDL_INIT_EVENTS;
    // A software renderer must be bound to a surface, but frames go to frameTarget, so one pixel
    // is enough. If either call fails the renderer stays null, and one check covers both.
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        log(kTag, "cannot create the software renderer: %s", SDL_GetError());
        return nullptr;
    }
    impl->frameTarget = createTarget(impl->renderer, width, height);
    if (!impl->frameTarget) return nullptr;
    impl->software = true;
    sdl::initImageLoaders();
    auto backend = std::unique_ptr<SdlGraphicsBackend>(new SdlGraphicsBackend(std::move(impl)));
    backend->width_ = width;
    backend->height_ = height;
    return backend;
}

SdlGraphicsBackend::SdlGraphicsBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defaulted here, where Impl is a complete type, as the unique_ptr needs to delete it.
SdlGraphicsBackend::~SdlGraphicsBackend() = default;

bool SdlGraphicsBackend::isWindowed() const {
    return impl_->window != nullptr;
}

// To be called before anything that uses impl_->renderer. Off-screen it returns at the first line,
// so the code below can count on a window.
bool SdlGraphicsBackend::ensureRenderer() {
    if (impl_->renderer) return true;
    if (!impl_->makeRenderer(impl_->window)) return false;
    // The GL renderer may make the window again (hidden, as it was kept until now): its size and
    // place are read anew, and a window shown before this appears now.
    SDL_GetWindowSize(impl_->window, &width_, &height_);
    noteWindowedGeometry();
    if (showPending_) revealWindow();
    return true;
}

bool SdlGraphicsBackend::ensureRenderer() const {
    // Making the renderer is not a change anyone sees; the backend is never a const object.
    return const_cast<SdlGraphicsBackend*>(this)->ensureRenderer();
}

bool SdlGraphicsBackend::failed() const {
    return impl_->failed;
}

void* SdlGraphicsBackend::sdlRenderer() const {
    ensureRenderer();
    return impl_->renderer;
}

void* SdlGraphicsBackend::sdlWindow() const {
    return impl_->window;
}

// SDL gives null when no video driver is running, as can happen off-screen, and a std::string
// cannot be built from null.
std::string SdlGraphicsBackend::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

std::string SdlGraphicsBackend::rendererName() const {
    SDL_RendererInfo info;
    if (!ensureRenderer() || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "";
    return info.name;
}

bool SdlGraphicsBackend::isSoftwareRenderer() const {
    SDL_RendererInfo info;
    return ensureRenderer() && SDL_GetRendererInfo(impl_->renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE);
}

// The byte count must fit the size exactly, four bytes a pixel: a 2 x 2 picture needs 16.
void* SdlGraphicsBackend::createTexture(const ImageData& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        log(kTag, "cannot make a texture of %d x %d from %zu bytes", image.width, image.height,
            image.rgba.size());
        return nullptr;
    }
    return impl_->createPicture(image);
}

// Null is ignored silently; a handle the renderer does not know is logged and otherwise left
// alone.
void SdlGraphicsBackend::destroyTexture(void* handle) {
    if (handle && !impl_->destroyPicture(handle))
        log(kTag, "destroy of an unknown texture %p ignored", handle);
}

// Works out what a command would draw with, without drawing it. `out` is written only once the
// command resolves; its uv holds the four corners as x, y pairs, so corner 2 is at uv[4] and
// uv[5].
bool SdlGraphicsBackend::resolveCommand(const DrawCommand& command, void* previous, ResolvedCommand& out) {
    if (!ensureRenderer()) return false;
    SDL_Texture* t = nullptr;
    SDL_FPoint points[4];
    if (!impl_->resolve(command, static_cast<SDL_Texture*>(previous), t, points)) return false;
    out.texture = t;
    const SDL_Color c = impl_->vertexColor(command);
    out.color[0] = c.r;
    out.color[1] = c.g;
    out.color[2] = c.b;
    out.color[3] = c.a;
    out.blendMode = static_cast<int>(impl_->blendMode(command.additive));
    float* uv = out.uv;
    for (int i = 0; i < 4; ++i) {
        uv[2 * i] = points[i].x;
        uv[2 * i + 1] = points[i].y;
    }
    return true;
}

size_t SdlGraphicsBackend::atlasPageCount() const {
    ensureRenderer();
    return impl_->pageCount();
}

size_t SdlGraphicsBackend::lastBatchCount() const {
    return lastBatchCount_;
}

// Draws a whole frame but does not present it, so callers can read the pixels first. The renderer
// must exist already: each caller goes through ensureRenderer. Returns what the commands drew, 0
// when no part of the picture is visible.
size_t SdlGraphicsBackend::drawWindow(const std::vector<DrawCommand>& commands, bool stats) {
    // With a window frameTarget is null, which selects the window itself. This comes before the
    // size query, which would otherwise measure a target left selected.
    SDL_SetRenderTarget(impl_->renderer, impl_->frameTarget);
    int outW = width_, outH = height_;
    if (impl_->window) SDL_GetRendererOutputSize(impl_->renderer, &outW, &outH);
    syncViewFrameSize();
    impl_->clear();
    Placement p = sdl::windowPlacement(width_, height_, outW);
    // As show-all on a phone: nothing outside the design area, the bars stay black.
    Size design = designSize();
    float left = p.originX * p.pixelRatio, top = p.originY * p.pixelRatio;
    SDL_Rect picture{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), 0, 0};
    // The far edges are rounded, not the width and height, so each lands on its nearest pixel.
    // With left 10.4 and width 100.4, x is 10 and the right edge 111, giving 101; rounding the
    // width alone would give 100.
    picture.w = static_cast<int>(std::lround(left + design.width * p.scale * p.pixelRatio)) - picture.x;
    picture.h = static_cast<int>(std::lround(top + design.height * p.scale * p.pixelRatio)) - picture.y;
    // Kept inside the output: in one 800 pixels wide, a picture at x 0 with a width of 801 is cut
    // to 800.
    picture.x = std::max(picture.x, 0);
    picture.y = std::max(picture.y, 0);
    picture.w = std::min(picture.w, outW - picture.x);
    picture.h = std::min(picture.h, outH - picture.y);
    size_t drawn = 0;
    if (picture.w > 0 && picture.h > 0) {
        SDL_RenderSetClipRect(impl_->renderer, &picture);
        drawn = impl_->draw(commands, p);
        // The overlays come after the commands so they lie on top, and the count shown was taken
        // before them.
        if (stats && displayStats_) sdl::drawStats(impl_->renderer, picture, impl_->frameRate.fps(), drawn);
        if (stats && helpShown_) sdl::drawHelp(impl_->renderer, picture);
        if (stats) sdl::drawToast(impl_->renderer, picture, toast_);
        // Lifts the clip, so later drawing is not cut to this picture.
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
    }
    return drawn;
}

void SdlGraphicsBackend::drawFrame(const std::vector<DrawCommand>& commands) {
    // Kept even when no renderer can be made: readFrame and readViewFrame draw the window again
    // from this copy.
    lastCommands_ = commands;
    if (!ensureRenderer()) {
        // Both counts are cleared so they do not go on describing an earlier frame.
        lastDrawCount_ = lastBatchCount_ = 0;
        return;
    }
    // A view made before this backend was installed never announced itself.
    if (impl_->window && !shown_) {
        GLView* view = Director::getInstance()->getOpenGLView();
        showWindow(view ? view->getTitle() : "");
    }
    impl_->frameRate.tick();
    lastDrawCount_ = drawWindow(commands);
    lastBatchCount_ = impl_->batches();
    // Off-screen there is nothing to present, but batched drawing may still be queued; the flush
    // carries it into the frame target.
    if (impl_->window)
        SDL_RenderPresent(impl_->renderer);
    else
        SDL_RenderFlush(impl_->renderer);
}

bool SdlGraphicsBackend::renderText(const std::string& fontPath, int pixelSize, const std::string& text,
                                    ImageData& out) {
    // Needs no renderer, so none is made; `true` asks for the pixels as well as the size.
    return rasterizeText(fontPath, pixelSize, text, true, out);
}

}  // namespace engine
