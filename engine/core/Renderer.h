#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Node;
class Scene;

// A picture the backend holds, by its handle; made and cached by the asset module, drawn by the
// core's renderer.
class Texture2D : public Ref {
public:
    Texture2D(const std::string& path, int width, int height, void* handle)
        : path_(path), width_(width), height_(height), handle_(handle) {}
    ~Texture2D() override;
    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    void* getHandle() const { return handle_; }

private:
    std::string path_;
    int width_;
    int height_;
    void* handle_;
};

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4, rows from the top; empty when only the size was read
    // The pixels are already as the backend's textures hold them (see prepareImage), no longer
    // straight RGBA.
    bool prepared = false;
    // The file it was decoded from ("" when made in memory): a backend whose textures can be
    // lost (a phone's GL context) reads them again from there.
    std::string source;
};

// One quad in design points. Corners: bottom left, bottom right, top right, top left;
// uv in texture coordinates 0 … 1 from the texture's top left.
struct DrawCommand {
    const Node* node = nullptr;
    void* texture = nullptr;  // null: a plain colour quad
    Vec2 pos[4];
    Vec2 uv[4];
    Color4B color;  // tint with the final opacity in a
    bool additive = false;
};

// What a platform provides to draw. The null backend draws nothing but reads real picture sizes.
class GraphicsBackend {
public:
    virtual ~GraphicsBackend() = default;
    // May run on a worker thread: decode a picture file (the null backend may read only its size).
    virtual bool decodeImage(const std::string& path, ImageData& out) = 0;
    // May run on a worker thread: turn decoded pixels into what createTexture uploads as they are,
    // so that the main thread only copies them (sets image.prepared when it changed them).
    virtual void prepareImage(ImageData& /*image*/) {}
    // Main thread: a texture from decoded data; returns the backend's handle (may be null).
    virtual void* createTexture(const ImageData& image) = 0;
    virtual void destroyTexture(void* handle) = 0;
    // The render view was created (the window opens here on a desktop).
    virtual void onViewCreated(const std::string& /*title*/) {}
    // False when drawFrame would ignore the commands: the director then builds none.
    virtual bool drawsCommands() const { return true; }
    // Draw one frame of commands in order and present it.
    virtual void drawFrame(const std::vector<DrawCommand>& commands) = 0;
    // Render the last frame's commands into a picture of the design size. False if this
    // backend cannot render.
    virtual bool renderToImage(const std::vector<DrawCommand>& commands, ImageData& out) = 0;
    // The whole view as the last frame drew it (rows from the top, letterbox bands included, no
    // statistics display), in the view's pixels. False if this backend keeps no frame.
    virtual bool readViewFrame(ImageData& /*out*/) { return false; }
    // Saves RGBA pixels (rows from the top) as a JPEG file; false if this backend cannot encode.
    virtual bool saveJpeg(const ImageData& /*image*/, const std::string& /*path*/) { return false; }
    // One line (or lines split at '\n') of UTF-8 text in a TrueType font at a pixel size: white
    // glyphs on transparent, rows from the top. A backend that draws nothing may give the size
    // only (empty rgba). False when the font cannot be opened.
    virtual bool renderText(const std::string& /*fontPath*/, int /*pixelSize*/, const std::string& /*text*/,
                            ImageData& /*out*/) {
        return false;
    }
    // Pump platform events; false when the user closed the window.
    virtual bool pollEvents() { return true; }
    virtual void setDisplayStats(bool /*on*/) {}
};

// Visits the scene: every visible drawable node in global z-order, ties in scene-graph order.
void collectDrawCommands(Scene* scene, std::vector<DrawCommand>& out);
// The same visit order, nodes only (touch dispatch uses it reversed).
void collectVisitOrder(Node* root, std::vector<Node*>& out, bool drawableOnly);

}  // namespace engine
