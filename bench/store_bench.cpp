// The stored-settings flush the game does on every arrival, removal and defeat: one changed key
// committed on a store of the game's size (~250 keys), in a temporary folder on the real disk.
#include "bench/CheckedMain.h"
#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TempFolder.h"

namespace {

// PELKO_BENCH_DIR times another file system.
const char* benchBase() {
    const char* base = std::getenv("PELKO_BENCH_DIR");
    return base ? base : "";
}

struct TempStore {
    engine::TempFolder dir{"pelko-store-bench", benchBase()};
    std::unique_ptr<engine::SettingsStore> store;
    std::vector<std::string> keys;

    TempStore() {
        if (!dir.ok()) std::abort();
        store = std::make_unique<engine::SettingsStore>(dir.file("settings.sqlite"));
        for (int i = 0; i < 250; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "NeetData_%03d_Level", i);
            keys.emplace_back(key);
            if (i % 3 == 0)
                store->setFloatForKey(key, static_cast<float>(i) * 0.37f);
            else
                store->setIntegerForKey(key, i * 11);
        }
        store->checkpoint();
    }
};

void BM_FlushOneChangedKey(benchmark::State& state) {
    TempStore t;
    const char* key = t.keys[137].c_str();
    int value = 0;
    for (auto _ : state) {
        t.store->setIntegerForKey(key, ++value);
        t.store->flush();
    }
}
BENCHMARK(BM_FlushOneChangedKey)->Unit(benchmark::kMicrosecond);

// Entering the background: commit and checkpoint the WAL with a sync (for scale, not a target).
void BM_CheckpointOneChangedKey(benchmark::State& state) {
    TempStore t;
    const char* key = t.keys[42].c_str();
    int value = 0;
    for (auto _ : state) {
        t.store->setIntegerForKey(key, ++value);
        t.store->checkpoint();
    }
}
BENCHMARK(BM_CheckpointOneChangedKey)->Unit(benchmark::kMicrosecond);

// The autosave each minute of play: the ~90 keys a house of 25 writes, committed, and with
// Arg(1) checkpointed with its syncs as the autosave does, so that a power cut keeps it.
void BM_AutoSave(benchmark::State& state) {
    TempStore t;
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (int i = 0; i < 90; ++i) t.store->setIntegerForKey(t.keys[i].c_str(), value + i);
        if (state.range(0) != 0)
            t.store->checkpoint();
        else
            t.store->flush();
    }
}
BENCHMARK(BM_AutoSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Opening a saved game of the game's size: the full integrity check and every row read. The
// check must keep this a few ms; the benchmark fails when an open is not a sound store.
void BM_OpenASavedGame(benchmark::State& state) {
    TempStore t;
    const std::string path = t.store->getPath();
    t.store.reset();
    for (auto _ : state) {
        engine::SettingsStore s(path);
        if (s.openOutcome() != engine::SettingsStore::OpenOutcome::Fine || s.entries().size() != 250) {
            state.SkipWithError("the saved game did not open whole");
            std::exit(1);
        }
        benchmark::DoNotOptimize(s.getIntegerForKey("NeetData_137_Level"));
    }
}
BENCHMARK(BM_OpenASavedGame)->Unit(benchmark::kMillisecond);

}  // namespace

PELKO_BENCHMARK_MAIN()
