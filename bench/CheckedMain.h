// A benchmark program's exit status tells whether its own checks held: SkipWithError only marks
// a run, so the reporter here remembers every run that reported an error, and main returns 1.
// `--check` runs each benchmark for a single iteration (its checks once, not its timing), as the
// test command does.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench_check {

// Set by --check: one iteration a benchmark, one round of the alternating ones.
inline bool& checkOnly() {
    static bool on = false;
    return on;
}

// Reads --check (passed on to the library as --benchmark_min_time=0: a single iteration unless a
// benchmark sets its own time) and initializes the library; false on an unknown argument.
inline bool init(int& argc, char** argv) {
    static char tiny[] = "--benchmark_min_time=0";
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--check") == 0) {
            checkOnly() = true;
            argv[i] = tiny;
        }
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

// Remembers every run that reported an error (SkipWithError).
class CheckedReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.error_occurred) failures.push_back(r.benchmark_name() + ": " + r.error_message);
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints the failed checks; true when there were none.
    bool passed() const {
        for (const std::string& f : failures) std::fprintf(stderr, "check failed: %s\n", f.c_str());
        return failures.empty();
    }
    std::vector<std::string> failures;
};

// Runs the registered benchmarks; 0 when every check held, 1 otherwise.
inline int runAll(int argc, char** argv) {
    if (!init(argc, argv)) return 1;
    CheckedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.passed() ? 0 : 1;
}

}  // namespace bench_check

// In place of BENCHMARK_MAIN().
#define PELKO_BENCHMARK_MAIN()                  \
    int main(int argc, char** argv) {           \
        return bench_check::runAll(argc, argv); \
    }
