#include "engine/backend/sdl/SdlGraphicsBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "engine/backend/null/TextRaster.h"
#include "engine/backend/sdl/PngReader.h"
#include "engine/backend/sdl/SdlStats.h"
#include "engine/backend/sdl/ShelfPacker.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "sdl";

// Pictures up to this size share atlas pages on a GPU renderer, so that sprites of different
// pictures draw in one batch. Each keeps a border of its own edge pixels, so that a sample a
// little outside its region reads what a texture of its own would (clamped to the edge).
constexpr int kAtlasPage = 1024;
constexpr int kAtlasMaxSide = 768;
constexpr int kAtlasBorder = 2;
// A white block at the top left of every page: plain colour quads sample it and join the batch.
constexpr int kWhiteSide = 4;

// a × b / 255, rounded to nearest (exact for all 8-bit values, without a division).
uint8_t times(uint8_t a, uint8_t b) {
    const unsigned t = static_cast<unsigned>(a) * b + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// Pixels with their colour multiplied by their alpha, so that one blend function draws both
// blended and additive quads (the alpha a quad leaves is what tells them apart). In place when
// from == to. The byte order stays RGBA: the GL drivers take it without converting, several times
// faster than blue-first textures.
void premultiply(const uint8_t* from, uint8_t* to, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, from += 4, to += 4) {
        const uint8_t a = from[3];
        if (a == 255) {
            if (to != from) std::memcpy(to, from, 4);
            continue;
        }
        if (a == 0) {
            std::memset(to, 0, 4);
            continue;
        }
        const uint8_t r = times(from[0], a), g = times(from[1], a), b = times(from[2], a);
        to[0] = r;
        to[1] = g;
        to[2] = b;
        to[3] = a;
    }
}

// Where design points land in the current render target's pixels.
struct Placement {
    float scale = 1.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float designH = 0.0f;
    float pixelRatio = 1.0f;  // render-output pixels per window unit
};

Size designSize() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view && view->getDesignResolutionSize().width > 0 && view->getDesignResolutionSize().height > 0)
        return view->getDesignResolutionSize();
    return Director::getInstance()->getDesignSize();
}

// The window's letterbox: the view's show-all placement, or the same worked out here without one.
Placement windowPlacement(int width, int height, int outputWidth) {
    Placement p;
    Size design = designSize();
    p.designH = design.height;
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        p.scale = view->getScale();
        p.originX = view->getViewportOrigin().x;
        p.originY = view->getViewportOrigin().y;
    } else {
        p.scale = std::min(width / design.width, height / design.height);
        p.originX = (width - design.width * p.scale) / 2.0f;
        p.originY = (height - design.height * p.scale) / 2.0f;
    }
    p.pixelRatio = width > 0 ? static_cast<float>(outputWidth) / width : 1.0f;
    return p;
}

struct WindowPlace {
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int w = 0;
    int h = 0;
};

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

void initImageLoaders() {
    // SDL_image loads its codecs on first use; doing it once here keeps that off the workers.
    static std::once_flag once;
    std::call_once(once, [] {
        int want = IMG_INIT_PNG | IMG_INIT_JPG;
        if ((IMG_Init(want) & want) != want) log(kTag, "picture codecs missing: %s", IMG_GetError());
    });
}

SDL_Texture* createTarget(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) log(kTag, "cannot create a %d x %d render target: %s", w, h, SDL_GetError());
    return t;
}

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

}  // namespace

struct SdlGraphicsBackend::Impl {
    // The thread the backend was made on; SDL frees its per-thread state at SDL_Quit.
    SDL_threadID owner = SDL_ThreadID();
    Uint32 subsystem = 0;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // off-screen: what the software renderer is bound to
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frameTarget = nullptr;  // off-screen: the "window"
    SDL_Texture* designTarget = nullptr;
    int designTargetW = 0;
    int designTargetH = 0;
    // What a texture handle stands for: a texture of its own or a region of an atlas page.
    struct Picture {
        SDL_Texture* texture = nullptr;
        float u0 = 0.0f, v0 = 0.0f, us = 1.0f, vs = 1.0f;  // the region, in the texture's 0 … 1
        int page = -1;
        SDL_Rect slot{};  // on a page: the place it holds, border included
        // Made before the renderer: the pixels, uploaded when it comes.
        std::unique_ptr<ImageData> pending;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        ShelfPacker packer{kAtlasPage};
        int live = 0;  // pictures on it
        // Places of destroyed pictures, taken again by pictures that fit: labels made again
        // whenever their text changes must not fill pages without end.
        std::vector<SDL_Rect> freed;
    };
    std::unordered_set<Picture*> pictures;
    std::vector<Picture*> pending;  // in the order they were made, so pages fill as they would
    std::vector<Page> pages;
    std::unordered_set<SDL_Texture*> pageTextures;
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
    SDL_BlendMode premultipliedBlend = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    std::unordered_set<const void*> reportedUnknown;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    size_t batches = 0;  // geometry calls and copies of the current draw
    sdl::FrameRate frameRate;
    bool software = false;
    // GL renderers: batches are handed to the driver while the frame is still being sent, so that
    // a software GL shades the first ones meanwhile. A hand-over has its own cost (a software GL
    // visits every tile of the frame again), so it waits for a worthwhile number of quads.
    void (*glFlush)() = nullptr;
    size_t unflushedQuads = 0;

    ~Impl() {
        for (Picture* p : pictures) {
            if (p->page < 0 && p->texture) SDL_DestroyTexture(p->texture);
            delete p;
        }
        for (Page& page : pages) SDL_DestroyTexture(page.texture);
        if (designTarget) SDL_DestroyTexture(designTarget);
        if (frameTarget) SDL_DestroyTexture(frameTarget);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (subsystem) SDL_QuitSubSystem(subsystem);
    }

    const Picture* known(const void* handle) {
        auto* p = static_cast<Picture*>(const_cast<void*>(handle));
        if (pictures.count(p)) return p;
        if (reportedUnknown.insert(handle).second)
            log(kTag, "draw with an unknown texture %p skipped", handle);
        return nullptr;
    }

    SDL_BlendMode blendMode(bool additive) const {
        if (atlas) return premultipliedBlend;
        return additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    }

    // The vertex colour: premultiplied, and of no alpha for an additive quad, when one blend
    // function draws both.
    SDL_Color vertexColor(const DrawCommand& cmd) const {
        const Color4B& c = cmd.color;
        if (!atlas) return SDL_Color{c.r, c.g, c.b, c.a};
        return SDL_Color{times(c.r, c.a), times(c.g, c.a), times(c.b, c.a),
                         static_cast<uint8_t>(cmd.additive ? 0 : c.a)};
    }

    // A plain colour quad keeps the page of the batch before it when it can.
    SDL_Texture* whiteFor(SDL_Texture* previous) const {
        if (!atlas || pages.empty()) return nullptr;
        if (previous && pageTextures.count(previous)) return previous;
        return pages.front().texture;
    }

    // The texture and texture coordinates a command draws with; false for an unknown texture.
    bool resolve(const DrawCommand& cmd, SDL_Texture* previous, SDL_Texture*& texture, SDL_FPoint uv[4]) {
        if (!cmd.texture) {
            texture = whiteFor(previous);
            const float centre = kWhiteSide / 2.0f / kAtlasPage;
            for (int i = 0; i < 4; ++i)
                uv[i] = texture ? SDL_FPoint{centre, centre} : SDL_FPoint{cmd.uv[i].x, cmd.uv[i].y};
            return true;
        }
        const Picture* p = known(cmd.texture);
        if (!p) return false;
        texture = p->texture;
        for (int i = 0; i < 4; ++i)
            uv[i] = SDL_FPoint{p->u0 + cmd.uv[i].x * p->us, p->v0 + cmd.uv[i].y * p->vs};
        return true;
    }

    SDL_Texture* makeTexture(int w, int h, const void* pixels, bool prepared = false) {
        const Uint32 format = SDL_PIXELFORMAT_RGBA32;
        SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            log(kTag, "cannot create a %d x %d texture: %s", w, h, SDL_GetError());
            return nullptr;
        }
        if (pixels) upload(t, SDL_Rect{0, 0, w, h}, static_cast<const uint8_t*>(pixels), prepared);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        return t;
    }

    // Premultiplied a band of rows at a time, so that a large sheet is never copied whole.
    void upload(SDL_Texture* t, const SDL_Rect& r, const uint8_t* pixels, bool prepared) {
        const size_t row = static_cast<size_t>(r.w) * 4;
        if (!atlas || prepared) {
            SDL_UpdateTexture(t, &r, pixels, static_cast<int>(row));
            return;
        }
        const int band = std::max(1, (1 << 18) / r.w);
        std::vector<uint8_t> buffer(row * static_cast<size_t>(std::min(band, r.h)));
        for (int y = 0; y < r.h; y += band) {
            const int rows = std::min(band, r.h - y);
            premultiply(pixels + row * y, buffer.data(), static_cast<size_t>(r.w) * rows);
            SDL_Rect part{r.x, r.y + y, r.w, rows};
            SDL_UpdateTexture(t, &part, buffer.data(), static_cast<int>(row));
        }
    }

    void placeWhite(Page& page) {
        int x = 0, y = 0;
        page.packer.place(kWhiteSide, kWhiteSide, x, y);
        std::vector<uint8_t> white(static_cast<size_t>(kWhiteSide) * kWhiteSide * 4, 255);
        SDL_Rect r{x, y, kWhiteSide, kWhiteSide};
        SDL_UpdateTexture(page.texture, &r, white.data(), kWhiteSide * 4);
    }

    // The picture with its border of repeated edge pixels, on the first page with room.
    bool placeOnPage(const ImageData& image, Picture& out) {
        const int b = kAtlasBorder, w = image.width + 2 * b, h = image.height + 2 * b;
        int x = 0, y = 0;
        SDL_Rect slot{0, 0, w, h};
        size_t index = 0;
        if (!takeFreed(w, h, index, slot)) {
            while (index < pages.size() && !pages[index].packer.place(w, h, x, y)) ++index;
            slot.x = x;
            slot.y = y;
        }
        x = slot.x;
        y = slot.y;
        if (index == pages.size()) {
            Page page;
            page.texture = makeTexture(kAtlasPage, kAtlasPage, nullptr);
            if (!page.texture) return false;
            pageTextures.insert(page.texture);
            placeWhite(page);
            if (!page.packer.place(w, h, x, y)) {
                pageTextures.erase(page.texture);
                SDL_DestroyTexture(page.texture);
                return false;
            }
            slot = SDL_Rect{x, y, w, h};
            pages.push_back(std::move(page));
        }
        std::vector<uint8_t> padded(static_cast<size_t>(w) * h * 4);
        for (int py = 0; py < h; ++py) {
            const int sy = std::clamp(py - b, 0, image.height - 1);
            for (int px = 0; px < w; ++px) {
                const int sx = std::clamp(px - b, 0, image.width - 1);
                std::memcpy(&padded[(static_cast<size_t>(py) * w + px) * 4],
                            &image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4], 4);
            }
        }
        Page& page = pages[index];
        upload(page.texture, SDL_Rect{x, y, w, h}, padded.data(), image.prepared);
        ++page.live;
        out.texture = page.texture;
        out.page = static_cast<int>(index);
        out.slot = slot;
        out.u0 = static_cast<float>(x + b) / kAtlasPage;
        out.v0 = static_cast<float>(y + b) / kAtlasPage;
        out.us = static_cast<float>(image.width) / kAtlasPage;
        out.vs = static_cast<float>(image.height) / kAtlasPage;
        return true;
    }

    // The smallest freed place on any page that holds w × h.
    bool takeFreed(int w, int h, size_t& index, SDL_Rect& slot) {
        bool found = false;
        size_t best = 0;
        for (size_t i = 0; i < pages.size(); ++i)
            for (size_t k = 0; k < pages[i].freed.size(); ++k) {
                const SDL_Rect& r = pages[i].freed[k];
                if (r.w < w || r.h < h) continue;
                if (found && r.w * r.h >= slot.w * slot.h) continue;
                found = true;
                index = i;
                best = k;
                slot = r;
            }
        if (found) pages[index].freed.erase(pages[index].freed.begin() + static_cast<std::ptrdiff_t>(best));
        return found;
    }

    void freePicture(Picture* p) {
        if (p->pending) {
            pending.erase(std::find(pending.begin(), pending.end(), p));
        } else if (p->page < 0) {
            if (p->texture) SDL_DestroyTexture(p->texture);
        } else if (Page& page = pages[static_cast<size_t>(p->page)]; --page.live == 0) {
            // An empty page is used again from the top.
            page.packer.reset();
            page.freed.clear();
            placeWhite(page);
        } else {
            page.freed.push_back(p->slot);
        }
        delete p;
    }

    void flush(SDL_Texture* texture, bool additive, bool last = false) {
        size_t quads = vertices.size() / 4;
        if (quads == 0) return;
        while (indices.size() < quads * 6) {
            int base = static_cast<int>(indices.size() / 6 * 4);
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
        }
        SDL_BlendMode mode = blendMode(additive);
        if (texture)
            SDL_SetTextureBlendMode(texture, mode);
        else
            SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(quads * 6));
        vertices.clear();
        ++batches;
        unflushedQuads += quads;
        // The last batch goes with the frame's present.
        if (glFlush && !last && unflushedQuads >= kHandOverQuads) {
            SDL_RenderFlush(renderer);
            glFlush();
            unflushedQuads = 0;
        }
    }

    // The software renderer's geometry is not exact: two triangles that form a rectangle become
    // a stretched blit that samples half a texel off and cannot turn a picture by 90° (rotated
    // sheet frames), and its textured triangles round texel edges differently on each side of a
    // diagonal. A quad that is a rotated, scaled, maybe flipped rectangle of the texture (every
    // sprite without skew) is drawn as one SDL_RenderCopyEx instead, which is exact.
    bool copySoftware(SDL_Texture* texture, const SDL_Vertex* v, bool additive) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // Texel-space edges of the picture: BL→BR ("right") and BL→TL ("up").
        double t1x = (v[1].tex_coord.x - v[0].tex_coord.x) * tw,
               t1y = (v[1].tex_coord.y - v[0].tex_coord.y) * th;
        double t3x = (v[3].tex_coord.x - v[0].tex_coord.x) * tw,
               t3y = (v[3].tex_coord.y - v[0].tex_coord.y) * th;
        double det = t1x * t3y - t3x * t1y;
        if (std::abs(det) < 1e-9) return false;
        double p1x = v[1].position.x - v[0].position.x, p1y = v[1].position.y - v[0].position.y;
        double p3x = v[3].position.x - v[0].position.x, p3y = v[3].position.y - v[0].position.y;
        // Screen step per texel along the texture's columns (su) and rows (sv).
        double sux = (p1x * t3y - p3x * t1y) / det, suy = (p1y * t3y - p3y * t1y) / det;
        double svx = (p3x * t1x - p1x * t3x) / det, svy = (p3y * t1x - p1y * t3x) / det;
        double sx = std::hypot(sux, suy), sy = std::hypot(svx, svy);
        if (sx < 1e-9 || sy < 1e-9 || std::abs(sux * svx + suy * svy) > 1e-4 * sx * sy) return false;
        // Rows run along (-sin a, cos a) on screen; columns along ±(cos a, sin a), minus = flipped.
        double angle = std::atan2(-svx, svy);
        double dot = sux * std::cos(angle) + suy * std::sin(angle);
        SDL_RendererFlip flip = dot < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        double degrees = angle * 180.0 / M_PI;
        double quarter = std::round(degrees / 90.0) * 90.0;
        if (std::abs(degrees - quarter) < 1e-3) degrees = quarter;
        if (degrees <= -180.0) degrees += 360.0;

        float u0 = std::min({v[0].tex_coord.x, v[1].tex_coord.x, v[2].tex_coord.x, v[3].tex_coord.x});
        float u1 = std::max({v[0].tex_coord.x, v[1].tex_coord.x, v[2].tex_coord.x, v[3].tex_coord.x});
        float v0 = std::min({v[0].tex_coord.y, v[1].tex_coord.y, v[2].tex_coord.y, v[3].tex_coord.y});
        float v1 = std::max({v[0].tex_coord.y, v[1].tex_coord.y, v[2].tex_coord.y, v[3].tex_coord.y});
        SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
        src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
        src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
        if (src.w <= 0 || src.h <= 0) return false;
        float w = static_cast<float>(sx * src.w), h = static_cast<float>(sy * src.h);
        float cx = (v[0].position.x + v[2].position.x) / 2, cy = (v[0].position.y + v[2].position.y) / 2;
        SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
        // Edges a float error away from a whole pixel go to it: abutting pieces (a nine-slice)
        // would otherwise leave a pixel's gap between them.
        auto snap = [](float v) {
            float r = std::round(v);
            return std::abs(v - r) < 1e-3f ? r : v;
        };
        float x0 = snap(dst.x), x1 = snap(dst.x + dst.w), y0 = snap(dst.y), y1 = snap(dst.y + dst.h);
        dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};

        SDL_SetTextureColorMod(texture, v[0].color.r, v[0].color.g, v[0].color.b);
        SDL_SetTextureAlphaMod(texture, v[0].color.a);
        SDL_SetTextureBlendMode(texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        if (degrees == 0.0 && flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, texture, &src, &dst);
        else
            SDL_RenderCopyExF(renderer, texture, &src, &dst, degrees, nullptr, flip);
        return true;
    }

    // Consecutive quads of one texture and blend mode go to SDL as one geometry call.
    size_t draw(const std::vector<DrawCommand>& commands, const Placement& p) {
        size_t drawn = 0;
        SDL_Texture* batchTexture = nullptr;
        bool batchAdditive = false;
        vertices.clear();
        batches = 0;
        float sx = p.scale * p.pixelRatio;
        float ox = p.originX * p.pixelRatio;
        float oy = (p.originY + p.designH * p.scale) * p.pixelRatio;
        for (const DrawCommand& cmd : commands) {
            if (cmd.color.a == 0) continue;
            SDL_Texture* texture = nullptr;
            SDL_FPoint uv[4];
            if (!resolve(cmd, batchTexture, texture, uv)) continue;
            // With one blend function only the texture ends a batch.
            if (!vertices.empty() && (texture != batchTexture || (!atlas && cmd.additive != batchAdditive))) {
                flush(batchTexture, batchAdditive);
            }
            batchTexture = texture;
            batchAdditive = cmd.additive;
            SDL_Color c = vertexColor(cmd);
            SDL_Vertex quad[4];
            for (int i = 0; i < 4; ++i) {
                // Design y grows up, pixel rows grow down.
                quad[i] = SDL_Vertex{{ox + cmd.pos[i].x * sx, oy - cmd.pos[i].y * sx}, c, uv[i]};
            }
            if (software && texture) {
                flush(batchTexture, batchAdditive);
                if (copySoftware(texture, quad, cmd.additive)) {
                    ++drawn;
                    ++batches;
                    continue;
                }
            }
            vertices.insert(vertices.end(), quad, quad + 4);
            ++drawn;
        }
        flush(batchTexture, batchAdditive, true);
        unflushedQuads = 0;
        return drawn;
    }

    // The texture of a picture, on a page when it is small and the atlas is in use.
    bool makePicture(const ImageData& image, Picture& out) {
        const bool small = image.width <= kAtlasMaxSide && image.height <= kAtlasMaxSide;
        if (atlas && small && placeOnPage(image, out)) return true;
        out.texture = makeTexture(image.width, image.height, image.rgba.data(), image.prepared);
        return out.texture != nullptr;
    }

    // True once the renderer exists; made here on first use. A failure is logged once and stays.
    bool makeRenderer(SDL_Window* window) {
        if (renderer) return true;
        if (failed || !lazy) return false;
        // Nothing here tests depth or stencil. Without those buffers a software GL (llvmpipe) also
        // draws an axis-aligned quad as one rectangle rather than two triangles.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        renderer = SDL_CreateRenderer(window, driverIndex, rendererFlags);
        if (!renderer) {
            log(kTag, "cannot create a renderer: %s", SDL_GetError());
            failed = true;
            for (Picture* p : pending) p->pending.reset();
            pending.clear();
            return false;
        }
        SDL_RendererInfo info;
        const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
        software = known && (info.flags & SDL_RENDERER_SOFTWARE);
        if (known && (std::strcmp(info.name, "opengl") == 0 || std::strcmp(info.name, "opengles2") == 0))
            glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
        // The software renderer copies each sprite on its own and gains nothing from shared pages.
        atlas = atlasWanted && !software;
        prepareOnWorkers.store(atlas, std::memory_order_release);
        for (Picture* p : pending) {
            std::unique_ptr<ImageData> image = std::move(p->pending);
            makePicture(*image, *p);
        }
        pending.clear();
        return true;
    }

    void clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
};

std::unique_ptr<SdlGraphicsBackend> SdlGraphicsBackend::createWindowed(const WindowOptions& options,
                                                                       const DesktopOptions& desktop) {
    if (options.width <= 0 || options.height <= 0) {
        log(kTag, "bad window size %d x %d", options.width, options.height);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Fingers arrive as finger events; the mouse must not be turned into a second touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log(kTag, "cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    impl->subsystem = SDL_INIT_VIDEO;
    WindowPlace place = placeWindow(options, desktop);
    impl->window = SDL_CreateWindow(desktop.title.c_str(), place.x, place.y, place.w, place.h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!impl->window) {
        log(kTag, "cannot open a window (%s driver): %s", SDL_GetCurrentVideoDriver(), SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 32, 32);
    if (SDL_Surface* icon = sdl::makeWindowIcon()) {
        SDL_SetWindowIcon(impl->window, icon);
        SDL_FreeSurface(icon);
    }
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
    impl->lazy = true;
    impl->driverIndex = index;
    impl->rendererFlags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->atlasWanted = options.atlas;
    initImageLoaders();
    auto backend = std::unique_ptr<SdlGraphicsBackend>(new SdlGraphicsBackend(std::move(impl)));
    SDL_GetWindowSize(backend->impl_->window, &backend->width_, &backend->height_);
    backend->title_ = desktop.title;
    if (place.x != static_cast<int>(SDL_WINDOWPOS_CENTERED)) backend->placeAt_ = Point{place.x, place.y};
    backend->noteWindowedGeometry();
    return backend;
}

std::unique_ptr<SdlGraphicsBackend> SdlGraphicsBackend::createOffscreen() {
    Size design = Director::getInstance()->getDesignSize();
    return createOffscreen(static_cast<int>(design.width), static_cast<int>(design.height));
}

std::unique_ptr<SdlGraphicsBackend> SdlGraphicsBackend::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        log(kTag, "bad off-screen size %d x %d", width, height);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    auto impl = std::make_unique<Impl>();
    // Events only, so pollEvents works; no video driver is involved.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) impl->subsystem = SDL_INIT_EVENTS;
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        log(kTag, "cannot create the software renderer: %s", SDL_GetError());
        return nullptr;
    }
    impl->frameTarget = createTarget(impl->renderer, width, height);
    if (!impl->frameTarget) return nullptr;
    impl->software = true;
    initImageLoaders();
    auto backend = std::unique_ptr<SdlGraphicsBackend>(new SdlGraphicsBackend(std::move(impl)));
    backend->width_ = width;
    backend->height_ = height;
    return backend;
}

SdlGraphicsBackend::SdlGraphicsBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlGraphicsBackend::~SdlGraphicsBackend() = default;

bool SdlGraphicsBackend::isWindowed() const {
    return impl_->window != nullptr;
}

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

bool SdlGraphicsBackend::askYesNo(const std::string& title, const std::string& message) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = impl_->window;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        log(kTag, "cannot show the message box: %s", SDL_GetError());
        return false;
    }
    return pressed == 1;
}

void* SdlGraphicsBackend::sdlWindow() const {
    return impl_->window;
}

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
    premultiply(image.rgba.data(), image.rgba.data(), image.rgba.size() / 4);
    image.prepared = true;
}

void* SdlGraphicsBackend::createTexture(const ImageData& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        log(kTag, "cannot make a texture of %d x %d from %zu bytes", image.width, image.height,
            image.rgba.size());
        return nullptr;
    }
    auto picture = std::make_unique<Impl::Picture>();
    const bool later = !impl_->renderer && impl_->lazy && !impl_->failed;
    if (later)
        picture->pending = std::make_unique<ImageData>(image);
    else if (!impl_->renderer || !impl_->makePicture(image, *picture))
        return nullptr;
    Impl::Picture* p = picture.release();
    impl_->pictures.insert(p);
    if (later) impl_->pending.push_back(p);
    return p;
}

void SdlGraphicsBackend::destroyTexture(void* handle) {
    if (!handle) return;
    auto* p = static_cast<Impl::Picture*>(handle);
    if (!impl_->pictures.erase(p)) {
        log(kTag, "destroy of an unknown texture %p ignored", handle);
        return;
    }
    impl_->freePicture(p);
}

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
    return impl_->pages.size();
}

size_t SdlGraphicsBackend::lastBatchCount() const {
    return lastBatchCount_;
}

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

size_t SdlGraphicsBackend::drawWindow(const std::vector<DrawCommand>& commands, bool stats) {
    SDL_SetRenderTarget(impl_->renderer, impl_->frameTarget);
    int outW = width_, outH = height_;
    if (impl_->window) SDL_GetRendererOutputSize(impl_->renderer, &outW, &outH);
    syncViewFrameSize();
    impl_->clear();
    Placement p = windowPlacement(width_, height_, outW);
    // As show-all on a phone: nothing outside the design area, the bars stay black.
    Size design = designSize();
    float left = p.originX * p.pixelRatio, top = p.originY * p.pixelRatio;
    SDL_Rect picture{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), 0, 0};
    picture.w = static_cast<int>(std::lround(left + design.width * p.scale * p.pixelRatio)) - picture.x;
    picture.h = static_cast<int>(std::lround(top + design.height * p.scale * p.pixelRatio)) - picture.y;
    picture.x = std::max(picture.x, 0);
    picture.y = std::max(picture.y, 0);
    picture.w = std::min(picture.w, outW - picture.x);
    picture.h = std::min(picture.h, outH - picture.y);
    size_t drawn = 0;
    if (picture.w > 0 && picture.h > 0) {
        SDL_RenderSetClipRect(impl_->renderer, &picture);
        drawn = impl_->draw(commands, p);
        if (stats && displayStats_) sdl::drawStats(impl_->renderer, picture, impl_->frameRate.fps(), drawn);
        if (stats && helpShown_) sdl::drawHelp(impl_->renderer, picture);
        if (stats) sdl::drawToast(impl_->renderer, picture, toast_);
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
    }
    return drawn;
}

void SdlGraphicsBackend::drawFrame(const std::vector<DrawCommand>& commands) {
    lastCommands_ = commands;
    if (!ensureRenderer()) {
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
    lastBatchCount_ = impl_->batches;
    if (impl_->window)
        SDL_RenderPresent(impl_->renderer);
    else
        SDL_RenderFlush(impl_->renderer);
}

bool SdlGraphicsBackend::readFrame(ImageData& out) {
    if (!ensureRenderer()) return false;
    if (!impl_->window) {
        SDL_SetRenderTarget(impl_->renderer, impl_->frameTarget);
        return readPixels(impl_->renderer, width_, height_, out);
    }
    // A presented back buffer is undefined: draw the frame again, read it, then show it.
    drawWindow(lastCommands_);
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
    if (impl_->window) {
        // The window shows the frame again as drawFrame left it.
        drawWindow(lastCommands_);
        SDL_RenderPresent(impl_->renderer);
    }
    return ok;
}

bool SdlGraphicsBackend::saveJpeg(const ImageData& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        log(kTag, "cannot save %s: no picture", path.c_str());
        return false;
    }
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

bool SdlGraphicsBackend::renderText(const std::string& fontPath, int pixelSize, const std::string& text,
                                    ImageData& out) {
    return rasterizeText(fontPath, pixelSize, text, true, out);
}

bool SdlGraphicsBackend::renderToImage(const std::vector<DrawCommand>& commands, ImageData& out) {
    if (!ensureRenderer()) return false;
    Size design = designSize();
    int w = static_cast<int>(std::lround(design.width)), h = static_cast<int>(std::lround(design.height));
    if (!impl_->designTarget || impl_->designTargetW != w || impl_->designTargetH != h) {
        if (impl_->designTarget) SDL_DestroyTexture(impl_->designTarget);
        impl_->designTarget = createTarget(impl_->renderer, w, h);
        if (!impl_->designTarget) return false;
        impl_->designTargetW = w;
        impl_->designTargetH = h;
    }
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

void SdlGraphicsBackend::handleKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    SDL_Keycode key = e.key.keysym.sym;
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

void SdlGraphicsBackend::handleEvent(const SDL_Event& e) {
    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    auto deliver = [dispatcher](const std::optional<TouchMapper::Touch>& t) {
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
    };
    // Pointers need the view to reach design points; without one there is no scene to touch.
    GLView* view = director->getOpenGLView();
    if (view) syncViewFrameSize();
    const TouchMapper::PointerKey mouse{SDL_MOUSE_TOUCHID, 0};

    switch (e.type) {
        case SDL_QUIT:
            if (!quit_) {
                // Closing ends the app as leaving it does: the background hook saves first.
                enterBackground();
                quit_ = true;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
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
                    if (!quit_) {
                        enterBackground();
                        quit_ = true;
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events for each finger: the finger events count.
            if (view && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                deliver(touches_.down(mouse, static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                      *view));
            break;
        case SDL_MOUSEMOTION:
            if (view && e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                deliver(touches_.move(mouse, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                      *view));
            break;
        case SDL_MOUSEBUTTONUP:
            if (view && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                deliver(touches_.up(mouse, static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                    *view));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!view) break;
            TouchMapper::PointerKey key{e.tfinger.touchId, e.tfinger.fingerId};
            float px = e.tfinger.x * static_cast<float>(width_);
            float py = e.tfinger.y * static_cast<float>(height_);
            if (e.type == SDL_FINGERDOWN)
                deliver(touches_.down(key, px, py, *view));
            else if (e.type == SDL_FINGERMOTION)
                deliver(touches_.move(key, px, py, *view));
            else
                deliver(touches_.up(key, px, py, *view));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(e);
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                if (e.type == SDL_KEYUP)
                    dispatcher->keyReleased(KeyCode::KEY_BACK);
                else if (!e.key.repeat)
                    dispatcher->keyPressed(KeyCode::KEY_BACK);
            } else if (e.key.keysym.sym == SDLK_F12 && e.type == SDL_KEYUP) {
                dispatcher->keyReleased(KeyCode::KEY_F12);
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
