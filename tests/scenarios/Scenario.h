#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/TempFolder.h"

// Runs the pelko program headless on a script (the shared prologue first, unless told not to)
// and reads back what it wrote.
struct ScenarioResult {
    int exitCode = -1;
    std::string stderrText;
    nlohmann::json dump;                // the --dump at the end; null when none was written
    std::vector<nlohmann::json> dumps;  // the script's own `dump` commands, in order
};

struct Scenario {
    std::string script;             // the commands after the prologue
    std::vector<std::string> args;  // extra arguments
    bool prologue = true;
    std::string dataDir;    // empty: a fresh temporary folder for this run
    int dumpsInScript = 0;  // `dump @N` placeholders in the script become files read back
};

ScenarioResult runScenario(const Scenario& s);

// A folder removed when the object goes.
using TempDir = engine::TempFolder;
