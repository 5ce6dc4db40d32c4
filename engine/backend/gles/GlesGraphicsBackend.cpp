#include "engine/backend/gles/GlesGraphicsBackend.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "engine/backend/gles/GlesProgram.h"
#include "engine/backend/gpu/AtlasPages.h"
#include "engine/backend/gpu/PixelMath.h"
#include "engine/backend/gpu/QuadBatch.h"
#include "engine/backend/null/TextRaster.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using gpu::AtlasPages;
using gpu::times;

constexpr const char* kTag = "gles";
// Quads per draw call at most: their indices must fit 16 bits (OpenGL ES 2 has no others).
constexpr size_t kBatchQuads = 4096;

struct Vertex {
    float x, y, u, v;
    uint8_t rgba[4];
};

// GL's rows count from the bottom; ours from the top.
void flipRows(ImageData& image) {
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> line(row);
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = image.rgba.data() + row * static_cast<size_t>(top);
        uint8_t* b = image.rgba.data() + row * static_cast<size_t>(bottom);
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
}

bool readPixels(int width, int height, ImageData& out) {
    if (width <= 0 || height <= 0) return false;
    out.width = width;
    out.height = height;
    out.prepared = false;
    out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    if (glGetError() != GL_NO_ERROR) {
        log(kTag, "cannot read the frame's pixels");
        return false;
    }
    flipRows(out);
    return true;
}

Size designSize() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view && view->getDesignResolutionSize().width > 0 && view->getDesignResolutionSize().height > 0)
        return view->getDesignResolutionSize();
    return Director::getInstance()->getDesignSize();
}

const void* currentEglContext() {
    EGLContext context = eglGetCurrentContext();
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

// A GL texture name where the shared batching and atlas keep a renderer's texture.
void* asKey(GLuint id) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}
GLuint asName(const void* key) {
    return static_cast<GLuint>(reinterpret_cast<uintptr_t>(key));
}

GLuint makeTexture(int width, int height, const void* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (glGetError() != GL_NO_ERROR) {
        log(kTag, "cannot make a texture of %d x %d", width, height);
        glDeleteTextures(1, &id);
        return 0;
    }
    return id;
}

}  // namespace

struct GlesGraphicsBackend::Impl {
    // A picture: on an atlas page when it is small, else a texture of its own.
    struct Texture {
        int width = 0;
        int height = 0;
        std::string source;         // the file it was decoded from; "" = pixels kept
        std::vector<uint8_t> rgba;  // premultiplied, until uploaded (always, without a source)
        int page = -1;
        gpu::AtlasRect slot;
        float u0 = 0, v0 = 0, us = 1, vs = 1;
        GLuint id = 0;  // its own texture
        bool uploaded = false;
    };

    GlesGraphicsBackend* self = nullptr;
    ContextQuery query;
    SDL_threadID owner = SDL_ThreadID();  // the thread that made the backend
    const void* context = nullptr;        // where the GL objects below live
    bool broken = false;                  // the program failed in this context (logged)
    bool warnedNoContext = false;
    bool lost = false;  // the host said so: the next context is new whatever its handle
    gles::Program program;
    GLuint white = 0;  // plain colour quads before any page exists
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint target = 0;  // the design-sized frame buffer of renderToImage, and its texture
    GLuint targetTexture = 0;
    int targetW = 0, targetH = 0;
    AtlasPages pages;
    std::unordered_set<Texture*> textures;
    std::unordered_set<const void*> reportedUnknown;
    gpu::QuadBatch<Vertex> batch;

    bool current() const { return context != nullptr && !broken && query() == context; }

    // GL names of a context that is gone mean nothing: forget them, delete nothing.
    void forget() {
        program = gles::Program{};
        white = vertexBuffer = indexBuffer = target = targetTexture = 0;
        targetW = targetH = 0;
        for (size_t p = 0; p < pages.size(); ++p) pages.setTexture(p, nullptr);
        for (Texture* t : textures) {
            t->id = 0;
            t->uploaded = false;
        }
        context = nullptr;
        broken = false;
    }

    void deleteObjects() {
        for (Texture* t : textures)
            if (t->id) glDeleteTextures(1, &t->id);
        for (size_t p = 0; p < pages.size(); ++p) {
            GLuint id = asName(pages.texture(p));
            if (id) glDeleteTextures(1, &id);
        }
        if (white) glDeleteTextures(1, &white);
        if (targetTexture) glDeleteTextures(1, &targetTexture);
        if (target) glDeleteFramebuffers(1, &target);
        GLuint buffers[] = {vertexBuffer, indexBuffer};
        glDeleteBuffers(2, buffers);
        program.destroy();
        forget();
    }

    void fillWhite(size_t page) {
        const gpu::AtlasRect w = pages.whiteBlock(page);
        std::vector<uint8_t> pixels(static_cast<size_t>(w.w) * w.h * 4, 255);
        glBindTexture(GL_TEXTURE_2D, asName(pages.texture(page)));
        glTexSubImage2D(GL_TEXTURE_2D, 0, w.x, w.y, w.w, w.h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    // The page's texture in this context, made (white block filled) when it has none.
    GLuint pageTexture(size_t page) {
        if (pages.texture(page) == nullptr) {
            const GLuint id = makeTexture(AtlasPages::kPageSide, AtlasPages::kPageSide, nullptr);
            if (id == 0) return 0;
            pages.setTexture(page, asKey(id));
            fillWhite(page);
        }
        return asName(pages.texture(page));
    }

    // The picture's pixels into its page or its own texture; a picture read from a file is
    // decoded again from it when its pixels are not kept.
    void upload(Texture& t) {
        if (t.rgba.empty() && !t.source.empty()) {
            ImageData image;
            if (!self->decodeImage(t.source, image)) return;  // logged there
            self->prepareImage(image);
            if (image.width != t.width || image.height != t.height) {
                log(kTag, "%s changed size since it was loaded; not drawn", t.source.c_str());
                return;
            }
            t.rgba = std::move(image.rgba);
        }
        if (t.rgba.empty()) return;
        if (t.page >= 0) {
            const GLuint page = pageTexture(static_cast<size_t>(t.page));
            if (page == 0) return;
            const std::vector<uint8_t> padded =
                gpu::withEdgeBorder(t.rgba.data(), t.width, t.height, AtlasPages::kBorder);
            glBindTexture(GL_TEXTURE_2D, page);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexSubImage2D(GL_TEXTURE_2D, 0, t.slot.x, t.slot.y, t.slot.w, t.slot.h, GL_RGBA,
                            GL_UNSIGNED_BYTE, padded.data());
        } else {
            t.id = makeTexture(t.width, t.height, t.rgba.data());
            if (t.id == 0) return;
        }
        t.uploaded = true;
        ++self->uploadCount_;
        if (!t.source.empty()) std::vector<uint8_t>().swap(t.rgba);
    }

    // The objects of the current context, made (and every texture uploaded) when it is new.
    bool ready() {
        const void* now = query();
        if (now == nullptr) {
            if (!warnedNoContext) log(kTag, "no GL context is current on this thread: nothing drawn");
            warnedNoContext = true;
            return false;
        }
        if (now == context) return !broken;
        if (context != nullptr || lost) log(kTag, "a new GL context: the textures are uploaded again");
        forget();
        lost = false;
        context = now;
        if (!program.build()) {
            broken = true;
            return false;
        }
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white = makeTexture(1, 1, pixel);
        std::vector<uint16_t> indices;
        indices.reserve(kBatchQuads * 6);
        for (size_t q = 0; q < kBatchQuads; ++q)
            for (size_t corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(q * 4 + corner));
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &vertexBuffer);
        for (Texture* t : textures) upload(*t);
        return true;
    }

    void flush(bool last) {
        if (batch.empty()) return;
        glBindTexture(GL_TEXTURE_2D, asName(batch.key().texture));
        const std::vector<Vertex>& v = batch.vertices();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quads() * 6), GL_UNSIGNED_SHORT, nullptr);
        batch.sent(last, 0);
    }

    // The texture and coordinates a command samples; false to skip it. A plain colour quad
    // samples the white block of the batch's page when it can, and joins that batch.
    bool resolve(const DrawCommand& cmd, GLuint& texture, float uv[8]) {
        if (cmd.texture == nullptr) {
            GLuint previous = asName(batch.key().texture);
            if (!batch.empty() && pages.isPageTexture(batch.key().texture)) {
                texture = previous;
            } else if (!pages.empty() && pages.texture(0) != nullptr) {
                texture = asName(pages.texture(0));
            } else {
                texture = white;
                for (int i = 0; i < 8; ++i) uv[i] = 0.5f;
                return texture != 0;
            }
            for (int i = 0; i < 8; ++i) uv[i] = AtlasPages::whiteCentre();
            return true;
        }
        auto* t = static_cast<Texture*>(cmd.texture);
        if (!textures.count(t)) {
            if (reportedUnknown.insert(cmd.texture).second)
                log(kTag, "draw with an unknown texture %p skipped", cmd.texture);
            return false;
        }
        if (!t->uploaded) return false;  // could not be uploaded (logged)
        texture = t->page >= 0 ? asName(pages.texture(static_cast<size_t>(t->page))) : t->id;
        for (int i = 0; i < 4; ++i) {
            uv[i * 2] = t->u0 + cmd.uv[i].x * t->us;
            uv[i * 2 + 1] = t->v0 + cmd.uv[i].y * t->vs;
        }
        return true;
    }

    // Draws into the bound frame buffer of width × height pixels: design point (x, y) lands at
    // pixel (originX + x·scale, originY + (designH − y)·scale), rows from the top.
    size_t draw(const std::vector<DrawCommand>& commands, int width, int height, float scale, float originX,
                float originY) {
        const float designH = designSize().height;
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program.id);
        glUniform2f(program.scale, 2.0f / static_cast<float>(width), -2.0f / static_cast<float>(height));
        glUniform2f(program.offset, -1.0f, 1.0f);
        glUniform1i(program.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(static_cast<GLuint>(program.position));
        glEnableVertexAttribArray(static_cast<GLuint>(program.uv));
        glEnableVertexAttribArray(static_cast<GLuint>(program.color));
        glVertexAttribPointer(static_cast<GLuint>(program.position), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(static_cast<GLuint>(program.uv), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glVertexAttribPointer(static_cast<GLuint>(program.color), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
        const float oy = originY + designH * scale;
        size_t drawn = 0;
        batch.begin();
        for (const DrawCommand& cmd : commands) {
            if (cmd.color.a == 0) continue;
            GLuint texture = 0;
            float uv[8];
            if (!resolve(cmd, texture, uv)) continue;
            // One blend function for both modes: only the texture ends a batch.
            const gpu::QuadBatch<Vertex>::Key key{asKey(texture), false};
            if (batch.ends(key, false) || batch.quads() >= kBatchQuads) flush(false);
            batch.setKey(key);
            const Color4B& c = cmd.color;
            const uint8_t r = times(c.r, c.a), g = times(c.g, c.a), b = times(c.b, c.a);
            const auto a = static_cast<uint8_t>(cmd.additive ? 0 : c.a);
            Vertex quad[4];
            for (int i = 0; i < 4; ++i)
                quad[i] = Vertex{originX + cmd.pos[i].x * scale,
                                 oy - cmd.pos[i].y * scale,
                                 uv[i * 2],
                                 uv[i * 2 + 1],
                                 {r, g, b, a}};
            batch.add(quad);
            ++drawn;
        }
        flush(true);
        return drawn;
    }
};

GlesGraphicsBackend::GlesGraphicsBackend(ContextQuery query) : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
    impl_->query = query ? std::move(query) : ContextQuery(currentEglContext);
}

GlesGraphicsBackend::~GlesGraphicsBackend() {
    // Deleted only in their own context; a context that is gone took them with it.
    if (impl_->context != nullptr && impl_->query() == impl_->context) impl_->deleteObjects();
    for (Impl::Texture* t : impl_->textures) delete t;
}

bool GlesGraphicsBackend::decodeImage(const std::string& path, ImageData& out) {
    // SDL's surfaces share pixel formats through a list it guards with its own spin lock, which
    // the thread sanitizer cannot see; one decode at a time keeps the workers plainly apart.
    static std::mutex decoding;
    std::lock_guard<std::mutex> lock(decoding);
    // An error on a worker (a thread SDL did not start) allocates that thread's error buffer,
    // which SDL would never free: release it once the message is logged.
    auto failed = [this](const char* what, const std::string& p) {
        log(kTag, "cannot %s the picture %s: %s", what, p.c_str(), SDL_GetError());
        if (SDL_ThreadID() != impl_->owner) SDL_TLSCleanup();
        return false;
    };
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return failed("read", path);
    // RGBA32 is the byte order R, G, B, A on either endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return failed("convert", path);
    out.width = rgba->w;
    out.height = rgba->h;
    out.prepared = false;
    out.source = path;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                    pixels + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

void GlesGraphicsBackend::prepareImage(ImageData& image) {
    if (image.prepared || image.rgba.empty()) return;
    gpu::premultiply(image.rgba.data(), image.rgba.data(), image.rgba.size() / 4);
    image.prepared = true;
}

void* GlesGraphicsBackend::createTexture(const ImageData& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return nullptr;
    auto* t = new Impl::Texture();
    t->width = image.width;
    t->height = image.height;
    t->source = image.source;
    t->rgba = image.rgba;
    if (!image.prepared) gpu::premultiply(t->rgba.data(), t->rgba.data(), t->rgba.size() / 4);
    // A place on a page is bookkeeping only: it is kept across contexts.
    if (AtlasPages::fits(t->width, t->height)) {
        if (std::optional<AtlasPages::Slot> slot = impl_->pages.place(t->width, t->height)) {
            t->page = static_cast<int>(slot->page);
            t->slot = slot->rect;
            t->u0 = slot->u0;
            t->v0 = slot->v0;
            t->us = slot->us;
            t->vs = slot->vs;
        }
    }
    impl_->textures.insert(t);
    // Uploaded now into the current context, else when a frame finds one.
    if (impl_->current()) impl_->upload(*t);
    return t;
}

void GlesGraphicsBackend::destroyTexture(void* handle) {
    auto* t = static_cast<Impl::Texture*>(handle);
    if (!impl_->textures.erase(t)) return;
    const bool current = impl_->current();
    if (t->page >= 0) {
        const auto page = static_cast<size_t>(t->page);
        // An empty page is used again from the top, its white block drawn again.
        if (impl_->pages.release(page, t->slot) && current && impl_->pages.texture(page) != nullptr)
            impl_->fillWhite(page);
    } else if (t->id && current) {
        glDeleteTextures(1, &t->id);
    }
    delete t;
}

void GlesGraphicsBackend::drawFrame(const std::vector<DrawCommand>& commands) {
    lastDrawCount_ = lastBatchCount_ = 0;
    if (!impl_->ready()) return;
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view == nullptr) return;
    const Size frame = view->getFrameSize();
    const int w = static_cast<int>(std::lround(frame.width)), h = static_cast<int>(std::lround(frame.height));
    if (w <= 0 || h <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    lastDrawCount_ = impl_->draw(commands, w, h, view->getScale(), view->getViewportOrigin().x,
                                 view->getViewportOrigin().y);
    lastBatchCount_ = impl_->batch.batches();
}

bool GlesGraphicsBackend::renderToImage(const std::vector<DrawCommand>& commands, ImageData& out) {
    if (!impl_->ready()) return false;
    const Size design = designSize();
    const int w = static_cast<int>(std::lround(design.width)),
              h = static_cast<int>(std::lround(design.height));
    if (w <= 0 || h <= 0) return false;
    Impl& m = *impl_;
    if (!m.target || m.targetW != w || m.targetH != h) {
        if (m.targetTexture) glDeleteTextures(1, &m.targetTexture);
        if (m.target) glDeleteFramebuffers(1, &m.target);
        glGenTextures(1, &m.targetTexture);
        glBindTexture(GL_TEXTURE_2D, m.targetTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &m.target);
        glBindFramebuffer(GL_FRAMEBUFFER, m.target);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.targetTexture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log(kTag, "cannot render into a %d x %d target", w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        m.targetW = w;
        m.targetH = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m.target);
    m.draw(commands, w, h, 1.0f, 0.0f, 0.0f);
    const bool ok = readPixels(w, h, out);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool GlesGraphicsBackend::readViewFrame(ImageData& out) {
    if (!impl_->ready()) return false;
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view == nullptr) return false;
    const Size frame = view->getFrameSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return readPixels(static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)),
                      out);
}

bool GlesGraphicsBackend::renderText(const std::string& fontPath, int pixelSize, const std::string& text,
                                     ImageData& out) {
    return rasterizeText(fontPath, pixelSize, text, true, out);
}

void GlesGraphicsBackend::contextLost() {
    impl_->forget();
    impl_->lost = uploadCount_ > 0;
}

size_t GlesGraphicsBackend::textureCount() const {
    return impl_->textures.size();
}

}  // namespace engine
