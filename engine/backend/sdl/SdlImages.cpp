// SdlGraphicsBackend's picture files: decoding (PNG by our reader, the rest by SDL_image) and the
// workers' preparation of pixels for the renderer's textures.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "engine/backend/gpu/PixelMath.h"
#include "engine/backend/sdl/PngReader.h"
#include "engine/backend/sdl/SdlBackendImpl.h"
#include "engine/core/Log.h"

namespace engine {
namespace sdl {

void initImageLoaders() {
    // SDL_image loads its codecs on first use; doing it once here keeps that off the workers.
    static std::once_flag once;
    std::call_once(once, [] {
        int want = IMG_INIT_PNG | IMG_INIT_JPG;
        if ((IMG_Init(want) & want) != want) log(kTag, "picture codecs missing: %s", IMG_GetError());
    });
}

}  // namespace sdl

using sdl::kTag;

bool SdlGraphicsBackend::decodeImage(const std::string& path, ImageData& out) {
    // An error on a worker (a thread SDL did not start) allocates that thread's error buffer,
    // which SDL would never free: release it once the message is logged.
    auto failed = [this](const char* what, const std::string& p) {
        log(kTag, "cannot %s picture %s: %s", what, p.c_str(), SDL_GetError());
        if (SDL_ThreadID() != impl_->owner) SDL_TLSCleanup();
        return false;
    };
    std::string pngError;
    switch (PngReader::read(path, out, pngError)) {
        case PngReader::Result::Decoded:
            return true;
        case PngReader::Result::Failed:
            log(kTag, "cannot decode picture %s: %s", path.c_str(), pngError.c_str());
            return false;
        case PngReader::Result::NotPng:
            break;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return failed("decode", path);
    ImageData img;
    img.width = loaded->w;
    img.height = loaded->h;
    const int row = loaded->w * 4;
    img.rgba.resize(static_cast<size_t>(row) * loaded->h);
    // Straight into the picture's pixels: a large sheet is not held in a converted copy as well.
    bool ok = !SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded) &&
              SDL_LockSurface(loaded) == 0;
    if (ok) {
        ok = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                               SDL_PIXELFORMAT_RGBA32, img.rgba.data(), row) == 0;
        SDL_UnlockSurface(loaded);
    }
    if (!ok) {
        // Palette and colour-key pictures go through a converted surface.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return failed("convert", path);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(img.rgba.data() + static_cast<size_t>(row) * y,
                        static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y,
                        static_cast<size_t>(row));
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    } else {
        SDL_FreeSurface(loaded);
    }
    out = std::move(img);
    return true;
}

void SdlGraphicsBackend::prepareImage(ImageData& image) {
    // Only the atlas's textures are premultiplied; not known before the renderer is made.
    if (!impl_->prepareOnWorkers.load(std::memory_order_acquire) || image.prepared || image.rgba.empty())
        return;
    gpu::premultiply(image.rgba.data(), image.rgba.data(), image.rgba.size() / 4);
    image.prepared = true;
}

}  // namespace engine
