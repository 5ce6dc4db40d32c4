// SdlGraphicsBackend's screenshots and captures: the window read back, the design area drawn into
// a target of its own size, and JPEG files.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/backend/sdl/SdlBackendImpl.h"
#include "engine/core/Log.h"

namespace engine {
namespace sdl {

SDL_Texture* createTarget(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) log(kTag, "cannot create a %d x %d render target: %s", w, h, SDL_GetError());
    return t;
}

// Fills a local picture and moves it into `out` only when the read succeeds, so a failure leaves
// the caller's picture as it was. Rows are packed without padding: 100 x 50 pixels take 20000
// bytes at a pitch of 400.
bool readPixels(SDL_Renderer* renderer, int w, int h, ImageData& out) {
    ImageData img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        log(kTag, "cannot read the frame back: %s", SDL_GetError());
        return false;
    }
    out = std::move(img);
    return true;
}

}  // namespace sdl

using sdl::createTarget;
using sdl::designSize;
using sdl::kTag;
using sdl::Placement;
using sdl::readPixels;

bool SdlGraphicsBackend::readFrame(ImageData& out) {
    if (!ensureRenderer()) return false;
    // Off-screen, the frame target still holds what drawFrame drew, so it is read without drawing
    // again. It is selected first because the read takes whichever target is current.
    if (!impl_->window) {
        SDL_SetRenderTarget(impl_->renderer, impl_->frameTarget);
        return readPixels(impl_->renderer, width_, height_, out);
    }
    // A presented back buffer is undefined: draw the frame again, read it, then show it.
    drawWindow(lastCommands_);
    // The read must cover the renderer's output in pixels, which can differ from the window's
    // size. drawWindow has just made the window the current target, so that is what gets measured.
    int outW = width_, outH = height_;
    SDL_GetRendererOutputSize(impl_->renderer, &outW, &outH);
    bool ok = readPixels(impl_->renderer, outW, outH, out);
    SDL_RenderPresent(impl_->renderer);
    return ok;
}

bool SdlGraphicsBackend::readViewFrame(ImageData& out) {
    if (!ensureRenderer()) return false;
    // Drawn again without the statistics display: a capture is of the game, not of the overlay.
    drawWindow(lastCommands_, false);
    int outW = width_, outH = height_;
    if (impl_->window) SDL_GetRendererOutputSize(impl_->renderer, &outW, &outH);
    bool ok = readPixels(impl_->renderer, outW, outH, out);
    // The draw without overlays went only to the back buffer and was not presented, so the full
    // frame is drawn over it before anything is shown.
    if (impl_->window) {
        // The window shows the frame again as drawFrame left it.
        drawWindow(lastCommands_);
        SDL_RenderPresent(impl_->renderer);
    }
    return ok;
}

bool SdlGraphicsBackend::saveJpeg(const ImageData& image, const std::string& path) {
    // The surface below reads straight from this buffer, so its length must match exactly: 10 x 10
    // pixels need 400 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        log(kTag, "cannot save %s: no picture", path.c_str());
        return false;
    }
    // The surface borrows the pixels instead of copying them, so `image` must outlive it, and
    // freeing it leaves them alone. The const_cast is there because SDL takes a non-const pointer;
    // saving only reads.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log(kTag, "cannot save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    bool ok = IMG_SaveJPG(s, path.c_str(), 90) == 0;
    if (!ok) log(kTag, "cannot save %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool SdlGraphicsBackend::renderToImage(const std::vector<DrawCommand>& commands, ImageData& out) {
    if (!ensureRenderer()) return false;
    Size design = designSize();
    int w = static_cast<int>(std::lround(design.width)), h = static_cast<int>(std::lround(design.height));
    // The target is kept between calls and made again only when the rounded design size changes.
    // If making it fails the pointer is null, so the next call tries again.
    if (!impl_->designTarget || impl_->designTargetW != w || impl_->designTargetH != h) {
        if (impl_->designTarget) SDL_DestroyTexture(impl_->designTarget);
        impl_->designTarget = createTarget(impl_->renderer, w, h);
        if (!impl_->designTarget) return false;
        impl_->designTargetW = w;
        impl_->designTargetH = h;
    }
    // The caller's target is put back after the read, so a capture does not redirect later
    // drawing.
    SDL_Texture* previous = SDL_GetRenderTarget(impl_->renderer);
    SDL_SetRenderTarget(impl_->renderer, impl_->designTarget);
    impl_->clear();
    Placement p;
    p.designH = design.height;
    impl_->draw(commands, p);
    bool ok = readPixels(impl_->renderer, w, h, out);
    SDL_SetRenderTarget(impl_->renderer, previous);
    return ok;
}

}  // namespace engine
