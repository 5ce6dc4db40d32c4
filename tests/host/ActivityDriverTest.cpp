/*
 * Runs the engine's one ActivityDriver without a JVM, from the test's own thread and from threads
 * it spawns. SetUp starts the driver, which calls the hook at the end of the file to make the game
 * object, then adds listeners that record what the dispatcher delivers. The thread that called
 * start counts as the main one: its calls act at once, while calls from other threads wait for the
 * next frame().
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/host/jni/ActivityDriver.h"

namespace {

// Stands in for the game: counts the hooks, and stops and restarts the frame loop as the game does.
// The counts outlive the object, which the driver deletes when it stops.
class CountingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        ++background;
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foreground;
        engine::Director::getInstance()->startAnimation();
    }
    static inline int background = 0;
    static inline int foreground = 0;
};

// Set by the start hook and cleared in TearDown, so a non-null value in SetUp proves that this
// start ran the hook.
CountingApp* app = nullptr;

struct Received {
    std::thread::id thread;
    int id;
    engine::Vec2 point;
};

class ActivityDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogQuiet(true);
        ASSERT_TRUE(temp_.ok());
        dir_ = temp_.path();
        // The counts are static and TearDown's stop may raise one, so they are zeroed before each
        // start.
        CountingApp::background = CountingApp::foreground = 0;
        ASSERT_TRUE(driver_->start(nullptr, nullptr, dir_, dir_, 640, 1136));
        ASSERT_NE(app, nullptr);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            std::lock_guard<std::mutex> lock(mutex_);
            began_.push_back({std::this_thread::get_id(), t->getId(), t->getLocation()});
            return true;
        };
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode k, engine::Event*) {
            backs_ += k == engine::KeyCode::KEY_BACK;
        };
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->addEventListenerWithFixedPriority(touches, 1);
        events->addEventListenerWithFixedPriority(keys, 1);
    }
    void TearDown() override {
        // The last test has already stopped the driver when this runs, so stop has to bear a
        // second call.
        driver_->stop();
        app = nullptr;
    }
    // Returns a copy made under the lock, so a test can walk it without holding the mutex.
    std::vector<Received> began() {
        std::lock_guard<std::mutex> lock(mutex_);
        return began_;
    }

    engine::ActivityDriver* driver_ = engine::ActivityDriver::getInstance();
    engine::TempFolder temp_{"pelko-driver"};
    std::string dir_;
    std::mutex mutex_;
    std::vector<Received> began_;
    int backs_ = 0;
};

// Callers are threads of the test itself: the thread-sanitizer build runs this.
TEST_F(ActivityDriverTest, InputFromOtherThreadsReachesTheGameAtTheNextFrameOnItsThread) {
    auto send = [this](int id) {
        for (int i = 0; i < 50; ++i) {
            driver_->touch(0, id, 10.0f * i, 136.0f);
            driver_->touch(2, id, 10.0f * i, 136.0f);
        }
        driver_->back();
    };
    std::thread a(send, 1), b(send, 2);
    a.join();
    b.join();
    // Both senders have ended, yet nothing has been delivered: input waits for frame(), not for
    // its thread.
    EXPECT_TRUE(began().empty());
    EXPECT_EQ(backs_, 0);

    ASSERT_TRUE(driver_->frame());
    const auto got = began();
    // Only the calls with action 0 are recorded as begun: 2 threads times 50 make 100.
    ASSERT_EQ(got.size(), 100u);
    EXPECT_EQ(backs_, 2);
    // Indexed by touch id, 1 or 2, so slot 0 stays unused; each x is 10 past that id's last, from
    // 0 to 490.
    float next[3] = {0, 0, 0};
    for (const Received& r : got) {
        EXPECT_EQ(r.thread, std::this_thread::get_id());
        // Each thread's touches in its own order; pixels from the top become design points from the bottom.
        EXPECT_EQ(r.point.x, next[r.id]);
        // The view is 1136 high, so 136 from the top is 1136 - 136 = 1000 from the bottom.
        EXPECT_EQ(r.point.y, 1000.0f);
        next[r.id] += 10.0f;
    }
}

TEST_F(ActivityDriverTest, OnTheMainThreadInputActsAtOnceAndPauseFromElsewhereWaits) {
    driver_->touch(0, 0, 320, 568);
    EXPECT_EQ(began().size(), 1u);

    std::thread ui([this] { driver_->pause(); });
    ui.join();
    EXPECT_EQ(CountingApp::background, 0);
    // The frame that carries out the pause still returns true, though the hook has stopped the
    // animation.
    EXPECT_TRUE(driver_->frame());
    EXPECT_EQ(CountingApp::background, 1);
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());

    driver_->resume();
    EXPECT_EQ(CountingApp::foreground, 1);
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_FALSE(driver_->start(nullptr, nullptr, dir_, dir_, 640, 1136)) << "one start per activity";
}

// The GL view's new size and density: from the render thread at once, from another at the next
// frame.
TEST_F(ActivityDriverTest, TheViewsSizeAndDensityFollowTheHostsSurface) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    std::thread other([this] { driver_->surface(320, 568, 2.0f); });
    other.join();
    // Still the width given to start, as the other thread's call is only waiting.
    EXPECT_EQ(view->getFrameSize().width, 640.0f);
    EXPECT_TRUE(driver_->frame());
    EXPECT_EQ(view->getFrameSize().width, 320.0f);
    EXPECT_EQ(view->getFrameSize().height, 568.0f);
    EXPECT_EQ(view->getDensity(), 2.0f);
    driver_->surface(640, 1136, 3.0f);
    EXPECT_EQ(view->getFrameSize().width, 640.0f);
    EXPECT_EQ(view->getDensity(), 3.0f);
}

TEST_F(ActivityDriverTest, StoppingLeavesThroughTheBackgroundHookUnlessTheGameEnded) {
    driver_->stop();
    EXPECT_EQ(CountingApp::background, 1);
    EXPECT_EQ(engine::Application::getInstance(), nullptr) << "the application object is deleted";

    // The first stop counted one background, so the count is cleared for the second run to show
    // its own.
    CountingApp::background = 0;
    ASSERT_TRUE(driver_->start(nullptr, nullptr, dir_, dir_, 640, 1136));
    engine::Director::getInstance()->end();
    // After end() the frame reports false, and the stop that follows skips the background hook,
    // leaving the count at 0.
    EXPECT_FALSE(driver_->frame());
    driver_->stop();
    EXPECT_EQ(CountingApp::background, 0);
}

}  // namespace

// The game's start hook, as the game library defines it.
extern "C" void pelko_android_app_init(JNIEnv*, jobject) {
    app = new CountingApp();
}
