#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/TouchMapper.h"
#include "engine/core/Renderer.h"

union SDL_Event;

namespace engine {

class GLView;

// SDL2 window (or window-less surface), renderer, input and pictures. Draws the design area
// show-all letterboxed into the window; screenshots render the design area into a target of its
// own size. Textures belong to this backend: release the texture cache before destroying it.
class SdlGraphicsBackend : public GraphicsBackend {
public:
    struct WindowOptions {
        int width = 405;
        int height = 720;
        std::string renderDriver;  // "" = SDL's default; "software", "opengl", ...
        bool vsync = false;
        // Small pictures share atlas pages (GPU renderers only), so that a frame draws in few batches.
        bool atlas = true;
    };
    // What the desktop program adds to a window.
    struct DesktopOptions {
        // The window's own title; "" = the view's name.
        std::string title;
        // Where the window goes; unset = centred. A place on no screen is centred too, and the
        // size is cut to the screen's usable area.
        std::optional<int> x;
        std::optional<int> y;
    };

    // A resizable window, shown by onViewCreated (or the first frame) with the view's title. With
    // no display SDL falls back to its offscreen video driver. Null, logged, when SDL cannot give
    // a window. The renderer is made at first use (the first frame, a read of pixels, a question
    // about it); pictures made before then are uploaded when it comes.
    static std::unique_ptr<SdlGraphicsBackend> createWindowed(const WindowOptions& options,
                                                              const DesktopOptions& desktop);
    static std::unique_ptr<SdlGraphicsBackend> createWindowed(const WindowOptions& options) {
        return createWindowed(options, DesktopOptions{});
    }
    static std::unique_ptr<SdlGraphicsBackend> createWindowed() { return createWindowed(WindowOptions{}); }
    // No window and no video driver: the software renderer on a surface of this "window" size.
    // Byte-identical output everywhere, so golden pixels can be checked.
    static std::unique_ptr<SdlGraphicsBackend> createOffscreen(int width, int height);
    // At the design size.
    static std::unique_ptr<SdlGraphicsBackend> createOffscreen();

    ~SdlGraphicsBackend() override;
    SdlGraphicsBackend(const SdlGraphicsBackend&) = delete;
    SdlGraphicsBackend& operator=(const SdlGraphicsBackend&) = delete;

    bool decodeImage(const std::string& path, ImageData& out) override;
    void prepareImage(ImageData& image) override;
    void* createTexture(const ImageData& image) override;
    void destroyTexture(void* handle) override;
    void onViewCreated(const std::string& title) override;
    void drawFrame(const std::vector<DrawCommand>& commands) override;
    bool renderToImage(const std::vector<DrawCommand>& commands, ImageData& out) override;
    bool readViewFrame(ImageData& out) override;
    bool saveJpeg(const ImageData& image, const std::string& path) override;
    bool renderText(const std::string& fontPath, int pixelSize, const std::string& text,
                    ImageData& out) override;
    bool pollEvents() override;
    void setDisplayStats(bool on) override { displayStats_ = on; }

    // The whole window (or surface) as last drawn by drawFrame, bars and statistics included.
    bool readFrame(ImageData& out);
    // Resizes the window (or the off-screen surface) and the view's frame size with it.
    void setWindowSize(int width, int height);
    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }
    bool isWindowed() const;
    bool isDisplayStats() const { return displayStats_; }
    // Desktop keys handled here: F1 shows the keys over the picture, F3 hides and shows the
    // statistics, F11 switches full screen. Other letter keys (lower case) go to this handler.
    void setKeyHandler(std::function<void(char)> handler) { keyHandler_ = std::move(handler); }
    void setFullscreen(bool on);
    bool isFullscreen() const;
    bool isHelpShown() const { return helpShown_; }
    // A message drawn over the picture until replaced ("" for none); not in captures.
    void setToast(std::string text) { toast_ = std::move(text); }
    const std::string& toast() const { return toast_; }
    // The window's place and size out of full screen, to come back to next time. False off-screen.
    bool windowedGeometry(int& x, int& y, int& width, int& height) const;
    // SDL's name of the renderer in use ("opengl", "software", ...).
    std::string rendererName() const;
    // SDL's video driver ("x11", "wayland", "offscreen", ...); "" before SDL video starts.
    std::string videoDriver() const;
    bool isSoftwareRenderer() const;
    // True once the window's renderer could not be made (logged): nothing is drawn or read.
    bool failed() const;
    // Quads drawn by the last drawFrame.
    size_t lastDrawCount() const { return lastDrawCount_; }
    // How drawFrame sends a command to SDL, for replays outside the backend. On a GPU renderer
    // small pictures share atlas pages and textures hold premultiplied colour, so that one blend
    // function draws blended and additive quads alike and only the texture ends a batch.
    struct ResolvedCommand {
        void* texture = nullptr;  // SDL_Texture
        float uv[8] = {};         // u, v of each corner
        uint8_t color[4] = {};    // the vertex colour
        int blendMode = 0;        // SDL_BlendMode
    };
    // `previous`: the SDL texture of the command before, which a plain colour quad keeps when it
    // can. False for a texture this backend did not make.
    bool resolveCommand(const DrawCommand& command, void* previous, ResolvedCommand& out);
    // Atlas pages in use (none on the software renderer).
    size_t atlasPageCount() const;
    // Geometry calls (batches) the last drawFrame sent to SDL.
    size_t lastBatchCount() const;
    // On a GL renderer a frame's batches go to the driver (glFlush) before the frame ends, once
    // this many quads wait since the last hand-over; the last batch goes with the present.
    static constexpr size_t kHandOverQuads = 32;
    // A native yes/no message box over the window; blocks until answered. False for "no", and
    // when no box can be shown (logged).
    bool askYesNo(const std::string& title, const std::string& message);
    // SDL's renderer and window (null off-screen), for callers that use SDL directly (benchmarks,
    // tests).
    void* sdlRenderer() const;
    void* sdlWindow() const;

private:
    struct Impl;
    explicit SdlGraphicsBackend(std::unique_ptr<Impl> impl);
    void syncViewFrameSize();
    // Clears and draws the frame (and statistics) into the window or the off-screen surface.
    size_t drawWindow(const std::vector<DrawCommand>& commands, bool stats = true);
    void showWindow(const std::string& title);
    void revealWindow();
    // Makes the window's renderer if it is not made yet; false when it cannot be.
    bool ensureRenderer();
    bool ensureRenderer() const;
    void enterBackground();
    void enterForeground();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handlePointer(const SDL_Event& event, GLView& view);
    void handleKey(const SDL_Event& event);
    // Closing the window ends the app (once).
    void quit();
    void noteWindowedGeometry();

    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
    bool displayStats_ = false;
    size_t lastDrawCount_ = 0;
    size_t lastBatchCount_ = 0;
    bool background_ = false;
    bool quit_ = false;
    bool shown_ = false;
    bool showPending_ = false;  // asked to show before the renderer was made
    bool helpShown_ = false;
    std::string toast_;
    bool fullscreen_ = false;
    int restoreFrames_ = 0;  // frames left to put the window back where it was before full screen
    std::string title_;
    struct Point {
        int x, y;
    };
    std::optional<Point> placeAt_;
    std::function<void(char)> keyHandler_;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
    TouchMapper touches_;
    std::vector<DrawCommand> lastCommands_;
};

}  // namespace engine
