// The measured loop of the house benchmarks, with their heap allocations counted. Include it in
// one source file of a benchmark program only (it brings the counting operator new).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "tests/support/AllocCounter.h"

namespace {

// The measured loop of a house benchmark: the house is built again (untimed) every
// `framesPerHouse` steps, each step is timed by hand and its heap allocations counted. The run
// fails when a step allocates, or when `steady(house)` finds the house changed by the end of a
// build's frames (`unsteady` says how).
template <typename House, typename Steady, typename Step>
void MeasureHouseFrames(benchmark::State& state, House& house, int framesPerHouse, Steady steady,
                        const char* unsteady, Step step) {
    int sinceBuild = -1;
    bool kept = true;
    uint64_t allocations = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        if (sinceBuild < 0 || sinceBuild == framesPerHouse) {
            if (sinceBuild > 0) kept = kept && steady(house);
            house.Build();
            sinceBuild = 0;
        }
        gAllocations.store(0);
        gCounting.store(true);
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto end = std::chrono::steady_clock::now();
        gCounting.store(false);
        allocations += gAllocations.load();
        ++frames;
        ++sinceBuild;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    kept = kept && steady(house);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    if (allocations > 0) state.SkipWithError("heap allocation in a steady-state frame");
    if (!kept) state.SkipWithError(unsteady);
}

}  // namespace
