#include "engine/backend/gles/GlesGraphicsBackend.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/backend/gles/GlesProgram.h"
#include "engine/backend/null/TextRaster.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "gles";
// Quads per draw call at most: their indices must fit 16 bits.
constexpr size_t kBatchQuads = 4096;

uint8_t times(uint8_t a, uint8_t b) {
    const unsigned t = static_cast<unsigned>(a) * b + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

void premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const uint8_t a = rgba[i + 3];
        if (a == 255) continue;
        rgba[i] = times(rgba[i], a);
        rgba[i + 1] = times(rgba[i + 1], a);
        rgba[i + 2] = times(rgba[i + 2], a);
    }
}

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

}  // namespace

struct GlesGraphicsBackend::Impl {
    struct Texture {
        int width = 0;
        int height = 0;
        std::string source;         // the file it was decoded from; "" = pixels kept
        std::vector<uint8_t> rgba;  // premultiplied, until uploaded (always, without a source)
        GLuint id = 0;
    };

    GlesGraphicsBackend* self = nullptr;
    ContextQuery query;
    const void* context = nullptr;  // where the GL objects below live
    bool broken = false;            // the program failed in this context (logged)
    bool warnedNoContext = false;
    bool lost = false;  // the host said so: the next context is new whatever its handle
    gles::Program program;
    GLuint white = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint target = 0;  // the design-sized frame buffer of renderToImage, and its texture
    GLuint targetTexture = 0;
    int targetW = 0, targetH = 0;
    std::unordered_set<Texture*> textures;
    std::unordered_set<const void*> reportedUnknown;
    std::vector<Vertex> vertices;

    // GL names of a context that is gone mean nothing: forget them, delete nothing.
    void forget() {
        program = gles::Program{};
        white = vertexBuffer = indexBuffer = target = targetTexture = 0;
        targetW = targetH = 0;
        for (Texture* t : textures) t->id = 0;
        context = nullptr;
        broken = false;
    }

    void deleteObjects() {
        for (Texture* t : textures)
            if (t->id) glDeleteTextures(1, &t->id);
        if (white) glDeleteTextures(1, &white);
        if (targetTexture) glDeleteTextures(1, &targetTexture);
        if (target) glDeleteFramebuffers(1, &target);
        GLuint buffers[] = {vertexBuffer, indexBuffer};
        glDeleteBuffers(2, buffers);
        program.destroy();
        forget();
    }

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
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.rgba.data());
        if (glGetError() != GL_NO_ERROR) {
            log(kTag, "cannot upload a texture of %d x %d", t.width, t.height);
            glDeleteTextures(1, &t.id);
            t.id = 0;
            return;
        }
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
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        std::vector<uint16_t> indices(kBatchQuads * 6);
        for (size_t q = 0; q < kBatchQuads; ++q) {
            const auto v = static_cast<uint16_t>(q * 4);
            const uint16_t quad[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                                      v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
            std::copy(quad, quad + 6, indices.begin() + static_cast<long>(q * 6));
        }
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &vertexBuffer);
        for (Texture* t : textures) upload(*t);
        return true;
    }

    void flush(GLuint texture, size_t& batches) {
        if (vertices.empty()) return;
        glBindTexture(GL_TEXTURE_2D, texture);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT,
                       nullptr);
        vertices.clear();
        ++batches;
    }

    // Draws into the bound frame buffer of width × height pixels: design point (x, y) lands at
    // pixel (originX + x·scale, originY + (designH − y)·scale), rows from the top.
    size_t draw(const std::vector<DrawCommand>& commands, int width, int height, float scale, float originX,
                float originY, size_t& batches) {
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
        GLuint batchTexture = 0;
        vertices.clear();
        for (const DrawCommand& cmd : commands) {
            if (cmd.color.a == 0) continue;
            GLuint texture = white;
            if (cmd.texture) {
                auto* t = static_cast<Texture*>(cmd.texture);
                if (!textures.count(t)) {
                    if (reportedUnknown.insert(cmd.texture).second)
                        log(kTag, "draw with an unknown texture %p skipped", cmd.texture);
                    continue;
                }
                if (t->id == 0) continue;  // could not be uploaded (logged)
                texture = t->id;
            }
            // One blend function for both: only the texture ends a batch.
            if (texture != batchTexture || vertices.size() >= kBatchQuads * 4) flush(batchTexture, batches);
            batchTexture = texture;
            const Color4B& c = cmd.color;
            const uint8_t rgba[4] = {times(c.r, c.a), times(c.g, c.a), times(c.b, c.a),
                                     static_cast<uint8_t>(cmd.additive ? 0 : c.a)};
            for (int i = 0; i < 4; ++i) {
                Vertex v{originX + cmd.pos[i].x * scale,
                         oy - cmd.pos[i].y * scale,
                         cmd.texture ? cmd.uv[i].x : 0.5f,
                         cmd.texture ? cmd.uv[i].y : 0.5f,
                         {rgba[0], rgba[1], rgba[2], rgba[3]}};
                vertices.push_back(v);
            }
            ++drawn;
        }
        flush(batchTexture, batches);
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
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        log(kTag, "cannot read the picture %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    // RGBA32 is the byte order R, G, B, A on either endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log(kTag, "cannot convert the picture %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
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
    premultiply(image.rgba);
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
    if (!image.prepared) premultiply(t->rgba);
    impl_->textures.insert(t);
    // Uploaded now into the current context, else when the first frame finds one.
    if (impl_->context != nullptr && impl_->query() == impl_->context && !impl_->broken) impl_->upload(*t);
    return t;
}

void GlesGraphicsBackend::destroyTexture(void* handle) {
    auto* t = static_cast<Impl::Texture*>(handle);
    if (!impl_->textures.erase(t)) return;
    if (t->id && impl_->context != nullptr && impl_->query() == impl_->context) glDeleteTextures(1, &t->id);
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
                                 view->getViewportOrigin().y, lastBatchCount_);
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
    size_t batches = 0;
    m.draw(commands, w, h, 1.0f, 0.0f, 0.0f, batches);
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
