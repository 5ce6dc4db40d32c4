#pragma once

#include "engine/core/Renderer.h"

namespace engine {

// Headless: no window, nothing drawn, but real picture sizes read from the files' headers, so
// content sizes and hit rectangles are the real ones.
class NullGraphicsBackend : public GraphicsBackend {
public:
    bool decodeImage(const std::string& path, ImageData& out) override;
    void* createTexture(const ImageData&) override { return nullptr; }
    void destroyTexture(void*) override {}
    // Nothing is drawn, so no commands are built unless a test asks to count them.
    bool drawsCommands() const override { return countCommands_; }
    void setCountCommands(bool on) { countCommands_ = on; }
    void drawFrame(const std::vector<DrawCommand>& commands) override { lastDrawCount_ = commands.size(); }
    bool renderToImage(const std::vector<DrawCommand>&, ImageData&) override { return false; }
    bool renderText(const std::string& fontPath, int pixelSize, const std::string& text,
                    ImageData& out) override;
    size_t lastDrawCount() const { return lastDrawCount_; }

private:
    size_t lastDrawCount_ = 0;
    bool countCommands_ = false;
};

// Reads the pixel size of a PNG or JPEG from its header. False for anything else.
bool readImageSize(const std::string& path, int& width, int& height);

}  // namespace engine
