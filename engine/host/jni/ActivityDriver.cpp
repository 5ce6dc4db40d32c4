#include "engine/host/jni/ActivityDriver.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/gles/GlesGraphicsBackend.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/ProgramName.h"
#include "engine/host/jni/JniHost.h"
#include "engine/store/SettingsStore.h"

namespace engine {

ActivityDriver* ActivityDriver::getInstance() {
    // Never deleted, so it stays valid while static objects are destroyed at exit.
    static auto* driver = new ActivityDriver();
    return driver;
}

void ActivityDriver::setJavaVM(JavaVM* vm) {
    host_ = std::make_unique<JniHost>(vm);
    // HostBridge keeps only the raw pointer; host_ owns the object.
    HostBridge::set(host_.get());
}

bool ActivityDriver::start(JNIEnv* env, jclass anchor, const std::string& assets, const std::string& writable,
                           int widthPx, int heightPx) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (started_) {
            log("driver", "already started");
            return false;
        }
        started_ = true;
        mainThread_ = std::this_thread::get_id();
    }
    if (host_) host_->useClassLoaderOf(env, anchor);
    Director::getInstance()->getScheduler()->openMainThreadQueue();

    installAssetHooks();
    auto graphics = std::make_unique<GlesGraphicsBackend>();
    gles_ = graphics.get();
    graphics_ = std::move(graphics);
    audio_ = std::make_unique<NullAudioBackend>();
    Director* director = Director::getInstance();
    director->setBackend(graphics_.get());
    AudioEngine::getInstance()->setBackend(audio_.get());
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(assets);
    if (!writable.empty()) files->setWritablePath(writable);
    // The shell's view exists before the game starts, sized to the screen.
    GLView* view = GLView::create(programName());
    view->setFrameSize(static_cast<float>(widthPx), static_cast<float>(heightPx));
    view->setDensity(density_);
    director->setOpenGLView(view);

    pelko_android_app_init(env, anchor);
    Application* app = Application::getInstance();
    return app != nullptr && app->applicationDidFinishLaunching();
}

void ActivityDriver::surface(int widthPx, int heightPx, float density) {
    runOnMainThread([this, widthPx, heightPx, density] {
        density_ = density;
        if (gles_ != nullptr) gles_->contextLost();
        if (GLView* view = Director::getInstance()->getOpenGLView()) {
            view->setFrameSize(static_cast<float>(widthPx), static_cast<float>(heightPx));
            view->setDensity(density);
        }
    });
}

void ActivityDriver::post(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Before start() there is no main thread to compare with, so everything waits in the
        // queue.
        if (!started_ || std::this_thread::get_id() != mainThread_) {
            pending_.push_back(std::move(fn));
            return;
        }
    }
    // Called outside the lock, because fn may post again and the mutex isn't recursive. It can
    // overtake work already queued by other threads.
    fn();
}

void ActivityDriver::runOnMainThread(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (started_ && std::this_thread::get_id() != mainThread_) {
            pending_.push_back(std::move(fn));
            return;
        }
    }
    fn();
}

bool ActivityDriver::onMainThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !started_ || std::this_thread::get_id() == mainThread_;
}

void ActivityDriver::drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Work queued while this batch runs waits for the next drain.
        work.swap(pending_);
    }
    for (auto& fn : work) fn();
}

bool ActivityDriver::frame() {
    Director* director = Director::getInstance();
    drain();
    // Checked after the drain, since queued work may end the director, and again after the loop,
    // so the caller learns of an end in the same frame.
    if (director->isEnded()) return false;
    // Passes the nominal frame interval, not measured time.
    director->mainLoop(static_cast<float>(director->getAnimationInterval()));
    return !director->isEnded();
}

void ActivityDriver::touch(int phase, int id, float x, float y) {
    // Captured by value, since the lambda may run after this call returns. The view is looked up
    // when it runs, and a touch with no view by then is dropped.
    post([phase, id, x, y] {
        Director* director = Director::getInstance();
        GLView* view = director->getOpenGLView();
        if (view == nullptr) return;
        Vec2 p = view->frameToDesign(x, y);
        EventDispatcher* events = director->getEventDispatcher();
        switch (phase) {
            case 0:
                events->touchBegan(id, p);
                break;
            case 1:
                events->touchMoved(id, p);
                break;
            case 2:
                events->touchEnded(id, p);
                break;
            case 3:
                events->touchCancelled(id, p);
                break;
            default:
                log("driver", "unknown touch phase %d ignored", phase);
                break;
        }
    });
}

void ActivityDriver::back() {
    post([] { Director::getInstance()->getEventDispatcher()->keyReleased(KeyCode::KEY_BACK); });
}

void ActivityDriver::pause() {
    post([] {
        if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    });
}

void ActivityDriver::resume() {
    post([] {
        if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    });
}

void ActivityDriver::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!started_) return;
    }
    drain();
    Director* director = Director::getInstance();
    Scheduler* scheduler = director->getScheduler();
    Application* app = Application::getInstance();
    if (app != nullptr && !director->isEnded()) app->applicationDidEnterBackground();
    // What the host posted so far meets the whole app; what it posts from here on is dropped, so
    // no closure outlives the objects the teardown frees.
    scheduler->runMainThreadQueue();
    scheduler->closeMainThreadQueue();
    scheduler->runMainThreadQueue();
    delete app;
    director->purge();
    SettingsStore::destroyInstance();
    AudioEngine::getInstance()->setBackend(nullptr);
    director->setBackend(nullptr);
    director->setOpenGLView(nullptr);
    gles_ = nullptr;
    graphics_.reset();
    audio_.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = false;
}

}  // namespace engine
