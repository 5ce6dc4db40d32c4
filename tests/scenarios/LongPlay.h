// A long scripted game shared by the tests that stop the real program part way: a saved house,
// the prologue, then a second of play at a time, each followed by a dump.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace long_play {

constexpr long long kEpoch = 1800000000;
constexpr int kPrologueFrames = 210 + 1 + 1;  // 3.5 s of title, the tap, one frame
constexpr int kTripAtSecond = 300;            // seconds of house play before the background trip
constexpr int kTripSeconds = 30;
constexpr int kPlaySeconds = 1500;
constexpr long long kHouseSaveTime = kEpoch - 60;

// A house of 25 with arrivals open all run long, so sweeps always find someone to defeat.
inline void writeHouse(const std::string& dir) {
    auto b = pelko_test::SavedGameBuilder::newGame().set({{"canCreateNeet", 1},
                                                          {"createStartTime", kEpoch - 100},
                                                          {"createTimeMax", 28800},
                                                          {"createNeetCount", 1},
                                                          {"saveTime", kHouseSaveTime}});
    for (int i = 0; i < 25; ++i) b.neet((i % 3 + 1) * 5, 3 + i % 3);
    b.set("neetNum", 25).set("saveNeetNum", 25).writeStore(dir);
}

// The prologue, then a second of play at a time (a finger sweeps the room, 60 frames in all)
// each followed by a dump to `progress` (written whole, so the file always holds the last
// complete one); one trip to the background. Every frame before the trip is play in the house
// after the prologue; the trip moves the clock kTripSeconds without a frame.
inline std::string script(const std::string& progress) {
    std::string s = readAll(std::string(PELKO_SCENARIO_DIR) + "/prologue.script");
    if (!s.empty() && s.back() != '\n') s += '\n';
    for (int second = 0; second < kPlaySeconds; ++second) {
        if (second == kTripAtSecond)
            s += "background\nwait " + std::to_string(kTripSeconds) + "\nforeground\n";
        const int y = 300 + second % 8 * 60;
        s += "down 60 " + std::to_string(y) + "\n";
        for (int i = 1; i <= 8; ++i)
            s += "frames 1\nmove " + std::to_string(60 + 65 * i) + " " + std::to_string(y + 25 * i) + "\n";
        s += "up 580 " + std::to_string(y + 200) + "\nframes 52\ndump " + progress + "\n";
    }
    return s;
}

// Ticks of house play (1/60 s) the clock had reached at `clock` seconds in the script above.
inline long long playTicksAt(long long clock) {
    const long long ticks = (clock - kEpoch) * 60;
    const long long tripStart = kPrologueFrames + kTripAtSecond * 60LL;
    const long long inTrip = std::clamp(ticks - tripStart, 0LL, kTripSeconds * 60LL);
    return std::max(0LL, ticks - inTrip - kPrologueFrames);
}

// Ticks of house play a dump of that script had reached.
inline long long playTicksOf(const nlohmann::json& dump) {
    return dump["frame"].get<long long>() - kPrologueFrames;
}

inline long long stored(const nlohmann::json& store, const char* key) {
    return store.contains(key) ? store[key].get<long long>() : -1;
}

// Starts the program again on `dataDir` and reads what it loaded (its first dump): it must say
// nothing and keep nothing aside as damaged. The caller checks the exit code (fatal there).
inline ScenarioResult restartOn(const std::string& dataDir) {
    Scenario next;
    next.dataDir = dataDir;
    next.prologue = false;
    next.script = "dump @0\nframes 1\n";
    next.dumpsInScript = 1;
    ScenarioResult again = runScenario(next);
    EXPECT_EQ(again.stderrText.find("pelko:"), std::string::npos) << again.stderrText;
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
    return again;
}

}  // namespace long_play
