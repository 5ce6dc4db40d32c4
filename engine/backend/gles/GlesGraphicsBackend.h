#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Renderer.h"

namespace engine {

// Draws the frame's commands with OpenGL ES 2 into whatever context is current on the calling
// thread (a phone's GL view, an EGL pbuffer; with a desktop GL context too, the shader's version
// header being chosen at run time). Small pictures share atlas pages and quads are batched as the
// SDL backend does (engine/backend/gpu); textures hold premultiplied colour, so one blend function
// draws blended and additive quads and only the texture ends a batch. A context that changes, or that the
// host reports lost, is met at the next frame by a new program and every texture uploaded again: pictures
// read from files are decoded again from them (their pixels are not kept), others (text) keep theirs. With no
// context current nothing is drawn (logged once). Main thread only, except the decoding.
class GlesGraphicsBackend : public GraphicsBackend {
public:
    // What identifies the context current on this thread (null: none). Default: EGL's.
    using ContextQuery = std::function<const void*()>;
    explicit GlesGraphicsBackend(ContextQuery query = {});
    ~GlesGraphicsBackend() override;
    GlesGraphicsBackend(const GlesGraphicsBackend&) = delete;
    GlesGraphicsBackend& operator=(const GlesGraphicsBackend&) = delete;

    bool decodeImage(const std::string& path, ImageData& out) override;
    void prepareImage(ImageData& image) override;
    void* createTexture(const ImageData& image) override;
    void destroyTexture(void* handle) override;
    void drawFrame(const std::vector<DrawCommand>& commands) override;
    bool renderToImage(const std::vector<DrawCommand>& commands, ImageData& out) override;
    bool readViewFrame(ImageData& out) override;
    bool renderText(const std::string& fontPath, int pixelSize, const std::string& text,
                    ImageData& out) override;

    // The host's context went away (a phone's GL view loses it on pause); the one current at the
    // next frame is taken as new even if its handle is the same.
    void contextLost();
    // Quads and draw calls of the last drawFrame; textures uploaded since this backend was made.
    size_t lastDrawCount() const { return lastDrawCount_; }
    size_t lastBatchCount() const { return lastBatchCount_; }
    size_t uploadCount() const { return uploadCount_; }
    // Textures this backend holds.
    size_t textureCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    size_t lastDrawCount_ = 0;
    size_t lastBatchCount_ = 0;
    size_t uploadCount_ = 0;
};

}  // namespace engine
