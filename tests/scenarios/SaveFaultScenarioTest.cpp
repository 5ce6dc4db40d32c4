// The real program on a disk that fails, through the system calls themselves (strace injects
// the errors): a read error never costs the save, a save that fails is told and ends with 1.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

namespace fs = std::filesystem;

struct FaultRun {
    int exitCode = -1;
    std::string stderrText;
    nlohmann::json dump;
};

// pelko headless on the prologue, a save to the background and back, under strace's `inject`.
FaultRun pelkoUnder(const std::string& data, const std::string& inject, const std::string& onPath) {
    TempDir work;
    const std::string script = work.path() + "/run.script";
    std::ofstream(script) << readAll(std::string(PELKO_SCENARIO_DIR) + "/prologue.script")
                          << "\nframes 60\nbackground\nforeground\nframes 10\n";
    // The leak checker stops the world by tracing the process, which it cannot do under strace;
    // the same runs are leak-checked without the faults elsewhere.
    std::string cmd =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq -o /dev/null -P " +
        quote(onPath) + " -e trace=" + inject.substr(0, inject.find(':')) + " -e inject=" + inject + " " +
        quote(PELKO_PROGRAM) + " --headless --script " + quote(script) + " --data " + quote(data) +
        " --dump " + quote(work.path() + "/end.json") + " 2>" + quote(work.path() + "/stderr.txt") +
        " >/dev/null";
    FaultRun r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    r.stderrText = readAll(work.path() + "/stderr.txt");
    if (fs::exists(work.path() + "/end.json"))
        r.dump = nlohmann::json::parse(readAll(work.path() + "/end.json"));
    return r;
}

// The save's rows, key=value in key order, read from a copy of it and its -wal (SQLite would
// write the -shm beside the file it reads).
std::string rowsOf(const std::string& path) {
    TempDir copy;
    const std::string p = copy.path() + "/copy.sqlite";
    std::error_code ec;
    fs::copy_file(path, p, ec);
    if (fs::exists(path + "-wal")) fs::copy_file(path + "-wal", p + "-wal", ec);
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY key", -1, &s, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + "=" +
                       reinterpret_cast<const char*>(sqlite3_column_text(s, 1)) + "\n";
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

std::vector<std::string> listing(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

pelko_test::SavedGameBuilder savedGame() {
    return pelko_test::SavedGameBuilder::newGame().set("money", 4321).neet(0, 3).neet(1, 2).set("neetNum", 2);
}

// An EIO at the Nth read of the save, once or from then on, for N = 1 … 20: the save is never
// moved aside nor written over; once it loads whole, and when the error lasts the run says so,
// plays a new game that writes nothing and ends with 1.
TEST(SaveFaults, ReadErrorsAtOpenNeverCostTheSave) {
    int lasting = 0, once = 0, afterOpen = 0;
    for (int n = 1; n <= 20; ++n) {
        for (const bool lasts : {false, true}) {
            SCOPED_TRACE("EIO at read " + std::to_string(n) + (lasts ? " and after" : ""));
            TempDir data;
            savedGame().writeStore(data.path());
            const std::string save = data.path() + "/settings.sqlite";
            const std::string before = rowsOf(save);
            ASSERT_NE(before.find("money=4321"), std::string::npos);
            FaultRun r = pelkoUnder(data.path(),
                                    "pread64:error=EIO:when=" + std::to_string(n) + (lasts ? "+" : ""), save);
            for (const auto& name : listing(data.path()))
                EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name << "\n" << r.stderrText;
            if (r.stderrText.find("pelko: your saved game could not be read") != std::string::npos) {
                ++lasting;
                EXPECT_TRUE(lasts);
                EXPECT_EQ(r.exitCode, 1);
                EXPECT_NE(r.stderrText.find("it is untouched at " + save), std::string::npos);
                // Byte for byte when the error came while checking; a save already read whole may
                // have been turned to WAL mode (its header) before the error.
                EXPECT_EQ(rowsOf(save), before);
                EXPECT_EQ(listing(data.path()), std::vector<std::string>{"settings.sqlite"});
            } else if (lasts && r.exitCode == 1) {
                // Read well, then the disk failed in play: the saves that failed are told and
                // the save on disk is the one read.
                ++afterOpen;
                EXPECT_NE(r.stderrText.find("pelko: progress could not be saved"), std::string::npos)
                    << r.stderrText;
                EXPECT_NE(rowsOf(save).find("money=4321"), std::string::npos);
            } else {
                ++once;
                EXPECT_EQ(r.exitCode, 0) << r.stderrText;
                ASSERT_FALSE(r.dump.is_null());
                EXPECT_EQ(r.dump["state"]["money"], 4321);
            }
        }
    }
    EXPECT_GT(lasting, 0);
    std::printf("runs: %d with a read error lasting from the open, %d lasting from play, %d passing\n",
                lasting, afterOpen, once);
}

// Every write to the -wal fails as on a full disk: the game plays on, says once that progress
// could not be saved, and ends with 1; the save on disk is the one from before.
TEST(SaveFaults, AFullDiskDuringPlayIsToldAndEndsWithOne) {
    TempDir data;
    savedGame().writeStore(data.path());
    const std::string save = data.path() + "/settings.sqlite";
    FaultRun r = pelkoUnder(data.path(), "pwrite64:error=ENOSPC:when=1+", save + "-wal");
    EXPECT_EQ(r.exitCode, 1) << r.stderrText;
    const std::string line = "pelko: progress could not be saved (commit failed: database or disk is full)";
    const size_t at = r.stderrText.find(line);
    EXPECT_NE(at, std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stderrText.find(line, at + 1), std::string::npos) << "told more than once";
    EXPECT_NE(r.stderrText.find("pelko: the last save did not reach the disk"), std::string::npos);
    ASSERT_FALSE(r.dump.is_null());
    EXPECT_EQ(r.dump["scene"], "main");
}

std::string storedValue(const std::string& path, const std::string& key) {
    const std::string rows = "\n" + rowsOf(path);
    const size_t at = rows.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 2;
    return rows.substr(from, rows.find('\n', from) - from);
}

// A new game played for a random while and killed (no background, no flush): the next start
// finds the game as it was at most 60 s of play before the kill.
TEST(SaveFaults, AKillDuringPlayLosesAtMostAMinute) {
    std::mt19937 random(27);
    for (int round = 0; round < 6; ++round) {
        const int frames = std::uniform_int_distribution<int>(30 * 60, 6 * 60 * 60)(random);
        SCOPED_TRACE("killed after " + std::to_string(frames) + " frames in the house");
        TempDir data;
        Scenario s;
        s.dataDir = data.path();
        s.script = "frames " + std::to_string(frames) + "\ndump @0\nkill\n";
        s.dumpsInScript = 1;
        ScenarioResult r = runScenario(s);
        ASSERT_EQ(r.dumps.size(), 1u) << r.stderrText;
        const long long killedAt = r.dumps[0]["clock"];
        const std::string save = data.path() + "/settings.sqlite";
        const std::string saveTime = storedValue(save, "saveTime");
        if (frames < 60 * 60) {
            // Under a minute in the house: nothing was due yet.
            EXPECT_EQ(storedValue(save, "save"), "") << saveTime;
            continue;
        }
        ASSERT_EQ(storedValue(save, "save"), "1");
        ASSERT_FALSE(saveTime.empty());
        EXPECT_LE(killedAt - std::stoll(saveTime), 60);
        EXPECT_GE(killedAt - std::stoll(saveTime), 0);
        // The next start plays that save.
        Scenario next;
        next.dataDir = data.path();
        next.script = "frames 2\n";
        next.args = {"--epoch", std::to_string(killedAt)};
        ScenarioResult again = runScenario(next);
        ASSERT_EQ(again.exitCode, 0) << again.stderrText;
        EXPECT_EQ(again.dump["scene"], "main");
        EXPECT_EQ(std::to_string(again.dump["store"]["saveTime"].get<long long>()), saveTime);
    }
}

// Infinities, NaNs and words in the keys the game reads but never rewrites: the game plays,
// the keys read as their defaults and every dump is written.
TEST(SaveFaults, NonFiniteStoredValuesNeitherCrashNorFailADump) {
    TempDir data;
    savedGame()
        .literal("defeat1", "9e999")
        .literal("defeat2", "-9e999")
        .literal("isNewZukan1", "'NaN'")
        .literal("isNewDiary1", "9e999")
        .literal("isRevue", "-9e999")
        .literal("runAwayTime1", "9e999")
        .writeStore(data.path());
    Scenario s;
    s.dataDir = data.path();
    s.script = "dump @0\nframes 120\n";
    s.dumpsInScript = 1;
    ScenarioResult r = runScenario(s);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.dumps.size(), 1u) << r.stderrText;
    ASSERT_FALSE(r.dump.is_null()) << r.stderrText;
    EXPECT_EQ(r.dump["scene"], "main");
    EXPECT_EQ(r.dump["state"]["money"], 4321);
    EXPECT_EQ(r.dump["store"]["defeat1"], "inf");
    EXPECT_EQ(r.dump["store"]["defeat2"], "-inf");
}

}  // namespace
