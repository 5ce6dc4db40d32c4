// What the SDL draw benchmarks share: SDL's offscreen video driver with its OpenGL renderer (Mesa
// llvmpipe with a fixed thread count), the check that SDL did not fall back to the software
// renderer, frame completion, and the ratio of medians over rounds that alternate in one run.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlGraphicsBackend.h"

namespace sdl_bench {

// Before SDL starts. LP_NUM_THREADS is 2 unless set, so runs on different machines compare.
inline void useOffscreenGl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "2", 0);
}

// A window on the OpenGL renderer; null, with `error` set, when SDL gives none or falls back to the
// software renderer, whose timings would mean nothing here.
inline std::unique_ptr<engine::SdlGraphicsBackend> openGlBackend(std::string& error) {
    auto backend = engine::SdlGraphicsBackend::createWindowed();
    if (!backend) {
        error = "no SDL window";
        return nullptr;
    }
    std::printf("video driver: %s, renderer: %s, LP_NUM_THREADS=%s\n", SDL_GetCurrentVideoDriver(),
                backend->rendererName().c_str(), getenv("LP_NUM_THREADS"));
    if (backend->isSoftwareRenderer()) {
        error = "SDL fell back to the software renderer (" + backend->rendererName() +
                "): is Mesa's libgl1-mesa-dri installed?";
        return nullptr;
    }
    return backend;
}

// Waits for the GPU to finish the frame, so that each iteration pays for its own drawing.
inline void finishFrame(SDL_Renderer* r) {
    uint32_t pixel;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

struct Side {
    const char* name;
    void (*run)(benchmark::State&);
};

// Each round runs every side once, so that all see the same machine state.
inline void registerRounds(int rounds, std::initializer_list<Side> sides) {
    for (int round = 0; round < rounds; ++round)
        for (const Side& side : sides)
            benchmark::RegisterBenchmark(side.name, side.run)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
}

// Collects each run's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) {
                times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
                cpuTimes[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::vector<double>> cpuTimes;
};

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Prints the wall-time and CPU-time ratios of two sides' medians; false when either did not run
// (filtered out).
inline bool printRatio(RatioReporter& reporter, const std::string& over, const std::string& under,
                       const char* label, double target) {
    auto& t = reporter.times;
    if (t[over].empty() || t[under].empty()) return false;
    double ratio = median(t[over]) / median(t[under]);
    auto& c = reporter.cpuTimes;
    double cpuRatio = median(c[over]) / median(c[under]);
    std::printf("%s, wall time: %.3f (median of %zu rounds; target <= %.2f: %s)\n", label, ratio,
                t[over].size(), target, ratio <= target ? "met" : "NOT met");
    std::printf("%s, main-thread CPU time: %.3f\n", label, cpuRatio);
    return true;
}

}  // namespace sdl_bench
