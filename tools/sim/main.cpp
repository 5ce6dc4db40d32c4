// pelko-sim: plays a seeded player model on the real game for days of virtual time and writes
// a report (CSV, plots, HTML) for the people who tune the tables.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "actors/BalanceTables.h"
#include "tools/sim/Batch.h"
#include "tools/sim/Report.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/TablesFile.h"

namespace {

int refuse(const std::string& error) {
    std::fprintf(stderr, "pelko-sim: %s\nsee pelko-sim --help\n", error.c_str());
    return 2;
}

// The output folder as mkdir without -p makes it: only its last part may be missing.
bool makeOut(const std::string& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(out, ec)) return true;
    if (fs::exists(out, ec)) {
        error = "--out " + out + " is not a folder";
        return false;
    }
    const fs::path parent = fs::path(out).lexically_normal().parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        error = "--out " + out + ": the folder " + parent.string() + " does not exist";
        return false;
    }
    if (!fs::create_directory(out, ec)) {
        error = "cannot make " + out + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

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
            return refuse(error);
        case ParseResult::Run:
            break;
    }
    BalanceTables tables = ShippedBalanceTables();
    for (const std::string& file : options.tables)
        if (!applyTablesFile(file, tables, error)) {
            std::fprintf(stderr, "pelko-sim: %s\n", error.c_str());
            return 2;
        }
    if (options.checkOnly) return 0;
    SetBalanceTables(tables);
    if (!makeOut(options.out, error)) return refuse(error);
    std::vector<SimRun> runs;
    if (!runBatch(options, runs, error)) {
        std::fprintf(stderr, "pelko-sim: %s\n", error.c_str());
        return 1;
    }
    if (!writeReport(options, runs, error)) {
        std::fprintf(stderr, "pelko-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("pelko-sim: report in %s/report.html\n", options.out.c_str());
    return 0;
}
