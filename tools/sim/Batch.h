#pragma once

#include <string>
#include <vector>

#include "tools/sim/SimOptions.h"
#include "tools/sim/Simulator.h"

namespace pelko::sim {

// The options' runs, in seed order, spread over options.jobs processes: the game is one per
// process, so a run in parallel needs a process of its own. False with a one-line error when a
// run or a process fails.
bool runBatch(const SimOptions& options, std::vector<SimRun>& runs, std::string& error);

// A run as lines of text and back, for a child process to hand its runs over.
std::string encodeRun(const SimRun& run);
bool decodeRuns(const std::string& text, std::vector<SimRun>& runs);

}  // namespace pelko::sim
