// A full house drawn through the scene graph and the SDL backend, against the same frame drawn
// raw: the commands the scene frame built, captured once, replayed in SDL_RenderGeometry batches
// as the backend makes them, with the pixels checked equal. Rounds of the two alternate in one
// run so that both see the same machine state; the ratio of their medians is printed at the end.
//
// Runs on SDL's offscreen video driver with its OpenGL renderer (Mesa llvmpipe) and a fixed
// llvmpipe thread count (LP_NUM_THREADS, 2 unless set). A fall-back to the software renderer
// fails the run: its timings would mean nothing here.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/SdlBench.h"
#include "engine/assets/Image.h"
#include "engine/assets/TempFolder.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/sdl/SdlGraphicsBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/shell/HeadlessShell.h"

using namespace engine;
using sdl_bench::finishFrame;

namespace {

constexpr double kTarget = 1.15;
constexpr int kRounds = 6;

struct Kind {
    const char* file;
    int w, h;
    int count;
    bool additive;
};
// About 700 sprites: NEETs, soul icons, effects, confetti and the HUD's digits.
const Kind kKinds[] = {
    {"neet.png", 96, 128, 50, false},     {"soul.png", 32, 32, 256, false}, {"effect.png", 64, 64, 256, true},
    {"confetti.png", 12, 12, 100, false}, {"digit.png", 24, 32, 38, false},
};

struct SpriteSpec {
    int kind;
    float x, y, scale, rotation;
    uint8_t opacity;
    Color3B tint;
};

struct House {
    std::unique_ptr<SdlGraphicsBackend> backend;
    std::vector<SpriteSpec> specs;
    std::vector<void*> textures;  // per kind, the handles the scene's sprites use
    sdl_bench::RawFrame raw;      // the scene's frame, captured once
    std::vector<int> indices;
    std::unique_ptr<TempFolder> dir;  // the pictures
    std::unique_ptr<HeadlessShell> shell;
    bool ok = false;
    std::string error;
};

House& house() {
    static House h;
    return h;
}

void writePicture(const std::string& path, int w, int h, int seed) {
    ImageData img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // A round picture with soft edges: like the game's art, partly transparent.
            float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            float d = std::sqrt(dx * dx + dy * dy) * 2;
            p[0] = static_cast<uint8_t>(80 + seed * 30);
            p[1] = static_cast<uint8_t>(255 - x * 255 / w);
            p[2] = static_cast<uint8_t>(y * 255 / h);
            p[3] = d >= 1 ? 0 : static_cast<uint8_t>(255 * std::min(1.0f, (1 - d) * 4));
        }
    savePNG(img, path);
}

bool setUpHouse() {
    House& h = house();
    h.dir = std::make_unique<TempFolder>("pelko-draw-bench");
    if (!h.dir->ok()) {
        h.error = "no temporary folder";
        return false;
    }
    for (size_t k = 0; k < std::size(kKinds); ++k)
        writePicture(h.dir->file(kKinds[k].file), kKinds[k].w, kKinds[k].h, static_cast<int>(k));

    ShellOptions o;
    o.tempPrefix = "pelko-draw-bench";
    o.resourceRoot = h.dir->path();
    GLView* view = sdl_bench::openHouse(h.backend, h.shell, std::move(o), "draw bench", h.error);
    if (!view) return false;
    Director* director = Director::getInstance();
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 640), y(0, 1136), rot(0, 360), scale(0.6f, 1.4f);
    std::uniform_int_distribution<int> opacity(90, 255), channel(128, 255);
    Scene* scene = Scene::create();
    for (size_t k = 0; k < std::size(kKinds); ++k) {
        for (int i = 0; i < kKinds[k].count; ++i) {
            SpriteSpec s{static_cast<int>(k),
                         x(rng),
                         y(rng),
                         scale(rng),
                         rot(rng),
                         static_cast<uint8_t>(opacity(rng)),
                         Color3B{static_cast<uint8_t>(channel(rng)), static_cast<uint8_t>(channel(rng)),
                                 static_cast<uint8_t>(channel(rng))}};
            h.specs.push_back(s);
            Sprite* sprite = Sprite::create(kKinds[k].file);
            sprite->setPosition(s.x, s.y);
            sprite->setScale(s.scale);
            sprite->setRotation(s.rotation);
            sprite->setOpacity(s.opacity);
            sprite->setColor(s.tint);
            sprite->setAdditive(kKinds[k].additive);
            scene->addChild(sprite);
            if (i == 0) {
                Texture2D* t = sprite->getTexture();
                if (!t || !t->getHandle()) {
                    h.error = std::string("no texture for ") + kKinds[k].file;
                    return false;
                }
                h.textures.push_back(t->getHandle());
            }
        }
    }
    director->runWithScene(scene);
    // One frame to capture; the raw side must draw what it drew, pixel for pixel.
    director->mainLoop(1.0f / 60.0f);
    h.raw = sdl_bench::captureRawFrame(*h.backend, h.indices);
    if (!sdl_bench::sameQuadCount(h.raw, *h.backend, "the raw frame", h.error)) return false;
    const long off = sdl_bench::rawFramePixelsOff(*h.backend, h.raw, h.indices);
    std::fprintf(stderr, "raw frame: %zu quads in %zu geometry calls; %ld pixels off\n", h.raw.quads(),
                 h.raw.batches.size(), off);
    if (off != 0) {
        h.error = "the raw frame does not look like the scene frame";
        return false;
    }
    return true;
}

void tearDownHouse() {
    House& h = house();
    sdl_bench::closeHouse(h.backend, h.shell);
    h.dir.reset();
}

void BM_SceneGraph(benchmark::State& state) {
    House& h = house();
    if (!h.ok) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    auto* renderer = static_cast<SDL_Renderer*>(h.backend->sdlRenderer());
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        finishFrame(renderer);
    }
    state.counters["sprites"] = static_cast<double>(h.backend->lastDrawCount());
}

void BM_RawSdl(benchmark::State& state) {
    House& h = house();
    if (!h.ok) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    auto* renderer = static_cast<SDL_Renderer*>(h.backend->sdlRenderer());
    for (auto _ : state) {
        sdl_bench::drawRawFrame(renderer, h.raw, h.indices);
        SDL_RenderPresent(renderer);
        finishFrame(renderer);
    }
    state.counters["sprites"] = static_cast<double>(h.raw.quads());
    state.counters["batches"] = static_cast<double>(h.raw.batches.size());
}

}  // namespace

int main(int argc, char** argv) {
    sdl_bench::useOffscreenGl();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    house().ok = setUpHouse();
    if (!house().ok) std::fprintf(stderr, "draw_bench: %s\n", house().error.c_str());
    sdl_bench::registerRounds(kRounds, {{"scene_graph", BM_SceneGraph}, {"raw_sdl", BM_RawSdl}});
    sdl_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool ok = house().ok;
    tearDownHouse();
    benchmark::Shutdown();
    if (!ok) return 1;

    sdl_bench::printRatio(reporter, "scene_graph", "raw_sdl", "scene graph / raw SDL", kTarget);
    return 0;
}
