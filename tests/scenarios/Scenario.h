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

// A run in the house from the save in dataDir: the title's commands go to a first dump (so its
// sounds and host commands are not the house's), then the script. Expects exit 0, every dump of
// the script written, and nothing missing in any dump.
ScenarioResult playInHouse(const std::string& dataDir, const std::string& script, int dumps,
                           std::vector<std::string> args = {});

std::string readAll(const std::string& path);  // the whole file; "" when it cannot be read
std::string quote(const std::string& s);       // one word for the shell, whatever it holds

// A point in design coordinates and the script lines that touch it.
struct Pt {
    float x = 0, y = 0;
};
std::string num(float v);  // the shortest text that reads back as the same float
std::string at(const char* command, Pt p);
std::string tap(Pt p);

// A folder removed when the object goes.
using TempDir = engine::TempFolder;
