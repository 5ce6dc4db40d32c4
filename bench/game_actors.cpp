// The actors' per-frame update of a full house, without drawing: 50 NEETs in every idle and
// fleeing pattern (through CNeetManager::Update, arrivals closed), 256 souls (through
// CGameMain::UpdateSoul), 256 hit flashes and 256 sparkles (the loops the mother and the main
// scene run over their registries). Target: at most 60 µs, with no heap allocation per frame;
// a replaced global operator new counts them.
//
// Every actor has a lifetime (a flash lasts 0.48 s, a sparkle 0.32 s), so the house is built
// again, untimed, every few frames; the measured frames only update live actors, remove none
// and write nothing to the store.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "actors/CEffect.h"
#include "actors/NeetTables.h"
#include "app/CGameMain.h"
#include "bench/AllocCounter.h"
#include "bench/HouseBench.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "state/CNeetManager.h"
#include "state/GameManager.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
// Built again after this many measured frames: well inside a sparkle's 19 frames.
constexpr int kFramesPerHouse = 12;

void Put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// One sheet holding every picture the actors show, so no name is ever missing.
std::string WriteSheet(const fs::path& dir) {
    std::string plist =
        "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    auto frame = [&](const std::string& name, int w, int h) {
        std::string size = "{";
        size += std::to_string(w) + ",";
        size += std::to_string(h) + "}";
        plist += "<key>" + name + "</key>\n<dict>\n<key>frame</key><string>{{0,0}," + size +
                 "}</string>\n<key>offset</key><string>{0,0}</string>\n<key>rotated</key><false/>\n"
                 "<key>sourceSize</key><string>" +
                 size + "</string>\n</dict>\n";
    };
    for (const std::string& n : neetTextre) frame(n, 90, 110);
    for (const std::string& n : attackEffectTexture) frame(n, 120, 120);
    for (const std::string& n : passingTexture) frame(n, 120, 100);
    for (const std::string& n : runoutTexture) frame(n, 40, 48);
    frame("UI_common_info02.png", 500, 100);
    frame("UI_weapon_star01.png", 30, 30);
    frame("UI_common_icon_spirit.png", 36, 36);
    plist +=
        "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
        "<key>textureFileName</key><string>bench.png</string>\n</dict>\n</dict>\n</plist>\n";
    std::ofstream(dir / "bench.plist", std::ios::binary) << plist;
    std::string png = "\x89PNG\r\n\x1a\n";
    Put32(png, 13);
    png += "IHDR";
    Put32(png, 1024);
    Put32(png, 1024);
    png += std::string("\x08\x06\x00\x00\x00", 5);
    Put32(png, 0);
    std::ofstream(dir / "bench.png", std::ios::binary) << png;
    return (dir / "bench.plist").string();
}

class House {
public:
    House() : shell_(Options()) {
        if (!shell_.ok()) std::abort();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(WriteSheet(shell_.writablePath()));
        layer_ = new CGameMain();
        layer_->engine::Layer::init();
        GameManager* gm = GameManager::GetInstance();
        gm->SetMainScene(layer_);
        // No food out: the kare clocks run, arrivals are closed.
        gm->SetCanCreateNeet(false);
    }
    ~House() {
        Clear();
        layer_->release();
    }

    static engine::ShellOptions Options() {
        engine::ShellOptions o;
        o.tempPrefix = "pelko-actors-bench";
        o.quietLog = true;
        o.seed = 7;
        return o;
    }

    void Clear() {
        house_bench::ClearRegistries();
        engine::AutoreleasePool::getInstance().drain();
    }

    // 50 NEETs over all 40 types: the even ones unhurt (idling), the odd ones hurt (fleeing,
    // with their sweat marks) and far from running away; souls far from the money counter.
    void Build() {
        Clear();
        house_bench::FillRegistries();
        // The first hurt frame makes the sweat marks: not part of the steady state.
        Frame();
        Frame();
    }

    // What the frame loop runs over the actors, in its order: the sparkles, the hit flashes,
    // the NEETs, the souls.
    void Frame() {
        GameManager* gm = GameManager::GetInstance();
        for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
            if (CEffect* e = gm->GetAlphaEffectPtr(i)) {
                e->Update(kDt);
                if (e->GetIsCanDelete()) gm->DelAlphaEffect(i);
            }
        }
        for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
            if (CEffect* e = gm->GetAttackEffectPtr(i)) {
                e->Update(kDt);
                if (e->GetIsCanDelete()) {
                    e->RemoveSprite();
                    gm->DelAttackEffect(i);
                }
            }
        }
        manager_.Update(kDt);
        layer_->UpdateSoul(kDt);
    }

    // All still there: nothing ended inside the measured frames.
    bool Full() const { return house_bench::RegistriesFull(); }

private:
    engine::HeadlessShell shell_;
    CGameMain* layer_ = nullptr;
    CNeetManager manager_;
};

void FullHouseFrame(benchmark::State& state) {
    House house;
    MeasureHouseFrames(
        state, house, kFramesPerHouse, [](const House& h) { return h.Full(); },
        "an actor ended inside the measured frames", [&] { house.Frame(); });
}
BENCHMARK(FullHouseFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
