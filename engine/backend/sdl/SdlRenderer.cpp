// The SDL renderer: pictures on their own textures or on atlas pages, batched quads, and the
// hand-over of batches to a GL driver while the frame is still being sent.
#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/backend/gpu/PixelMath.h"
#include "engine/backend/sdl/SdlGraphicsBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine::sdl {

using gpu::AtlasPages;

// Turns draw commands in design coordinates into batched SDL geometry, and keeps the pictures that
// texture handles stand for. A picture is queued or uploaded on creation; makeRenderer settles the
// atlas mode and then uploads the queue. For a frame, draw resolves each command to a texture and
// coordinates, collects quads that share a batch key, and flushes when the key changes. The atlas
// flag decides how pixels are uploaded, vertices coloured and quads blended, so these must agree,
// and the flag must not change while textures exist.
Size designSize() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view && view->getDesignResolutionSize().width > 0 && view->getDesignResolutionSize().height > 0)
        return view->getDesignResolutionSize();
    return Director::getInstance()->getDesignSize();
}

// Without a view the smaller of the two ratios fits the whole design and the rest is split into
// equal bars. A 100 x 200 design in a 300 x 400 window gets scale min(3, 2) = 2, originX (300 -
// 200) / 2 = 50 and originY 0. An outputWidth of 600 then gives a pixelRatio of 2, which draw
// applies to both axes.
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

void Renderer::destroy() {
    for (Picture* p : pictures) {
        // A picture on a page only borrows the page's texture, which is destroyed once with the
        // pages below. Textures go before the renderer, because SDL_DestroyRenderer frees those
        // still left and their pointers would dangle.
        if (p->page < 0 && p->texture) SDL_DestroyTexture(p->texture);
        delete p;
    }
    pictures.clear();
    pending.clear();
    for (size_t i = 0; i < pages.size(); ++i) SDL_DestroyTexture(static_cast<SDL_Texture*>(pages.texture(i)));
    pages = AtlasPages{};
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
}

const Renderer::Picture* Renderer::known(const void* handle) {
    auto* p = static_cast<Picture*>(const_cast<void*>(handle));
    // The handle is looked up by address before anything reads through it, so a stale pointer is
    // not dereferenced. The set of reported addresses limits the log to one line for each.
    if (pictures.count(p)) return p;
    if (reportedUnknown.insert(handle).second) log(kTag, "draw with an unknown texture %p skipped", handle);
    return nullptr;
}

SDL_BlendMode Renderer::blendMode(bool additive) const {
    if (atlas) return premultipliedBlend;
    return additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Premultiplied blending computes source + destination * (1 - source alpha). Red 255 at alpha 128
// becomes about (128, 0, 0, 128) and covers half of what lies below; the additive form (128, 0, 0,
// 0) leaves the destination whole and just adds to it.
SDL_Color Renderer::vertexColor(const DrawCommand& cmd) const {
    const Color4B& c = cmd.color;
    if (!atlas) return SDL_Color{c.r, c.g, c.b, c.a};
    return SDL_Color{gpu::times(c.r, c.a), gpu::times(c.g, c.a), gpu::times(c.b, c.a),
                     static_cast<uint8_t>(cmd.additive ? 0 : c.a)};
}

SDL_Texture* Renderer::whiteFor(SDL_Texture* previous) const {
    if (!atlas || pages.empty()) return nullptr;
    // Each page carries its own white block, so whichever page the batch already uses will do, and
    // the plain quad does not break the batch.
    if (previous && pages.isPageTexture(previous)) return previous;
    return static_cast<SDL_Texture*>(pages.texture(0));
}

bool Renderer::resolve(const DrawCommand& cmd, SDL_Texture* previous, SDL_Texture*& texture,
                       SDL_FPoint uv[4]) {
    if (!cmd.texture) {
        texture = whiteFor(previous);
        // All four corners sample one point inside the white block, so the vertex colour comes out
        // unchanged. With no texture the coordinates have no effect.
        const float centre = AtlasPages::whiteCentre();
        for (int i = 0; i < 4; ++i)
            uv[i] = texture ? SDL_FPoint{centre, centre} : SDL_FPoint{cmd.uv[i].x, cmd.uv[i].y};
        return true;
    }
    const Picture* p = known(cmd.texture);
    if (!p) return false;
    texture = p->texture;
    // Maps the picture's own 0 to 1 range into its region: with u0 = 0.25 and us = 0.5, a
    // command's u of 0.5 lands at 0.25 + 0.5 * 0.5 = 0.5. A texture of its own has u0 = 0 and us =
    // 1, which changes nothing.
    for (int i = 0; i < 4; ++i) uv[i] = SDL_FPoint{p->u0 + cmd.uv[i].x * p->us, p->v0 + cmd.uv[i].y * p->vs};
    return true;
}

SDL_Texture* Renderer::makeTexture(int w, int h, const void* pixels, bool prepared) {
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
void Renderer::upload(SDL_Texture* t, const SDL_Rect& r, const uint8_t* pixels, bool prepared) {
    const size_t row = static_cast<size_t>(r.w) * 4;
    // Prepared pixels are already premultiplied; doing it again would darken translucent edges.
    if (!atlas || prepared) {
        SDL_UpdateTexture(t, &r, pixels, static_cast<int>(row));
        return;
    }
    // A band holds up to 262144 pixels, 1 MiB of RGBA. At width 2048 that is 128 rows, so 300 rows
    // go as 128, 128 and 44. The lower limit of 1 keeps the loop advancing for wider rows.
    const int band = std::max(1, (1 << 18) / r.w);
    std::vector<uint8_t> buffer(row * static_cast<size_t>(std::min(band, r.h)));
    for (int y = 0; y < r.h; y += band) {
        const int rows = std::min(band, r.h - y);
        gpu::premultiply(pixels + row * y, buffer.data(), static_cast<size_t>(r.w) * rows);
        SDL_Rect part{r.x, r.y + y, r.w, rows};
        SDL_UpdateTexture(t, &part, buffer.data(), static_cast<int>(row));
    }
}

void Renderer::fillWhite(size_t page) {
    const gpu::AtlasRect w = pages.whiteBlock(page);
    // Opaque white is the same premultiplied or not, so it can skip upload.
    std::vector<uint8_t> white(static_cast<size_t>(w.w) * w.h * 4, 255);
    SDL_Rect r{w.x, w.y, w.w, w.h};
    SDL_UpdateTexture(static_cast<SDL_Texture*>(pages.texture(page)), &r, white.data(), w.w * 4);
}

// The picture with its border of repeated edge pixels, on the first page with room.
bool Renderer::placeOnPage(const ImageData& image, Picture& out) {
    std::optional<AtlasPages::Slot> slot = pages.place(image.width, image.height);
    if (!slot) return false;
    if (slot->newPage) {
        SDL_Texture* texture = makeTexture(AtlasPages::kPageSide, AtlasPages::kPageSide, nullptr);
        if (!texture) {
            // The page was reserved before its texture existed; taking it back keeps a page
            // without a texture out of the list. The caller then tries a texture of the picture's
            // own.
            pages.dropNewPage();
            return false;
        }
        pages.setTexture(slot->page, texture);
        fillWhite(slot->page);
    }
    const gpu::AtlasRect& r = slot->rect;
    // The slot includes the border, so the padded pixels must measure exactly r.w by r.h. The
    // repeated edges keep sampling at the picture's rim from picking up a neighbour.
    std::vector<uint8_t> padded =
        gpu::withEdgeBorder(image.rgba.data(), image.width, image.height, AtlasPages::kBorder);
    out.texture = static_cast<SDL_Texture*>(pages.texture(slot->page));
    upload(out.texture, SDL_Rect{r.x, r.y, r.w, r.h}, padded.data(), image.prepared);
    out.page = static_cast<int>(slot->page);
    out.slot = r;
    out.u0 = slot->u0;
    out.v0 = slot->v0;
    out.us = slot->us;
    out.vs = slot->vs;
    return true;
}

bool Renderer::makePicture(const ImageData& image, Picture& out) {
    // placeOnPage writes to the picture only once it has succeeded, so after a failure page is
    // still -1 and the region still covers the whole texture, as the fallback needs.
    if (atlas && AtlasPages::fits(image.width, image.height) && placeOnPage(image, out)) return true;
    out.texture = makeTexture(image.width, image.height, image.rgba.data(), image.prepared);
    return out.texture != nullptr;
}

Renderer::Picture* Renderer::createPicture(const ImageData& image) {
    auto picture = std::make_unique<Picture>();
    const bool later = !renderer && lazy && !failed;
    // The pixels are copied because the upload happens after this call has returned.
    if (later)
        picture->pending = std::make_unique<ImageData>(image);
    else if (!renderer || !makePicture(image, *picture))
        return nullptr;
    Picture* p = picture.release();
    pictures.insert(p);
    if (later) pending.push_back(p);
    return p;
}

bool Renderer::destroyPicture(void* handle) {
    auto* p = static_cast<Picture*>(handle);
    // Erasing doubles as the ownership check and comes before any read through the pointer.
    if (!pictures.erase(p)) return false;
    if (p->pending) {
        // A queued picture must leave the queue too, or makeRenderer would later write into freed
        // memory.
        pending.erase(std::find(pending.begin(), pending.end(), p));
    } else if (p->page < 0) {
        if (p->texture) SDL_DestroyTexture(p->texture);
    } else if (pages.release(static_cast<size_t>(p->page), p->slot)) {
        // An empty page is used again from the top.
        fillWhite(static_cast<size_t>(p->page));
    }
    delete p;
    return true;
}

void Renderer::flush(bool last) {
    if (batch.empty()) return;
    auto* texture = static_cast<SDL_Texture*>(batch.key().texture);
    const SDL_BlendMode mode = blendMode(batch.key().additive);
    // SDL takes the blend mode from the texture, or from the renderer's draw state for untextured
    // geometry. It is set for each batch because outside atlas mode one texture can be drawn both
    // blended and additive.
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer, mode);
    const std::vector<int>& indices = batch.indices();
    SDL_RenderGeometry(renderer, texture, batch.vertices().data(), static_cast<int>(batch.vertices().size()),
                       indices.data(), static_cast<int>(batch.quads() * 6));
    // The last batch goes with the frame's present.
    if (batch.sent(last, glFlush ? SdlGraphicsBackend::kHandOverQuads : 0)) {
        // SDL queues its commands, so they must reach GL first; otherwise glFlush would not hand
        // over this batch.
        SDL_RenderFlush(renderer);
        glFlush();
    }
}

size_t Renderer::draw(const std::vector<DrawCommand>& commands, const Placement& p) {
    size_t drawn = 0;
    batch.begin();
    const float sx = p.scale * p.pixelRatio;
    const float ox = p.originX * p.pixelRatio;
    // The design's bottom edge in output pixels. With scale 2, ratio 1, originY 10 and designH 100
    // it is 210, so design y 0 lands on row 210 and y 100 on row 10.
    const float oy = (p.originY + p.designH * p.scale) * p.pixelRatio;
    for (const DrawCommand& cmd : commands) {
        if (cmd.color.a == 0) continue;
        SDL_Texture* texture = nullptr;
        SDL_FPoint uv[4];
        if (!resolve(cmd, static_cast<SDL_Texture*>(batch.key().texture), texture, uv)) continue;
        const gpu::QuadBatch<SDL_Vertex>::Key key{texture, cmd.additive};
        // With one blend function only the texture ends a batch.
        if (batch.ends(key, !atlas)) flush();
        // The key is replaced only after the flush above, which still reads the old one for its
        // texture and blend mode.
        batch.setKey(key);
        const SDL_Color c = vertexColor(cmd);
        SDL_Vertex quad[4];
        for (int i = 0; i < 4; ++i) {
            // Design y grows up, pixel rows grow down.
            quad[i] = SDL_Vertex{{ox + cmd.pos[i].x * sx, oy - cmd.pos[i].y * sx}, c, uv[i]};
        }
        if (software && texture) {
            // copySoftware draws at once, so quads collected earlier must go out first to keep the
            // drawing order. When it declines, the quad joins a batch as usual.
            flush();
            if (copySoftware(texture, quad, cmd.additive)) {
                ++drawn;
                batch.countSingle();
                continue;
            }
        }
        batch.add(quad);
        ++drawn;
    }
    flush(true);
    return drawn;
}

bool Renderer::makeRenderer(SDL_Window* window) {
    if (renderer) return true;
    if (failed || !lazy) return false;
    // Nothing here tests depth or stencil. Without those buffers a software GL (llvmpipe) also
    // draws an axis-aligned quad as one rectangle rather than two triangles.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    renderer = SDL_CreateRenderer(window, driverIndex, rendererFlags);
    if (!renderer) {
        log(kTag, "cannot create a renderer: %s", SDL_GetError());
        // The failure is final: later calls return early and createPicture gives null. Pictures
        // made so far remain valid handles without a texture, and their waiting pixels are freed.
        failed = true;
        for (Picture* p : pending) p->pending.reset();
        pending.clear();
        return false;
    }
    SDL_RendererInfo info;
    const bool named = SDL_GetRendererInfo(renderer, &info) == 0;
    software = named && (info.flags & SDL_RENDERER_SOFTWARE);
    if (named && (std::strcmp(info.name, "opengl") == 0 || std::strcmp(info.name, "opengles2") == 0))
        glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    // The software renderer copies each sprite on its own and gains nothing from shared pages.
    atlas = atlasWanted && !software;
    // The atlas flag must be settled before the uploads below, which read it to choose pages and
    // premultiply. The release store pairs with the acquire load in prepareImage on the workers.
    prepareOnWorkers.store(atlas, std::memory_order_release);
    for (Picture* p : pending) {
        // Moving the pixels out marks the picture as no longer queued for destroyPicture, and
        // frees each copy right after its upload.
        std::unique_ptr<ImageData> image = std::move(p->pending);
        makePicture(*image, *p);
    }
    pending.clear();
    return true;
}

void Renderer::clear() {
    // Opaque black over the whole target also paints the letterbox bars.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

}  // namespace engine::sdl
