// The real program killed from outside (SIGKILL) at random moments of real time while it plays
// a scripted game; the next start on the same folder is compared with the play before the kill.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "LongPlay.h"
#include "Scenario.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using namespace long_play;

// pelko on the script in `data`, its output in `work`; killed after `killAfter` unless it ends
// first. Its wait status.
int runKilledAfter(const std::string& script, const std::string& data, const std::string& work,
                   std::chrono::microseconds killAfter) {
    const std::string err = work + "/stderr.txt";
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl(PELKO_PROGRAM, PELKO_PROGRAM, "--headless", "--script", script.c_str(), "--data", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() - started < killAfter)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return status;
}

bool killed(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Killed at seeded random moments of real time (the seed is printed; PELKO_KILL_SEED replays
// one): the last complete dump is the play known before the kill. The next start opens the
// save as it is (nothing moved aside, nothing told), and what it loads was saved at most 60 s
// of house play before that dump: a whole-second stamp may read up to 1 s early.
TEST(SaveKill, ASigkillAtRandomMomentsLosesAtMostAMinuteOfPlay) {
    const char* given = std::getenv("PELKO_KILL_SEED");
    const unsigned seed =
        given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("seed %u (PELKO_KILL_SEED=%u replays these moments)\n", seed, seed);
    std::mt19937 random(seed);

    // Whole runs first: that the script plays to its end, and how long it takes here (the
    // quicker of two, the first being cold).
    TempDir work;
    const std::string playScript = work.path() + "/play.script";
    const std::string progress = work.path() + "/progress.json";
    std::ofstream(playScript) << script(progress);
    Clock::duration whole = std::chrono::minutes(2);
    for (int run = 0; run < 2; ++run) {
        const auto started = Clock::now();
        TempDir data;
        writeHouse(data.path());
        const int status = runKilledAfter(playScript, data.path(), work.path(), std::chrono::minutes(2));
        whole = std::min(whole, Clock::now() - started);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(work.path() + "/stderr.txt");
        const auto end = nlohmann::json::parse(readAll(progress));
        ASSERT_EQ(end["frame"], kPrologueFrames + kPlaySeconds * 60LL);
        ASSERT_EQ(end["scene"], "main");
    }
    const auto wholeUs = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();
    std::printf("a whole run: %.3f s\n", wholeUs / 1e6);

    int killedInHouse = 0, endedFirst = 0;
    long long mostLost = 0;
    for (int round = 0; round < 12; ++round) {
        // From the first frames to three quarters of the way: runs vary by more than a tenth
        // (the syncs), and the play is alike all along, trips and autosaves in the first half.
        const auto after = std::chrono::microseconds(
            std::uniform_int_distribution<long long>(wholeUs / 50, wholeUs * 3 / 4)(random));
        SCOPED_TRACE("round " + std::to_string(round) + ": killed after " + std::to_string(after.count()) +
                     " us");
        TempDir data;
        writeHouse(data.path());
        fs::remove(progress);
        const int status = runKilledAfter(playScript, data.path(), work.path(), after);
        if (!killed(status)) {
            // Quicker than the whole runs were: no kill to judge.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << readAll(work.path() + "/stderr.txt");
            ++endedFirst;
            continue;
        }

        ScenarioResult again = restartOn(data.path());
        ASSERT_EQ(again.exitCode, 0) << again.stderrText;
        ASSERT_FALSE(again.dumps[0].is_null());
        const nlohmann::json& loaded = again.dumps[0]["store"];
        ASSERT_EQ(stored(loaded, "save"), 1);
        const long long saveTime = stored(loaded, "saveTime");

        if (!fs::exists(progress)) continue;  // killed in the title, before the first dump
        const auto before = nlohmann::json::parse(readAll(progress));
        ASSERT_EQ(before["scene"], "main");
        ++killedInHouse;
        const long long known = before["frame"].get<long long>() - kPrologueFrames;
        const long long lost = known - playTicksAt(saveTime);
        mostLost = std::max(mostLost, lost);
        EXPECT_LE(lost, 61 * 60) << "saved at " << saveTime << ", the play had reached frame "
                                 << before["frame"];
        const nlohmann::json& was = before["store"];
        if (saveTime == stored(was, "saveTime")) {
            // The last save before that dump is what loads, all of it.
            for (const char* key : {"money", "exp", "createNeetCount", "saveNeetNum"})
                EXPECT_EQ(stored(loaded, key), stored(was, key)) << key;
            for (long long n = 1; n <= stored(was, "saveNeetNum"); ++n)
                for (const std::string key : {"nowNeetType", "nowNeetLife"})
                    EXPECT_EQ(stored(loaded, (key + std::to_string(n)).c_str()),
                              stored(was, (key + std::to_string(n)).c_str()))
                        << key << n;
        } else {
            // A save came after that dump, before the next one was whole.
            EXPECT_GT(saveTime, stored(was, "saveTime"));
            EXPECT_LE(saveTime, before["clock"].get<long long>() + 1);
        }
    }
    std::printf(
        "%d of 12 kills in the house, %d runs ended first; at most %.2f s of play lost since the "
        "last dump\n",
        killedInHouse, endedFirst, mostLost / 60.0);
    EXPECT_GE(killedInHouse, 6);
}

}  // namespace
