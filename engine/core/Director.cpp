/*
 * Runs the frame loop and maps between window and design coordinates. Each mainLoop() call
 * switches to a pending scene, delivers queued work, updates the scheduler, hands draw commands to
 * the backend, then runs the custom and after-draw callbacks and drains the autorelease pool.
 * Scenes are held by reference count: running_ and next_ each own one reference. The backend is
 * borrowed and may be null, in which case frames still run without drawing.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/AssetHooks.h"
#include "engine/core/CustomCommand.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

GLView* GLView::create(const std::string& title) {
    auto* v = new GLView();
    v->title_ = title;
    // Frame and design start equal, so the scale is 1 until one of them is set.
    v->frameSize_ = v->designSize_ = Director::getInstance()->getDesignSize();
    return v;
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy) {
    designSize_ = Size(w, h);
}

float GLView::getScale() const {
    // An empty design area would otherwise divide by zero.
    if (designSize_.width <= 0 || designSize_.height <= 0) return 1.0f;
    return std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
}

// The bars share the leftover space equally: a 1000 x 1136 frame with a 640 x 1136 design has
// scale 1 and origin (180, 0).
Vec2 GLView::getViewportOrigin() const {
    float s = getScale();
    return {(frameSize_.width - designSize_.width * s) / 2.0f,
            (frameSize_.height - designSize_.height * s) / 2.0f};
}

Vec2 GLView::frameToDesign(float px, float py) const {
    float s = getScale();
    Vec2 o = getViewportOrigin();
    // y is flipped because the frame counts down from the top. In the example above, frame pixel
    // (180, 0) becomes design point (0, 1136).
    return {(px - o.x) / s, designSize_.height - (py - o.y) / s};
}

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the scheduler.
    static Director* director = new Director();
    return director;
}

void Director::setOpenGLView(GLView* view) {
    // The director takes ownership; the previous view is destroyed here.
    view_.reset(view);
    if (view_ && backend_) backend_->onViewCreated(view_->getTitle());
}

void Director::setDisplayStats(bool on) {
    displayStats_ = on;
    if (backend_) backend_->setDisplayStats(on);
}

void Director::runWithScene(Scene* scene) {
    if (!scene || running_) return;
    scene->retain();
    running_ = scene;
    running_->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // Retained before the old pending scene is released, so passing the same scene twice cannot
    // free it. With several calls before one frame, the last wins.
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
}

void Director::applyPendingScene() {
    if (!next_) return;
    Scene* old = running_;
    running_ = next_;
    next_ = nullptr;
    // The old scene leaves completely before the new one enters, and it stays retained through its
    // own callbacks. getRunningScene() already returns the new scene while they run.
    if (old) {
        old->onExit();
        old->cleanup();
    }
    // Later phases of a touch that began on the old scene go nowhere.
    dispatcher_.forgetActiveTouches();
    if (old) old->release();
    running_->onEnter();
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getDesignResolutionSize() : designSize_;
}

Vec2 Director::getVisibleOrigin() const {
    return Vec2(0, 0);
}

void Director::mainLoop(float dt) {
    if (ended_ || !animating_) return;
    lastDt_ = dt;
    // First: what the queue delivers (host callbacks, completions) must reach the scene that is
    // drawn this frame, not one that is about to go.
    applyPendingScene();
    scheduler_.runMainThreadQueue();
    if (AssetHooks* assets = assetHooks()) assets->frameStarted();
    scheduler_.update(dt);
    // Something in this frame ended the run: skip drawing, but still free the autoreleased objects
    // and count the frame.
    if (ended_) {
        AutoreleasePool::getInstance().drain();
        ++frames_;
        return;
    }
    if (backend_ && backend_->drawsCommands()) {
        collectDrawCommands(running_, lastCommands_);
        lastCommandsPending_ = false;
        backend_->drawFrame(lastCommands_);
    } else {
        // Building the commands is put off until getLastCommands() asks, which spares the work in
        // frames nobody inspects.
        lastCommandsPending_ = true;
        if (backend_) backend_->drawFrame({});
    }
    std::vector<CustomCommand*>& custom = customRunning_;
    custom.clear();
    // Swapped out before running, so a callback that queues a command adds it to the next frame
    // and does not disturb this loop. The after-draw list below works the same way.
    custom.swap(customCommands_);
    std::stable_sort(custom.begin(), custom.end(), [](const CustomCommand* a, const CustomCommand* b) {
        return a->getGlobalZOrder() < b->getGlobalZOrder();
    });
    for (CustomCommand* c : custom)
        if (c->func) c->func();
    custom.clear();
    std::vector<std::function<void()>>& after = afterRunning_;
    after.clear();
    after.swap(afterDraw_);
    for (auto& fn : after) fn();
    after.clear();
    AutoreleasePool::getInstance().drain();
    ++frames_;
}

const std::vector<DrawCommand>& Director::getLastCommands() const {
    if (lastCommandsPending_) {
        // Collected from the scene as it stands now, so changes made since the frame was drawn
        // show up in the result.
        collectDrawCommands(running_, lastCommands_);
        lastCommandsPending_ = false;
    }
    return lastCommands_;
}

void Director::addCommand(CustomCommand* command) {
    if (!command) return;
    if (std::find(customCommands_.begin(), customCommands_.end(), command) == customCommands_.end())
        customCommands_.push_back(command);
}

bool Director::readPixels(int x, int y, int w, int h, uint8_t* out) {
    ImageData frame;
    if (!out || w < 0 || h < 0 || !backend_ || !backend_->readViewFrame(frame)) return false;
    // For a frame 100 high, y = 0 and row = 0 read backend row 99, the bottom one.
    for (int row = 0; row < h; ++row) {
        // GL rows count from the bottom; the backend's from the top.
        int fy = frame.height - 1 - (y + row);
        if (fy < 0 || fy >= frame.height) continue;
        for (int col = 0; col < w; ++col) {
            int fx = x + col;
            if (fx < 0 || fx >= frame.width) continue;
            // Widened to size_t before multiplying, so the byte offset does not overflow int.
            const uint8_t* src = frame.rgba.data() + (static_cast<size_t>(fy) * frame.width + fx) * 4;
            uint8_t* dst = out + (static_cast<size_t>(row) * w + col) * 4;
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = src[3];
        }
    }
    return true;
}

bool Director::renderToImage(ImageData& out) {
    std::vector<DrawCommand> cmds;
    // Uses its own list, so lastCommands_ and its pending flag stay as the last frame left them.
    collectDrawCommands(running_, cmds);
    return backend_ && backend_->renderToImage(cmds, out);
}

// The order matters: the scene goes first, while listeners and scheduler still exist for its exit
// callbacks, and the pool is drained before the asset caches are emptied, so that autoreleased
// nodes drop their textures first. The view, the backend and the frame count are kept.
void Director::purge() {
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        running_->onExit();
        running_->cleanup();
        Scene* s = running_;
        running_ = nullptr;
        s->release();
    }
    dispatcher_.removeAllEventListeners();
    scheduler_.runMainThreadQueue();
    // Nodes kept outside the scene may still be scheduled; the last commands point at freed nodes.
    scheduler_.unscheduleAll();
    afterDraw_.clear();
    customCommands_.clear();
    lastCommands_.clear();
    lastCommandsPending_ = false;
    AutoreleasePool::getInstance().drain();
    if (AssetHooks* assets = assetHooks()) assets->purge();
    // Clears the stop flags so that a new scene can be run afterwards.
    ended_ = false;
    animating_ = true;
}

}  // namespace engine
