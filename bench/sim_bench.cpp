// pelko-sim's speed: a 30-day run of 6 visits of 5 minutes a day (15 hours of frames at 60 per
// second, the rest as time away), the designer's default player. Target: well under a minute.
#include <benchmark/benchmark.h>

#include "bench/CheckedMain.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/Simulator.h"

namespace {

void BM_ThirtyDaysOfSixFiveMinuteVisits(benchmark::State& state) {
    pelko::sim::SimOptions o;
    o.days = 30;
    o.visitsPerDay = 6;
    o.minutesPerVisit = 5;
    o.out = "unused";
    int64_t frames = 0;
    for (auto _ : state) {
        const pelko::sim::SimRun run = pelko::sim::Simulator(o).run(1, 1);
        benchmark::DoNotOptimize(run.rows.data());
        frames += int64_t{o.days} * o.visitsPerDay * o.minutesPerVisit * 60 * 60;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThirtyDaysOfSixFiveMinuteVisits)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

PELKO_BENCHMARK_MAIN()
