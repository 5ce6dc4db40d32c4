#pragma once

#include <string>
#include <vector>

#include "tools/sim/SimOptions.h"
#include "tools/sim/Simulator.h"

namespace pelko::sim {

// The CSV text of the runs' rows, header first.
std::string csvText(const std::vector<SimRun>& runs);

// Writes DIR/report.csv, the plots (when gnuplot is on the path) and DIR/report.html, each
// under a temporary name renamed at the end; false with error set on any failure.
bool writeReport(const SimOptions& options, const std::vector<SimRun>& runs, std::string& error);

}  // namespace pelko::sim
