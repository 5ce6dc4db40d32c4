#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Types.h"

namespace engine {

class CustomCommand;
class Scene;

enum class ResolutionPolicy { SHOW_ALL };

// The render view: its title, the frame (window) size and the design resolution.
class GLView {
public:
    static GLView* create(const std::string& title);
    const std::string& getTitle() const { return title_; }
    void setFrameSize(float w, float h) { frameSize_ = Size(w, h); }
    const Size& getFrameSize() const { return frameSize_; }
    // Screen pixels per density-independent unit, as the host reports (1 unless told).
    void setDensity(float density) { density_ = density > 0.0f ? density : 1.0f; }
    float getDensity() const { return density_; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    // Show-all: the design area scaled to fit the frame, centred (letterboxed).
    float getScale() const;
    Vec2 getViewportOrigin() const;
    // Frame pixels (origin top left) to design points (origin bottom left).
    Vec2 frameToDesign(float px, float py) const;

private:
    std::string title_;
    Size frameSize_;
    float density_ = 1.0f;
    Size designSize_;
};

class Director {
public:
    static Director* getInstance();

    // The design resolution a new view starts with and scenes fill without a view; the
    // application gives its own before it makes either.
    void setDesignSize(const Size& size) { designSize_ = size; }
    const Size& getDesignSize() const { return designSize_; }
    GLView* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(GLView* view);
    void setDisplayStats(bool on);
    bool isDisplayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame, before its main-thread queue.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Scheduler* getScheduler() { return &scheduler_; }
    EventDispatcher* getEventDispatcher() { return &dispatcher_; }

    void setBackend(GraphicsBackend* backend) { backend_ = backend; }
    GraphicsBackend* getBackend() const { return backend_; }

    // One frame: scene switch, main-thread queue, scheduler, draw, after-draw commands, pool.
    void mainLoop(float dt);
    uint64_t getFrameCount() const { return frames_; }
    float getDeltaTime() const { return lastDt_; }
    // A command run after the next frame has been drawn (frame capture).
    void addAfterDrawCommand(std::function<void()> fn) { afterDraw_.push_back(std::move(fn)); }
    // Queues a command for the frame being drawn (or the next one, between frames); queued twice
    // before that frame, it runs once.
    void addCommand(CustomCommand* command);
    // The view's frame buffer as a GL read gives it: pixel (x, y) from the bottom left of the
    // whole view (letterbox bands included), rows bottom to top, w × h × 4 bytes of RGBA into out.
    // Pixels outside the view are left as they are. False when the backend cannot read its frame.
    bool readPixels(int x, int y, int w, int h, uint8_t* out);
    // The last frame's commands; built on demand when the backend draws none.
    const std::vector<DrawCommand>& getLastCommands() const;
    // Render the current scene into a design-size picture (screenshots, capture).
    bool renderToImage(ImageData& out);

    // Tear everything down: the scene, listeners, scheduled work and the pool (end of process).
    void purge();

private:
    Size designSize_{640, 1136};  // a portrait phone's, until the application gives its own
    Director() = default;
    void applyPendingScene();

    std::unique_ptr<GLView> view_;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ended_ = false;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    GraphicsBackend* backend_ = nullptr;
    uint64_t frames_ = 0;
    float lastDt_ = 0.0f;
    std::vector<std::function<void()>> afterDraw_;
    std::vector<CustomCommand*> customCommands_;
    mutable std::vector<DrawCommand> lastCommands_;
    mutable bool lastCommandsPending_ = false;  // a frame ran whose commands were not built
    // Reused each frame so a steady frame allocates nothing.
    std::vector<CustomCommand*> customRunning_;
    std::vector<std::function<void()>> afterRunning_;
};

}  // namespace engine
