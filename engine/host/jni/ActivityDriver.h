#pragma once

#include <jni.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class GraphicsBackend;
class GlesGraphicsBackend;
class AudioBackend;
class JniHost;

// Runs the game as a phone's activity does: the thread that starts it is the game's main thread
// (a phone's render thread) and runs every frame. Touches, the back key, pause and resume may
// come from any thread: on the main thread they act at once, from another they wait for the
// start of the next frame, so they never touch the game while a frame runs.
class ActivityDriver {
public:
    static ActivityDriver* getInstance();

    // The JVM the library was loaded into; its host bridge serves the game's host calls.
    void setJavaVM(JavaVM* vm);
    JniHost* host() const { return host_.get(); }

    // Draws with OpenGL ES 2 into the context current on this thread at each frame (none: nothing
    // is drawn); no sound device. Frame size in pixels; false when already started.
    bool start(JNIEnv* env, jclass anchor, const std::string& assets, const std::string& writable,
               int widthPx, int heightPx);
    // One frame at the engine's frame interval; false once the app has ended.
    bool frame();
    // The host's GL view made a context current (again) or changed size, as a phone's
    // onSurfaceCreated and onSurfaceChanged say: the renderer takes it as new at the next frame.
    void surface(int widthPx, int heightPx, float density);
    // phase 0 began, 1 moved, 2 ended, 3 cancelled; frame pixels, origin top left.
    void touch(int phase, int id, float x, float y);
    void back();
    void pause();
    void resume();
    // The activity goes away: the background hook unless the app ended itself, then teardown.
    // Host posts that arrive once the teardown has begun are dropped.
    void stop();
    // For hooks of the host's own that touch the game: at once on the main thread (or before the
    // game starts, on the thread that will start it), else at the start of the next frame.
    void runOnMainThread(std::function<void()> fn);
    // True on the main thread, or before the game starts.
    bool onMainThread();

private:
    ActivityDriver() = default;
    void post(std::function<void()> fn);
    void drain();

    std::unique_ptr<JniHost> host_;
    std::unique_ptr<GraphicsBackend> graphics_;
    GlesGraphicsBackend* gles_ = nullptr;
    float density_ = 1.0f;  // the host's last word, also for a view made after it
    std::unique_ptr<AudioBackend> audio_;
    bool started_ = false;
    std::thread::id mainThread_;
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine

// The game's start hook: creates its application object (the game defines it).
extern "C" void pelko_android_app_init(JNIEnv* env, jobject thiz);
