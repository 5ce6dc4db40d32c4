// Heap allocations counted while a benchmark asks: this program's global operator new is
// replaced. Include it in one source file of a benchmark program only.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<uint64_t> gAllocations{0};
}  // namespace

// Counting allocations: every form of operator new ends in these two. GCC pairs the inlined
// malloc/free with new/delete expressions and warns of a mismatch that is not one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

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
