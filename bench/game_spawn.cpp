// One arrival draw of the live spawner without making the NEET: the rarity class, the search
// over the 40 types (reading the stored defeat counts), the fallback to the common class and
// the weighted pick. Target: at most 5 µs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/CheckedMain.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "state/CNeetManager.h"
#include "state/GameManager.h"

namespace {

namespace fs = std::filesystem;

class SpawnWorld {
public:
    SpawnWorld() : shell_(Options()) {
        if (!shell_.ok()) std::abort();
    }

    static engine::ShellOptions Options() {
        engine::ShellOptions o;
        o.tempPrefix = "pelko-spawn-bench";
        o.quietLog = true;
        o.seed = 1;
        return o;
    }

    // A store as a long game leaves it: every key of a save, and defeat counts for the types
    // met so far.
    void Prepare(int level, int typesMet) {
        GameManager* gm = GameManager::GetInstance();
        while (gm->GetSocialReturnLevel() < level) gm->AddSocialReturnLevel();
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        for (int n = 1; n <= 40; ++n) {
            store->setIntegerForKey(("defeat" + std::to_string(n)).c_str(), n <= typesMet ? 60 : 0);
            store->setBoolForKey(("isNewZukan" + std::to_string(n)).c_str(), n <= typesMet);
        }
        for (int k = 1; k <= 50; ++k) {
            store->setIntegerForKey(("nowNeetType" + std::to_string(k)).c_str(), k % 40);
            store->setIntegerForKey(("nowNeetLife" + std::to_string(k)).c_str(), 3);
            store->setFloatForKey(("runAwayTime" + std::to_string(k)).c_str(), 0.0f);
        }
        store->flush();
    }

private:
    engine::HeadlessShell shell_;
};

SpawnWorld& World() {
    static SpawnWorld world;
    return world;
}

void SpawnDraw(benchmark::State& state) {
    World().Prepare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    GameManager::GetInstance()->SetNowSelectFood(GameManager::DVD);
    CNeetManager manager;
    int sum = 0;
    for (auto _ : state) {
        sum += manager.DrawNeetType();
        benchmark::DoNotOptimize(sum);
    }
}
// A new game (level 3, nothing met) and a late one (level 60, 30 types met).
BENCHMARK(SpawnDraw)->Args({3, 0})->Args({60, 30})->Unit(benchmark::kMicrosecond);

// The worst search: the common class at level 99 with every type met, 40 types read twice.
void SpawnSearchWorst(benchmark::State& state) {
    World().Prepare(99, 40);
    int list[CNeetManager::CANDIDATE_SLOTS];
    for (auto _ : state) {
        int num = 0;
        int weights = 0;
        CNeetManager::SearchCandidates(0, 99, GameManager::WATER, engine::SettingsStore::getInstance(), list,
                                       num, weights);
        benchmark::DoNotOptimize(num);
        benchmark::DoNotOptimize(weights);
    }
}
BENCHMARK(SpawnSearchWorst)->Unit(benchmark::kMicrosecond);

}  // namespace

PELKO_BENCHMARK_MAIN()
