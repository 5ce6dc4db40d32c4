#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Missing.h"
#include "engine/core/Scene.h"
#include "engine/host/HostBridge.h"
#include "engine/shell/HeadlessShell.h"

namespace engine_test {

constexpr float kDt = 1.0f / 60.0f;

// The director on the null backend with nothing loaded (through the headless shell, with a
// writable folder of its own), and the log captured: the part every engine fixture starts from.
class EngineFixture : public ::testing::Test {
protected:
    // Files are found under `root` alone.
    void StartEngine(const std::string& root) {
        engine::Director::getInstance()->purge();
        graphics_.setCountCommands(true);
        engine::ShellOptions o;
        o.tempPrefix = "pelko-engine";
        o.graphics = &graphics_;
        o.loadDelayFrames = 0;
        shell_.emplace(std::move(o));
        ASSERT_TRUE(shell_->ok());
        engine::FileUtils::getInstance()->setResourceRoot(root);
        engine::FileUtils::getInstance()->setSearchPaths({});
    }
    void CaptureLog() {
        engine::clearMissingAssets();
        engine::setLogQuiet(true);
        engine::setLogSink([this](const std::string& tag, const std::string& line) {
            logLines_.push_back(tag + ": " + line);
        });
    }
    void StopEngine() { shell_.reset(); }
    static void ReleaseLog() {
        engine::setLogSink({});
        engine::clearMissingAssets();
    }

    size_t logCount(const std::string& needle) const {
        size_t n = 0;
        for (const auto& l : logLines_)
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }

    engine::NullGraphicsBackend graphics_;
    std::vector<std::string> logLines_;

private:
    std::optional<engine::HeadlessShell> shell_;
};

// The engine's singletons as a fresh process has them, with the null backend installed and the
// log captured; torn down again after the test so no test leans on another's leftovers.
class EngineTest : public EngineFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartEngine(""));
        engine::HostBridge::set(nullptr);
        engine::Clock::setSource({});
        CaptureLog();
    }
    void TearDown() override {
        StopEngine();
        ReleaseLog();
    }

    engine::Scene* runScene() {
        engine::Scene* s = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(s);
        return s;
    }
    void frame(float dt = kDt) { engine::Director::getInstance()->mainLoop(dt); }
    engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
    engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
};

// A node that reports its destruction, to see who frees what and when.
class Tracked : public engine::Node {
public:
    static Tracked* create(bool* destroyed) {
        auto* t = engine::createNode<Tracked>();
        t->destroyed_ = destroyed;
        return t;
    }
    ~Tracked() override {
        if (destroyed_) *destroyed_ = true;
    }
    // Runs on update(dt) when scheduled with scheduleUpdate().
    std::function<void(float)> onUpdate;
    void update(float dt) override {
        // A copy: the handler may free this node, and the handler with it.
        if (auto fn = onUpdate) fn(dt);
    }
    std::function<void()> onExitHook;
    void onExit() override {
        engine::Node::onExit();
        if (auto fn = onExitHook) fn();
    }

private:
    bool* destroyed_ = nullptr;
};

// A drawable node of the given size: colour layers are the engine's plain drawables.
inline engine::LayerColor* box(float w, float h, const std::string& name = "") {
    engine::LayerColor* l = engine::LayerColor::create(engine::Color4B{255, 255, 255, 255}, w, h);
    l->setName(name);
    return l;
}

// The names of the last frame's draw commands, in order.
inline std::vector<std::string> drawnNames() {
    std::vector<std::string> out;
    for (const auto& c : engine::Director::getInstance()->getLastCommands()) out.push_back(c.node->getName());
    return out;
}

}  // namespace engine_test
