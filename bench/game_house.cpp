// One frame of the main scene with a full house, on the null backend: the main layer's update
// in its fixed order (background, diary check, sparkles, the mother with 100 confetti pieces and
// 256 hit flashes, the NEET manager with 50 NEETs idling and fleeing, the menu bar, the HUD and
// 256 souls). Target: logic at most 100 µs. A second measure runs the whole engine frame
// (update, null drawing, pool drain) for context.
//
// No frame writes the store: arrivals are closed, nobody is defeated, and the house is built
// again, untimed, every few frames, before any actor ends (a flash lasts 0.48 s, the shortest
// run-away limit is 1 s). The store is compared before and after the measured frames. Neither
// measure may allocate: a replaced operator new counts the heap allocations of the measured frames.
//
// The placeholder pack is the one the assets target builds beside this program
// (<build>/assets), or PELKO_ASSETS.
#include <benchmark/benchmark.h>
#include <unistd.h>  // readlink

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/CEffect.h"
#include "actors/CMother.h"
#include "app/CGameMain.h"
#include "bench/AllocCounter.h"
#include "bench/HouseBench.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"
#include "tests/support/PlaceholderPack.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
constexpr int64_t kNow = 1800000000;
// Built again after this many measured frames: well inside a hit flash's 28 frames.
constexpr int kFramesPerHouse = 12;

class House {
public:
    House() : shell_(Options()) {
        if (!shell_.ok()) std::abort();
        if (!placeholder_pack::Load(house_bench::PackFolder().string())) {
            std::fprintf(stderr, "the placeholder pack is missing in %s: build the assets target\n",
                         house_bench::PackFolder().c_str());
            std::abort();
        }
        house_bench::WriteSave(kNow);
        engine::Director::getInstance()->runWithScene(CGameMain::scene());
        // The first frame enters the scene.
        engine::Director::getInstance()->mainLoop(kDt);
        layer_ = gameMainPtr;
        if (layer_ == nullptr) std::abort();
    }
    ~House() { Clear(); }

    static engine::ShellOptions Options() {
        engine::ShellOptions o;
        o.tempPrefix = "pelko-house-bench";
        o.quietLog = true;
        o.clock = [] { return engine::WallTime{kNow, 0}; };
        o.seed = 7;
        return o;
    }

    void Clear() { house_bench::ClearHouse(layer_); }

    // Every registry full: 50 NEETs, 256 souls far from the money counter, 256 hit flashes, 256
    // sparkles and 100 confetti pieces.
    void Build() { before_ = house_bench::BuildHouse(layer_, kDt); }

    void Frame() { layer_->update(kDt); }

    // Nothing ended and nothing was written inside the measured frames.
    bool Steady() const { return house_bench::HouseSteady(layer_, before_); }

private:
    engine::HeadlessShell shell_;
    CGameMain* layer_ = nullptr;
    std::vector<engine::SettingsStore::Entry> before_;
};

template <typename Step>
void Measure(benchmark::State& state, House& house, Step step) {
    MeasureHouseFrames(
        state, house, kFramesPerHouse, [](House& h) { return h.Steady(); },
        "an actor ended or the store changed inside the measured frames", step);
}

void MainSceneLogic(benchmark::State& state) {
    House house;
    Measure(state, house, [&] {
        house.Frame();
        // Untimed in the engine's frame too: the pool drains after drawing.
    });
    engine::AutoreleasePool::getInstance().drain();
}
BENCHMARK(MainSceneLogic)->UseManualTime()->Unit(benchmark::kMicrosecond);

void MainSceneEngineFrame(benchmark::State& state) {
    House house;
    Measure(state, house, [] { engine::Director::getInstance()->mainLoop(kDt); });
}
BENCHMARK(MainSceneEngineFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
