// The whole-game save and load on the real game state: DataSave of a full house (50 NEETs) and
// DataLoad 30 days after a save taken with an 8-hour window open, both on a memory-backed
// folder (/dev/shm unless PELKO_BENCH_DIR says otherwise), so the numbers are the game's work
// and SQLite's, not the device's. The device's part is timed apart: the same save on the real
// disk, and the synced checkpoint the background hook runs after the save. Each measure runs for
// the library's default 0.5 s unless --benchmark_min_time says otherwise.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/CNeetBase.h"
#include "actors/NeetTables.h"
#include "app/CGameMain.h"
#include "bench/CheckedMain.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TempFolder.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kSaveTime = 2000000000;
constexpr int64_t kThirtyDays = 30LL * 24 * 3600;
constexpr int kEightHours = 28800;

int64_t g_now = kSaveTime;

GameManager* gm() {
    return GameManager::GetInstance();
}
engine::SettingsStore* store() {
    return engine::SettingsStore::getInstance();
}

std::string MemoryBase() {
    if (const char* dir = std::getenv("PELKO_BENCH_DIR")) return dir;
    return fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
}

// A store folder of its own, removed afterwards; the game state's store reopens in it.
class Folder {
public:
    explicit Folder(const std::string& base) : dir_("pelko-save-bench", base) {
        if (!dir_.ok()) std::abort();
        engine::SettingsStore::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(dir_.path());
    }
    ~Folder() { engine::SettingsStore::destroyInstance(); }

private:
    engine::TempFolder dir_;
};

// The engine as the main scene has it: the null backend, the placeholder pack's NEET sheet, the
// virtual clock and a main layer for the NEETs' sprites.
class Game {
public:
    Game() {
        engine::setLogQuiet(true);
        engine::Director::getInstance()->setBackend(&graphics_);
        std::error_code ec;
        const fs::path assets = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
        if (fs::exists(assets / "Texture1.plist")) {
            engine::FileUtils::getInstance()->setResourceRoot(assets.string());
            engine::FileUtils::getInstance()->setSearchPaths({"neet"});
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Texture1.plist");
        }
        engine::Clock::setSource([] { return engine::WallTime{g_now, 0}; });
        layer_ = new CGameMain();
        layer_->engine::Layer::init();
        gm()->SetMainScene(layer_);
    }
    ~Game() {
        Clear();
        gm()->SetMainScene(nullptr);
        layer_->release();
        engine::AutoreleasePool::getInstance().drain();
        engine::Clock::setSource({});
        engine::Director::getInstance()->setBackend(nullptr);
    }
    // The house emptied as the NEET manager removes NEETs.
    static void Clear() {
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
            if (CNeetBase* neet = gm()->GetNeetPtr(i)) {
                neet->RemoveSprite();
                gm()->DelNeet(i);
            }
        }
        engine::AutoreleasePool::getInstance().drain();
    }

private:
    engine::NullGraphicsBackend graphics_;
    CGameMain* layer_ = nullptr;
};

// Two houses of 50 NEETs that differ in every record, swapped in turn so that each save writes
// 150 changed record values, the saved time and the money.
struct Houses {
    std::vector<CNeetBase*> a, b;
    bool showingA = false;

    Houses() {
        g_now = kSaveTime;
        gm()->DataLoad();
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
            const int ta = 1 + i % 39;
            const int tb = 1 + (i + 7) % 39;
            a.push_back(Make(ta, neetParam[ta].life, 0.25f * static_cast<float>(i)));
            b.push_back(Make(tb, neetParam[tb].life - 1 > 0 ? neetParam[tb].life - 1 : 1, 0.5f + i));
        }
    }
    ~Houses() {
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) gm()->SetPtrNeet(i, nullptr);
        for (CNeetBase* n : a) Drop(n);
        for (CNeetBase* n : b) Drop(n);
        engine::AutoreleasePool::getInstance().drain();
    }
    static CNeetBase* Make(int type, int life, float runAway) {
        return new CNeetBase(neetParam[type].moveType, type, neetParam[type].waitMoveType, true, life,
                             runAway, 0.0f, true);
    }
    static void Drop(CNeetBase* n) {
        n->RemoveSprite();
        delete n;
    }
    void Next() {
        showingA = !showingA;
        const std::vector<CNeetBase*>& h = showingA ? a : b;
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) gm()->SetPtrNeet(i, h[i]);
        gm()->AddMoney(showingA ? 1 : -1);
        ++g_now;
    }
};

void BM_DataSave50Neets(benchmark::State& state) {
    Folder folder(state.range(0) == 0 ? MemoryBase() : fs::temp_directory_path().string());
    Game game;
    Houses houses;
    for (auto _ : state) {
        state.PauseTiming();
        houses.Next();
        state.ResumeTiming();
        gm()->DataSave();
    }
    state.SetLabel(state.range(0) == 0 ? "memory folder" : "disk folder, commit without sync");
}
BENCHMARK(BM_DataSave50Neets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The device's part: after the save the background hook checkpoints the WAL with a sync.
void BM_SaveThenSyncedCheckpoint(benchmark::State& state) {
    Folder folder(state.range(0) == 0 ? MemoryBase() : fs::temp_directory_path().string());
    Game game;
    Houses houses;
    for (auto _ : state) {
        state.PauseTiming();
        houses.Next();
        gm()->DataSave();
        state.ResumeTiming();
        store()->checkpoint();
    }
    state.SetLabel(state.range(0) == 0 ? "checkpoint only, memory folder" : "checkpoint only, disk folder");
}
BENCHMARK(BM_SaveThenSyncedCheckpoint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Saved with `saved` NEETs and an 8-hour window opened at the save; back 30 days later, the
// window's 2880 arrivals fill the free slots and the rest are counted.
void BM_DataLoad30DaysAway(benchmark::State& state) {
    const int saved = static_cast<int>(state.range(0));
    Folder folder(MemoryBase());
    Game game;
    store()->setIntegerForKey("save", 1);
    store()->setIntegerForKey("socialReturnLevel", 30);
    for (const char* key : {"zukanPage", "diaryPage", "water", "potato", "drink", "dvd", "book", "TYPE_A"})
        store()->setIntegerForKey(key, 1);
    store()->setIntegerForKey("nowSelectFood", GameManager::POTATO);
    store()->setBoolForKey("canCreateNeet", true);
    store()->setIntegerForKey("createStartTime", static_cast<int>(kSaveTime));
    store()->setIntegerForKey("createTimeMax", kEightHours);
    store()->setIntegerForKey("createNeetCount", 1);
    store()->setIntegerForKey("saveTime", static_cast<int>(kSaveTime));
    // Types met so far, so the draws search a real candidate list.
    for (int t = 0; t < 20; ++t) store()->setIntegerForKey(NeetDefeatKey(t), 3);
    for (int k = 1; k <= saved; ++k) {
        const int t = 1 + k % 39;
        store()->setIntegerForKey(("nowNeetType" + std::to_string(k)).c_str(), t);
        store()->setIntegerForKey(("nowNeetLife" + std::to_string(k)).c_str(), neetParam[t].life);
        store()->setFloatForKey(("runAwayTime" + std::to_string(k)).c_str(), 0.0f);
    }
    store()->setIntegerForKey("saveNeetNum", saved);
    store()->flush();
    g_now = kSaveTime + kThirtyDays;
    for (auto _ : state) {
        gm()->SetStartTime();
        gm()->DataLoad();
        state.PauseTiming();
        if (gm()->GetCreateNeetCount() != 1 + kEightHours / 10) state.SkipWithError("wrong arrival count");
        Game::Clear();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(saved) + " saved, " + std::to_string(GameManager::NEET_SLOTS - saved) +
                   " arrivals made");
}
BENCHMARK(BM_DataLoad30DaysAway)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

PELKO_BENCHMARK_MAIN()
