// pelko-sim: plays a seeded player model on the real game for days of virtual time and writes
// a report (CSV, plots, HTML) for the people who tune the tables.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sim/Report.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/Simulator.h"

int main(int argc, char** argv) {
    using namespace pelko::sim;
    SimOptions options;
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    switch (parseSimOptions(args, options, error)) {
        case ParseResult::Help:
            std::fputs(simUsage().c_str(), stdout);
            return 0;
        case ParseResult::Bad:
            std::fprintf(stderr, "pelko-sim: %s\n%s", error.c_str(), simUsage().c_str());
            return 2;
        case ParseResult::Run:
            break;
    }
    std::vector<SimRun> runs;
    Simulator sim(options);
    for (int k = 0; k < options.runs; ++k) {
        runs.push_back(sim.run(k + 1, options.seed + static_cast<uint32_t>(k)));
        if (runs.back().rows.empty()) {
            std::fprintf(stderr, "pelko-sim: run %d failed (no data folder)\n", k + 1);
            return 1;
        }
    }
    if (!writeReport(options, runs, error)) {
        std::fprintf(stderr, "pelko-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("pelko-sim: report in %s/report.html\n", options.out.c_str());
    return 0;
}
