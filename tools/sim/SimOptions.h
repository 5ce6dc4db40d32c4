#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelko::sim {

// The player model and the run's shape, as a designer sets them on the command line.
struct SimOptions {
    int days = 0;
    uint32_t seed = 1;
    std::string out;
    int runs = 1;
    int visitsPerDay = 6;
    int minutesPerVisit = 5;
    // The food bought whenever none is served (index into the food list); the most expensive
    // affordable one below it when the money does not reach.
    int food = 1;
    // Frames between taps on a NEET; 0: never taps.
    int tapEvery = 30;
    bool buyWeapons = true;
    // The weapon in hand is upgraded as money allows (with buyWeapons).
    bool upgradeWeapons = true;
    // Frames between candy throws; with more than 0 the candy, once owned, is kept in hand.
    int candyEvery = 0;
    // The offer button is tapped when it shows and the video watched.
    bool watchVideo = true;
    // Tables files whose cells replace the shipped ones for the run, applied in order.
    std::vector<std::string> tables;
    // Only report.csv is written (no plots, no HTML): a sweep's task.
    bool csvOnly = false;
    // The options and tables files are checked and nothing is run.
    bool checkOnly = false;
    // Processes the runs are spread over.
    int jobs = 1;
};

enum class ParseResult { Run, Help, Bad };

// Food names on the command line, by food index.
extern const char* const kFoodNames[5];

ParseResult parseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);
std::string simUsage();

}  // namespace pelko::sim
