#pragma once

// The SDL renderer behind SdlGraphicsBackend (internal to backend/sdl): pictures as textures of
// their own or regions of atlas pages, frames drawn in batches of quads, and the software
// renderer's exact copies. The window, events and capture are the backend's.

#include <SDL.h>

#include <atomic>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/backend/gpu/AtlasPages.h"
#include "engine/backend/gpu/QuadBatch.h"
#include "engine/backend/sdl/SdlStats.h"
#include "engine/core/Renderer.h"

namespace engine::sdl {

inline constexpr const char* kTag = "sdl";

// Where design points land in the current render target's pixels.
struct Placement {
    float scale = 1.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float designH = 0.0f;
    float pixelRatio = 1.0f;  // render-output pixels per window unit
};

// The design size: the view's, or the director's without a view.
Size designSize();
// The window's letterbox: the view's show-all placement, or the same worked out here without one.
Placement windowPlacement(int width, int height, int outputWidth);

class Renderer {
public:
    // What a texture handle stands for: a texture of its own or a region of an atlas page.
    struct Picture {
        SDL_Texture* texture = nullptr;
        float u0 = 0.0f, v0 = 0.0f, us = 1.0f, vs = 1.0f;  // the region, in the texture's 0 … 1
        int page = -1;
        gpu::AtlasRect slot{};  // on a page: the place it holds, border included
        // Made before the renderer: the pixels, uploaded when it comes.
        std::unique_ptr<ImageData> pending;
    };

    Renderer() = default;
    ~Renderer() { destroy(); }
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    // Frees the pictures, the pages and the SDL renderer; before the window they draw to goes.
    void destroy();

    // True once the renderer exists; made here on first use. A failure is logged once and stays.
    bool makeRenderer(SDL_Window* window);
    // A texture handle for the picture; its upload waits for the renderer when that is not made.
    Picture* createPicture(const ImageData& image);
    // False for a handle this renderer did not make.
    bool destroyPicture(void* handle);

    // The texture and texture coordinates a command draws with; false for an unknown texture.
    // `previous`: the texture of the command before, which a plain colour quad keeps when it can.
    bool resolve(const DrawCommand& cmd, SDL_Texture* previous, SDL_Texture*& texture, SDL_FPoint uv[4]);
    SDL_BlendMode blendMode(bool additive) const;
    // The vertex colour: premultiplied, and of no alpha for an additive quad, when one blend
    // function draws both.
    SDL_Color vertexColor(const DrawCommand& cmd) const;
    // Consecutive quads of one texture and blend mode go to SDL as one geometry call. The quads
    // drawn.
    size_t draw(const std::vector<DrawCommand>& commands, const Placement& p);
    void clear();
    // Geometry calls and copies of the last draw.
    size_t batches() const { return batch.batches(); }
    size_t pageCount() const { return pages.size(); }

    SDL_Renderer* renderer = nullptr;
    // GPU renderers: small pictures on atlas pages, textures premultiplied, one blend function.
    bool atlas = false;
    // The same, for loaders' workers; false until the renderer is known, so that they leave the
    // pixels as they are and the upload premultiplies them if it must.
    std::atomic<bool> prepareOnWorkers{false};
    // A window's renderer is made at first use: making a GL context takes long, and pictures
    // can be decoded meanwhile.
    bool lazy = false;
    bool failed = false;
    int driverIndex = -1;
    Uint32 rendererFlags = 0;
    bool atlasWanted = false;
    bool software = false;
    FrameRate frameRate;

private:
    const Picture* known(const void* handle);
    // A plain colour quad keeps the page of the batch before it when it can.
    SDL_Texture* whiteFor(SDL_Texture* previous) const;
    SDL_Texture* makeTexture(int w, int h, const void* pixels, bool prepared = false);
    void upload(SDL_Texture* t, const SDL_Rect& r, const uint8_t* pixels, bool prepared);
    void fillWhite(size_t page);
    bool placeOnPage(const ImageData& image, Picture& out);
    // The texture of a picture, on a page when it is small and the atlas is in use.
    bool makePicture(const ImageData& image, Picture& out);
    void flush(bool last = false);
    bool copySoftware(SDL_Texture* texture, const SDL_Vertex* v, bool additive);

    std::unordered_set<Picture*> pictures;
    std::vector<Picture*> pending;  // in the order they were made, so pages fill as they would
    gpu::AtlasPages pages;
    SDL_BlendMode premultipliedBlend = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    std::unordered_set<const void*> reportedUnknown;
    gpu::QuadBatch<SDL_Vertex> batch;
    // GL renderers: batches are handed to the driver while the frame is still being sent, so that
    // a software GL shades the first ones meanwhile. A hand-over has its own cost (a software GL
    // visits every tile of the frame again), so it waits for a worthwhile number of quads.
    void (*glFlush)() = nullptr;
};

}  // namespace engine::sdl
