// What a screen capture adds to a frame: the frame drawn again without the statistics, read
// back, flipped and saved as PNG, against the same frame without a capture. Software renderer
// off-screen (640 × 1136) and the OpenGL renderer of SDL's offscreen video driver.
#include <benchmark/benchmark.h>
#include <stdlib.h>  // setenv

#include <memory>
#include <optional>

#include "engine/backend/sdl/SdlGraphicsBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/shell/HeadlessShell.h"
#include "lumo/util/Util.h"

namespace {

// Owns the backend, the shell that draws with it and a two-colour scene, built in the constructor
// and torn down in the destructor. Each benchmark makes one from makeBackend, tests ok() and then
// steps the director. The director is a singleton, so two of these must not be alive at once.
class Engine {
public:
    // A null backend does not stop the set-up; callers learn of it from ok() before they run a
    // frame.
    explicit Engine(std::unique_ptr<engine::SdlGraphicsBackend> backend) : backend_(std::move(backend)) {
        engine::ShellOptions o;
        o.tempPrefix = "pelko-capture-bench";
        o.graphics = backend_.get();
        shell_.emplace(std::move(o));
        auto* d = engine::Director::getInstance();
        auto* view = engine::GLView::create("bench");
        view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
        d->setOpenGLView(view);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B{0, 0, 255, 255}, 640, 1136));
        // Sits at y 568 and is 568 high, so it reaches 1136 and hides half of the blue layer.
        auto* top = engine::LayerColor::create(engine::Color4B{255, 0, 0, 255}, 640, 568);
        top->setPosition(0, 568);
        scene->addChild(top);
        d->runWithScene(scene);
    }
    // The scene goes first, while view and shell still exist. The shell holds a raw pointer to the
    // backend, so the backend goes last.
    ~Engine() {
        auto* d = engine::Director::getInstance();
        d->purge();
        d->setOpenGLView(nullptr);
        shell_.reset();
        backend_.reset();
    }
    bool ok() const { return backend_ != nullptr && shell_->ok(); }

private:
    std::unique_ptr<engine::SdlGraphicsBackend> backend_;
    std::optional<engine::HeadlessShell> shell_;
};

// Kind 0 draws off-screen in software; other values open a window, after the video driver variable
// is overwritten. A null result is passed on to Engine.
std::unique_ptr<engine::SdlGraphicsBackend> makeBackend(int kind) {
    if (kind == 0) return engine::SdlGraphicsBackend::createOffscreen(640, 1136);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::SdlGraphicsBackend::WindowOptions o;
    o.width = 640;
    o.height = 1136;
    return engine::SdlGraphicsBackend::createWindowed(o);
}

void BM_Frame(benchmark::State& state) {
    Engine engine(makeBackend(static_cast<int>(state.range(0))));
    if (!engine.ok()) {
        state.SkipWithError("no backend");
        return;
    }
    // The engine is built before this loop, so its set-up is not timed.
    for (auto _ : state) engine::Director::getInstance()->mainLoop(1.0f / 60);
}

void BM_FrameWithCapture(benchmark::State& state) {
    Engine engine(makeBackend(static_cast<int>(state.range(0))));
    if (!engine.ok()) {
        state.SkipWithError("no backend");
        return;
    }
    bool ok = true;
    for (auto _ : state) {
        // One failure sticks: after a false, later successes leave `ok` false.
        lumo::Util::captureScreen([&](bool s, const std::string&) { ok = ok && s; }, "bench.png");
        engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
    if (!ok) state.SkipWithError("a capture failed");
}

// 0: software off-screen; 1: OpenGL through the offscreen video driver.
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithCapture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
