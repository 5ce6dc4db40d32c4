// The engine's per-frame work without drawing: Director::mainLoop on the null backend for a scene
// of the game's size (~700 sprites in a few z bands, ~50 scheduled updates, a few queued calls).
// The null backend draws nothing, so this is the queue, the scheduler, the visit and the sort.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TempFolder.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Only the signature and IHDR: the null backend reads nothing more.
void writePngHeader(const fs::path& path, uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    put32(b, 13);
    b += "IHDR";
    put32(b, w);
    put32(b, h);
    b += std::string("\x08\x06\x00\x00\x00", 5);
    put32(b, 0);
    std::ofstream(path, std::ios::binary) << b;
}

// A walker: moves and turns a little every frame, as the game's actors do.
class Walker : public Node {
public:
    static Walker* create(Sprite* body) {
        auto* w = createNode<Walker>();
        w->body_ = body;
        return w;
    }
    void update(float dt) override {
        t_ += dt;
        body_->setPosition(body_->getPositionX() + (t_ > 1.0f ? -dt : dt) * 30.0f, body_->getPositionY());
        body_->setRotation(body_->getRotation() + dt * 20.0f);
        if (t_ > 2.0f) t_ = 0.0f;
    }

private:
    Sprite* body_ = nullptr;
    float t_ = 0.0f;
};

class FrameFixture {
public:
    FrameFixture() {
        if (!temp_.ok()) std::abort();
        dir_ = temp_.path();
        const uint32_t sizes[][2] = {{640, 1136}, {45, 31}, {96, 96}, {128, 64}, {32, 32}, {200, 150}};
        for (size_t i = 0; i < std::size(sizes); ++i)
            writePngHeader(dir_ / ("pic" + std::to_string(i) + ".png"), sizes[i][0], sizes[i][1]);

        setLogQuiet(true);
        // An engine put together by hand, without a shell: the asset hooks too.
        installAssetHooks();
        Director* d = Director::getInstance();
        d->purge();
        d->setBackend(&backend_);
        FileUtils::getInstance()->setResourceRoot(dir_.string());
        FileUtils::getInstance()->setSearchPaths({});

        Scene* scene = Scene::create();
        // Bands as the game builds them: a background, the house, actors, effects and the UI.
        const float bands[] = {0.0f, 1.0f, 2.0f, 5.0f, 10.0f};
        std::vector<Layer*> layers;
        for (float z : bands) {
            Layer* l = Layer::create();
            l->setGlobalZOrder(z);
            scene->addChild(l, static_cast<int>(z));
            layers.push_back(l);
        }
        layers[0]->addChild(Sprite::create("pic0.png"));
        int count = 1, walkers = 0;
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        while (count < 700) {
            Layer* layer = layers[1 + next() % 4];
            Sprite* s = Sprite::create("pic" + std::to_string(1 + next() % 5) + ".png");
            s->setPosition(static_cast<float>(next() % 640), static_cast<float>(next() % 1136));
            if (next() % 3 == 0) s->setRotation(static_cast<float>(next() % 360));
            if (next() % 4 == 0) s->setScale(0.5f + static_cast<float>(next() % 100) / 100.0f);
            if (next() % 5 == 0) s->setOpacity(static_cast<int>(next() % 256));
            if (next() % 7 == 0) s->setGlobalZOrder(layer->getGlobalZOrder() + 0.5f);
            if (next() % 9 == 0) s->setFlippedX(true);
            layer->addChild(s, static_cast<int>(next() % 5) - 1);
            ++count;
            // Some sprites carry children (a shadow below, a label above), cascading opacity.
            if (next() % 10 == 0 && count < 699) {
                s->setCascadeOpacityEnabled(true);
                s->addChild(Sprite::create("pic4.png"), -1);
                s->addChild(Sprite::create("pic1.png"), 1);
                count += 2;
            }
            if (walkers < 50 && next() % 13 == 0) {
                Walker* w = Walker::create(s);
                layer->addChild(w);
                w->scheduleUpdate();
                ++walkers;
            }
        }
        for (; walkers < 50; ++walkers) {
            Walker* w = Walker::create(static_cast<Sprite*>(layers[2]->getChildren()[walkers]));
            layers[2]->addChild(w);
            w->scheduleUpdate();
        }
        d->runWithScene(scene);
        d->mainLoop(1.0f / 60.0f);
    }
    ~FrameFixture() {
        Director::getInstance()->purge();
        Director::getInstance()->setBackend(nullptr);
    }
    size_t drawn() const { return backend_.lastDrawCount(); }

private:
    engine::TempFolder temp_{"pelko-frame-bench"};
    fs::path dir_;
    NullGraphicsBackend backend_;
};

void BM_MainLoopWithoutDrawing(benchmark::State& state) {
    FrameFixture f;
    Director* d = Director::getInstance();
    int queued = 0;
    for (auto _ : state) {
        // Host callbacks and completions arrive a few a frame.
        d->getScheduler()->performInMainThread([&queued] { ++queued; });
        d->getScheduler()->performInMainThread([&queued] { ++queued; });
        d->mainLoop(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(queued);
    state.counters["drawn"] = static_cast<double>(f.drawn());
}
BENCHMARK(BM_MainLoopWithoutDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
