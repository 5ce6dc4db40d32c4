// The real program's data folder losing, at a cut, every write it had not synced (the preloaded
// power-cut shim), part way through a long scripted game; the next start on the same folder is
// compared with the play before the cut.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "LongPlay.h"
#include "Scenario.h"

namespace {

namespace fs = std::filesystem;
using namespace long_play;

// pelko on `script` in `data` under the shim, cut after the `after`th write or sync there (0:
// never); the shim's log and the copies of `progress` at each sync go beside it in `work`.
// Its wait status.
int runUnderShim(const std::string& script, const std::string& data, const std::string& work,
                 const std::string& progress, long long after) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open((work + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        setenv("LD_PRELOAD", PELKO_POWER_CUT_SHIM, 1);
        // A sanitized program wants its runtime first; the shim has none of its own.
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        setenv("PELKO_CUT_DIR", data.c_str(), 1);
        setenv("PELKO_CUT_AFTER", std::to_string(after).c_str(), 1);
        setenv("PELKO_CUT_LOG", (work + "/cut.log").c_str(), 1);
        setenv("PELKO_CUT_MARK", progress.c_str(), 1);
        execl(PELKO_PROGRAM, PELKO_PROGRAM, "--headless", "--script", script.c_str(), "--data", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::string integrity(const std::string& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return verdict;
}

// What a save holds that a dump of the same save must agree with.
void expectSameSave(const nlohmann::json& loaded, const nlohmann::json& was, const char* which) {
    for (const char* key : {"money", "exp", "createNeetCount", "saveNeetNum"})
        EXPECT_EQ(stored(loaded, key), stored(was, key)) << key << " against " << which;
    for (long long n = 1; n <= stored(was, "saveNeetNum"); ++n)
        for (const std::string key : {"nowNeetType", "nowNeetLife"})
            EXPECT_EQ(stored(loaded, (key + std::to_string(n)).c_str()),
                      stored(was, (key + std::to_string(n)).c_str()))
                << key << n << " against " << which;
}

// Cut at points spread over a whole run's writes and syncs in the data folder, at either side of
// every sync group during play, and at a few seeded random points (the seed is printed;
// PELKO_CUT_SEED replays them). After each cut the program starts again without the shim: it
// opens the save as it is (nothing moved aside, nothing told, the file whole), and what it
// loads is a save the play had, no older than the save the data folder last synced: the shim
// copies the last complete dump at every sync of a file there, and that dump's saveTime was
// committed before the sync. At most a minute of house play is lost against the last dump
// before the cut; a whole-second stamp may read up to 1 s early.
TEST(PowerCut, ACutAnywhereKeepsTheLastSyncedSaveAndLosesAtMostAMinute) {
    TempDir work;
    const std::string playScript = work.path() + "/play.script";
    const std::string progress = work.path() + "/progress.json";
    const std::string synced = progress + ".synced";
    std::ofstream(playScript) << script(progress);

    // A whole run under the shim, cutting nothing: its log gives the points to cut at.
    std::vector<long long> syncs;
    long long events = 0;
    {
        TempDir data;
        writeHouse(data.path());
        const int status = runUnderShim(playScript, data.path(), work.path(), progress, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(work.path() + "/stderr.txt");
        ASSERT_EQ(nlohmann::json::parse(readAll(progress))["frame"], kPrologueFrames + kPlaySeconds * 60LL);
        std::istringstream log(readAll(work.path() + "/cut.log"));
        long long n = 0, lastSync = -100;
        std::string kind, name;
        while (log >> n >> kind >> name) {
            events = n;
            if (kind != "s") continue;
            if (n > lastSync + 10) syncs.push_back(n);  // the first sync of a group
            lastSync = n;
        }
    }
    std::printf("a whole run: %lld writes and syncs in the data folder, %zu sync groups\n", events,
                syncs.size());
    ASSERT_GT(events, 100);

    std::vector<long long> cuts;
    for (int percent : {1, 5, 15, 30, 45, 60, 75, 90, 99}) cuts.push_back(events * percent / 100);
    // Each side of a group of syncs in play (not the first, at the open): the last write before
    // it and its first sync.
    for (size_t i = 1; i < syncs.size(); i += std::max<size_t>(1, syncs.size() / 4)) {
        cuts.push_back(syncs[i] - 1);
        cuts.push_back(syncs[i]);
    }
    const char* given = std::getenv("PELKO_CUT_SEED");
    const unsigned seed =
        given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("seed %u (PELKO_CUT_SEED=%u replays the random points)\n", seed, seed);
    std::mt19937 random(seed);
    for (int i = 0; i < 4; ++i)
        cuts.push_back(std::uniform_int_distribution<long long>(1, events - 1)(random));

    long long mostLost = 0;
    int inHouse = 0;
    for (const long long after : cuts) {
        SCOPED_TRACE("cut after " + std::to_string(after) + " of " + std::to_string(events));
        TempDir data;
        writeHouse(data.path());
        fs::remove(progress);
        fs::remove(synced);
        const int status = runUnderShim(playScript, data.path(), work.path(), progress, after);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "no cut: " << readAll(work.path() + "/stderr.txt");

        ScenarioResult again = restartOn(data.path());
        ASSERT_EQ(again.exitCode, 0) << again.stderrText;
        EXPECT_EQ(integrity(data.path() + "/settings.sqlite"), "ok");
        ASSERT_FALSE(again.dumps[0].is_null());
        const nlohmann::json& loaded = again.dumps[0]["store"];
        ASSERT_EQ(stored(loaded, "save"), 1);
        const long long saveTime = stored(loaded, "saveTime");

        if (fs::exists(synced)) {
            const auto atSync = nlohmann::json::parse(readAll(synced));
            EXPECT_GE(saveTime, stored(atSync["store"], "saveTime")) << "older than the save last synced";
            if (saveTime == stored(atSync["store"], "saveTime"))
                expectSameSave(loaded, atSync["store"], "the sync");
        } else {
            EXPECT_GE(saveTime, kHouseSaveTime);
        }
        if (!fs::exists(progress)) continue;  // cut in the title, before the first dump
        const auto before = nlohmann::json::parse(readAll(progress));
        ASSERT_EQ(before["scene"], "main");
        ++inHouse;
        EXPECT_LE(saveTime, before["clock"].get<long long>() + 1) << "a save the play never had";
        if (saveTime == stored(before["store"], "saveTime"))
            expectSameSave(loaded, before["store"], "the last dump");
        const long long lost = playTicksOf(before) - playTicksAt(saveTime);
        mostLost = std::max(mostLost, lost);
        EXPECT_LE(lost, 61 * 60) << "saved at " << saveTime << ", the play had reached frame "
                                 << before["frame"];
    }
    std::printf("%zu cuts, %d in the house; at most %.2f s of play lost since the last dump\n", cuts.size(),
                inHouse, mostLost / 60.0);
    EXPECT_GE(inHouse, static_cast<int>(cuts.size()) / 2);
}

}  // namespace
