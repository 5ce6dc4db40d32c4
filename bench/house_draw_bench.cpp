// One main-scene frame of a full house, drawn: the director's frame with the SDL backend (the
// house's logic, the scene visit, the drawing) against a plain SDL loop that draws the sprites
// those frames drew. Rounds alternate in one run; the ratio of their medians is printed. The
// house's logic alone is measured as well: the scene frame pays for it, the raw draw does not.
//
// The raw side replays the scene's commands of one whole rebuild cycle, captured once, in the
// same order: the effects grow within a cycle (the quads cover about 1.1 million pixels in its
// first frame, 2 million in its last), and llvmpipe's time follows the pixels.
//
// The fill floor draws each of those frames' pixels (each quad clipped to the design area) as
// whole-window quads of one texture, blended where the frame blends, after the same clear: the
// frame's time beside it says how much goes to anything but filling pixels.
//
// Runs on SDL's offscreen video driver with its OpenGL renderer (Mesa llvmpipe, LP_NUM_THREADS=2
// unless set). A fall-back to the software renderer fails the run.
//
// The house is game_house_bench's: 50 NEETs, 256 souls, 256 hit flashes, 256 sparkles, 100
// confetti pieces, the HUD and the menu bar, from the placeholder pack the assets target builds
// (<build>/assets, or PELKO_ASSETS). It is built again, untimed, every few frames, so that no
// actor ends and nothing writes the store inside the measured frames.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>  // readlink

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "actors/CEffect.h"
#include "actors/CMother.h"
#include "app/CGameMain.h"
#include "bench/HouseBench.h"
#include "bench/SdlBench.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/backend/sdl/SdlGraphicsBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"
#include "tests/support/PlaceholderPack.h"

namespace {

using sdl_bench::finishFrame;

constexpr double kTarget = 1.15;
constexpr double kFloorTarget = 1.25;
constexpr int kRounds = 6;
constexpr float kDt = 1.0f / 60.0f;
constexpr int64_t kNow = 1800000000;
// Built again after this many measured frames: well inside a hit flash's 28 frames.
constexpr int kFramesPerHouse = 12;

using sdl_bench::RawFrame;

struct House {
    std::unique_ptr<engine::SdlGraphicsBackend> backend;
    engine::NullAudioBackend audio;
    std::unique_ptr<engine::HeadlessShell> shell;
    CGameMain* layer = nullptr;
    std::vector<engine::SettingsStore::Entry> before;
    std::vector<RawFrame> rawFrames;    // a rebuild cycle's frames, in order
    std::vector<RawFrame> floorFrames;  // their fill floors
    std::vector<int> indices;           // quads 0, 1, 2, ... of any frame
    bool ok = false;
    bool unsteady = false;
    std::string error;
};

House& house() {
    static House h;
    return h;
}

void clearHouse() {
    house_bench::ClearHouse(house().layer);
}

void buildHouse() {
    house().before = house_bench::BuildHouse(house().layer, kDt);
}

bool houseSteady() {
    return house_bench::HouseSteady(house().layer, house().before);
}

RawFrame captureRawFrame() {
    return sdl_bench::captureRawFrame(*house().backend, house().indices);
}

void drawRawFrame(SDL_Renderer* renderer, const RawFrame& f) {
    sdl_bench::drawRawFrame(renderer, f, house().indices);
}

long rawFramePixelsOff() {
    return sdl_bench::rawFramePixelsOff(*house().backend, house().rawFrames.back(), house().indices);
}

bool setUpHouse() {
    House& h = house();
    engine::ShellOptions o;
    o.tempPrefix = "pelko-house-draw-bench";
    o.quietLog = true;
    o.clock = [] { return engine::WallTime{kNow, 0}; };
    o.seed = 7;
    o.audio = &h.audio;
    if (!sdl_bench::openHouse(h.backend, h.shell, std::move(o), "house draw bench", h.error)) return false;
    engine::Director* director = engine::Director::getInstance();
    if (!placeholder_pack::Load(house_bench::PackFolder().string())) {
        h.error = "the placeholder pack is missing in " + house_bench::PackFolder().string() +
                  ": build the assets target";
        return false;
    }
    house_bench::WriteSave(kNow);
    director->runWithScene(CGameMain::scene());
    // The first frame enters the scene.
    director->mainLoop(kDt);
    h.layer = gameMainPtr;
    if (h.layer == nullptr) {
        h.error = "no main scene";
        return false;
    }
    // The frames the scene side draws between two rebuilds.
    buildHouse();
    size_t fewestCalls = SIZE_MAX, mostCalls = 0;
    for (int i = 0; i < kFramesPerHouse; ++i) {
        director->mainLoop(kDt);
        h.rawFrames.push_back(captureRawFrame());
        const RawFrame& f = h.rawFrames.back();
        if (!sdl_bench::sameQuadCount(f, *h.backend, "a raw frame", h.error)) return false;
        fewestCalls = std::min(fewestCalls, f.batches.size());
        mostCalls = std::max(mostCalls, f.batches.size());
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(h.backend->sdlRenderer()), &outW, &outH);
    double fewestPixels = 1e300, mostPixels = 0, opaque = 0;
    for (const RawFrame& f : h.rawFrames) {
        h.floorFrames.push_back(sdl_bench::fillFloorFrame(f, outW, outH));
        const double px = sdl_bench::coveredPixels(f, true);
        fewestPixels = std::min(fewestPixels, px);
        mostPixels = std::max(mostPixels, px);
        opaque = std::max(opaque, sdl_bench::coveredPixels(f, false));
    }
    std::printf(
        "blended pixels: %.2f to %.2f million a frame, unblended at most %.2f million (the window: %.2f "
        "million, %dx%d)\n",
        fewestPixels / 1e6, mostPixels / 1e6, opaque / 1e6, static_cast<double>(outW) * outH / 1e6, outW,
        outH);
    const long off = rawFramePixelsOff();
    std::printf(
        "raw frames: %zu, %zu quads each in %zu to %zu geometry calls; the last is %ld pixels off "
        "the scene's\n",
        h.rawFrames.size(), h.rawFrames.back().quads(), fewestCalls, mostCalls, off);
    if (off != 0) {
        h.error = "the raw frame does not look like the scene frame";
        return false;
    }
    return true;
}

void tearDownHouse() {
    House& h = house();
    if (h.layer) clearHouse();
    sdl_bench::closeHouse(h.backend, h.shell);
}

// Frames of the house, rebuilt untimed before any actor ends.
template <typename Step>
void measureHouse(benchmark::State& state, Step step) {
    House& h = house();
    if (!h.ok) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    int sinceBuild = -1;
    bool steady = true;
    for (auto _ : state) {
        if (sinceBuild < 0 || sinceBuild == kFramesPerHouse) {
            state.PauseTiming();
            if (sinceBuild > 0) steady = steady && houseSteady();
            buildHouse();
            sinceBuild = 0;
            state.ResumeTiming();
        }
        step();
        ++sinceBuild;
    }
    if (!(steady && houseSteady())) {
        h.unsteady = true;
        state.SkipWithError("an actor ended or the store changed inside the measured frames");
    }
}

void BM_SceneFrame(benchmark::State& state) {
    House& h = house();
    auto* renderer = h.ok ? static_cast<SDL_Renderer*>(h.backend->sdlRenderer()) : nullptr;
    measureHouse(state, [&] {
        engine::Director::getInstance()->mainLoop(kDt);
        finishFrame(renderer);
    });
    if (h.ok) state.counters["sprites"] = static_cast<double>(h.backend->lastDrawCount());
}

void BM_SceneLogic(benchmark::State& state) {
    House& h = house();
    // The pool drains untimed, in the house's rebuild: the engine's frame drains it after drawing.
    measureHouse(state, [&] { h.layer->update(kDt); });
}

// Draws a cycle of recorded frames straight through SDL, one a timed iteration.
void replayFrames(benchmark::State& state, const std::vector<RawFrame> House::*frames) {
    House& h = house();
    if (!h.ok) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    auto* renderer = static_cast<SDL_Renderer*>(h.backend->sdlRenderer());
    const std::vector<RawFrame>& cycle = h.*frames;
    size_t next = 0;
    for (auto _ : state) {
        drawRawFrame(renderer, cycle[next]);
        SDL_RenderPresent(renderer);
        finishFrame(renderer);
        next = (next + 1) % cycle.size();
    }
}

void BM_RawSdlDraw(benchmark::State& state) {
    replayFrames(state, &House::rawFrames);
    if (house().ok) state.counters["sprites"] = static_cast<double>(house().rawFrames.back().quads());
}

void BM_FillFloor(benchmark::State& state) {
    replayFrames(state, &House::floorFrames);
}

}  // namespace

int main(int argc, char** argv) {
    sdl_bench::useOffscreenGl();
    if (!bench_check::init(argc, argv)) return 1;

    house().ok = setUpHouse();
    if (!house().ok) std::fprintf(stderr, "house_draw_bench: %s\n", house().error.c_str());
    sdl_bench::registerRounds(kRounds, {{"scene_frame", BM_SceneFrame},
                                        {"raw_sdl_draw", BM_RawSdlDraw},
                                        {"fill_floor", BM_FillFloor},
                                        {"scene_logic", BM_SceneLogic}});
    sdl_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = house().ok && !house().unsteady && reporter.passed();
    tearDownHouse();
    benchmark::Shutdown();
    if (!ok) return 1;

    if (!sdl_bench::printRatio(reporter, "scene_frame", "raw_sdl_draw", "scene frame / raw SDL draw",
                               kTarget))
        return 0;  // filtered out
    sdl_bench::printRatio(reporter, "scene_frame", "fill_floor", "scene frame / fill floor", kFloorTarget);
    auto& t = reporter.times;
    if (!t["scene_logic"].empty()) {
        const double logic = sdl_bench::median(t["scene_logic"]);
        std::printf(
            "house logic alone: %.1f us a frame; scene frame without it / raw SDL draw, wall time: %.3f\n",
            logic, (sdl_bench::median(t["scene_frame"]) - logic) / sdl_bench::median(t["raw_sdl_draw"]));
    }
    return 0;
}
