// One main-scene frame of a full house, drawn: the director's frame with the SDL backend (the
// house's logic, the scene visit, the drawing) against a plain SDL loop that draws the sprites
// those frames drew. Rounds alternate in one run; the ratio of their medians is printed. The
// house's logic alone is measured as well: the scene frame pays for it, the raw draw does not.
//
// The raw side replays the scene's commands of one whole rebuild cycle, captured once, in the
// same order: the effects grow within a cycle (the quads cover about 1.1 million pixels in its
// first frame, 2 million in its last), and llvmpipe's time follows the pixels.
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
#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // readlink

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "actors/CEffect.h"
#include "actors/CMother.h"
#include "app/CGameMain.h"
#include "bench/HouseBench.h"
#include "bench/SdlBench.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/backend/sdl/SdlGraphicsBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"
#include "tests/support/PlaceholderPack.h"

namespace {

namespace fs = std::filesystem;
using sdl_bench::finishFrame;

constexpr double kTarget = 1.15;
constexpr int kRounds = 6;
constexpr float kDt = 1.0f / 60.0f;
constexpr int64_t kNow = 1800000000;
// Built again after this many measured frames: well inside a hit flash's 28 frames.
constexpr int kFramesPerHouse = 12;

// Consecutive quads of one texture and blend mode: one SDL_RenderGeometry call.
struct Batch {
    SDL_Texture* texture;  // null: plain colour quads
    SDL_BlendMode mode;
    int first;  // quad index into the vertices
    int quads;
};

// One frame of the scene's commands in window pixels.
struct RawFrame {
    std::vector<SDL_Vertex> vertices;
    std::vector<Batch> batches;
    size_t quads() const { return vertices.size() / 4; }
};

struct House {
    std::unique_ptr<engine::SdlGraphicsBackend> backend;
    engine::NullAudioBackend audio;
    fs::path dir;
    CGameMain* layer = nullptr;
    std::vector<engine::SettingsStore::Entry> before;
    std::vector<RawFrame> rawFrames;  // a rebuild cycle's frames, in order
    std::vector<int> indices;         // quads 0, 1, 2, ... of any frame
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

// The last frame's commands in window pixels, placed as the backend places them.
RawFrame captureRawFrame() {
    House& h = house();
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    auto* renderer = static_cast<SDL_Renderer*>(h.backend->sdlRenderer());
    int outW = h.backend->windowWidth(), outH = h.backend->windowHeight();
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const float pixelRatio = static_cast<float>(outW) / static_cast<float>(h.backend->windowWidth());
    const float s = view->getScale() * pixelRatio;
    const float ox = view->getViewportOrigin().x * pixelRatio;
    const float oy =
        (view->getViewportOrigin().y + view->getDesignResolutionSize().height * view->getScale()) *
        pixelRatio;
    RawFrame f;
    for (const engine::DrawCommand& cmd : engine::Director::getInstance()->getLastCommands()) {
        if (cmd.color.a == 0) continue;  // the backend skips these too
        auto* texture = static_cast<SDL_Texture*>(cmd.texture);
        const SDL_BlendMode mode = cmd.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (f.batches.empty() || f.batches.back().texture != texture || f.batches.back().mode != mode)
            f.batches.push_back({texture, mode, static_cast<int>(f.vertices.size() / 4), 0});
        ++f.batches.back().quads;
        const SDL_Color c{cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a};
        for (int i = 0; i < 4; ++i)
            f.vertices.push_back(
                {{ox + cmd.pos[i].x * s, oy - cmd.pos[i].y * s}, c, {cmd.uv[i].x, cmd.uv[i].y}});
    }
    while (h.indices.size() < f.quads() * 6) {
        const int base = static_cast<int>(h.indices.size() / 6 * 4);
        for (int i : {0, 1, 2, 0, 2, 3}) h.indices.push_back(base + i);
    }
    return f;
}

void drawRawFrame(SDL_Renderer* renderer, const RawFrame& f) {
    const House& h = house();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Batch& b : f.batches) {
        if (b.texture)
            SDL_SetTextureBlendMode(b.texture, b.mode);
        else
            SDL_SetRenderDrawBlendMode(renderer, b.mode);
        SDL_RenderGeometry(renderer, b.texture, &f.vertices[static_cast<size_t>(b.first) * 4], b.quads * 4,
                           h.indices.data(), b.quads * 6);
    }
}

// Pixels that differ between the backend's picture of the last frame and the raw side's.
long rawFramePixelsOff() {
    House& h = house();
    auto* renderer = static_cast<SDL_Renderer*>(h.backend->sdlRenderer());
    engine::ImageData scene;
    if (!h.backend->readFrame(scene)) return -1;
    drawRawFrame(renderer, h.rawFrames.back());
    std::vector<uint32_t> raw(static_cast<size_t>(scene.width) * scene.height);
    const int read =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, raw.data(), scene.width * 4);
    SDL_RenderPresent(renderer);
    if (read != 0) return -1;
    long off = 0;
    for (size_t i = 0; i < raw.size(); ++i) off += std::memcmp(&raw[i], &scene.rgba[i * 4], 4) != 0;
    return off;
}

bool setUpHouse() {
    House& h = house();
    h.backend = sdl_bench::openGlBackend(h.error);
    if (!h.backend) return false;
    std::string pattern = (fs::temp_directory_path() / "pelko-house-draw-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        h.error = "no temporary folder";
        return false;
    }
    h.dir = pattern;
    engine::setLogQuiet(true);
    engine::FileUtils::getInstance()->setWritablePath(h.dir.string());
    engine::Clock::setSource([] { return engine::WallTime{kNow, 0}; });
    engine::RandomSeed::setOverride(true, 7);
    engine::Director* director = engine::Director::getInstance();
    // Before any picture loads, so that the sheets become SDL textures.
    director->setBackend(h.backend.get());
    engine::AudioEngine::getInstance()->setBackend(&h.audio);
    director->setOpenGLView(engine::GLView::create("house draw bench"));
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
        if (f.quads() != h.backend->lastDrawCount()) {
            h.error = "a raw frame has " + std::to_string(f.quads()) + " quads, the scene frame drew " +
                      std::to_string(h.backend->lastDrawCount());
            return false;
        }
        fewestCalls = std::min(fewestCalls, f.batches.size());
        mostCalls = std::max(mostCalls, f.batches.size());
    }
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
    engine::Director* director = engine::Director::getInstance();
    if (h.layer) clearHouse();
    director->purge();
    engine::SettingsStore::destroyInstance();
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    director->setOpenGLView(nullptr);
    director->setBackend(nullptr);
    h.backend.reset();
    engine::Clock::setSource({});
    if (!h.dir.empty()) {
        std::error_code ec;
        fs::remove_all(h.dir, ec);
    }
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

void BM_RawSdlDraw(benchmark::State& state) {
    House& h = house();
    if (!h.ok) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    auto* renderer = static_cast<SDL_Renderer*>(h.backend->sdlRenderer());
    size_t next = 0;
    for (auto _ : state) {
        drawRawFrame(renderer, h.rawFrames[next]);
        SDL_RenderPresent(renderer);
        finishFrame(renderer);
        next = (next + 1) % h.rawFrames.size();
    }
    state.counters["sprites"] = static_cast<double>(h.rawFrames.back().quads());
}

}  // namespace

int main(int argc, char** argv) {
    sdl_bench::useOffscreenGl();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    house().ok = setUpHouse();
    if (!house().ok) std::fprintf(stderr, "house_draw_bench: %s\n", house().error.c_str());
    sdl_bench::registerRounds(
        kRounds,
        {{"scene_frame", BM_SceneFrame}, {"raw_sdl_draw", BM_RawSdlDraw}, {"scene_logic", BM_SceneLogic}});
    sdl_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = house().ok && !house().unsteady;
    tearDownHouse();
    benchmark::Shutdown();
    if (!ok) return 1;

    if (!sdl_bench::printRatio(reporter, "scene_frame", "raw_sdl_draw", "scene frame / raw SDL draw",
                               kTarget))
        return 0;  // filtered out
    auto& t = reporter.times;
    if (!t["scene_logic"].empty()) {
        const double logic = sdl_bench::median(t["scene_logic"]);
        std::printf(
            "house logic alone: %.1f us a frame; scene frame without it / raw SDL draw, wall time: %.3f\n",
            logic, (sdl_bench::median(t["scene_frame"]) - logic) / sdl_bench::median(t["raw_sdl_draw"]));
    }
    return 0;
}
