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

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long long kEpoch = 1800000000;
constexpr int kPrologueFrames = 210 + 1 + 1;  // 3.5 s of title, the tap, one frame
constexpr int kTripAtSecond = 300;            // seconds of house play before the background trip
constexpr int kTripSeconds = 30;
constexpr int kPlaySeconds = 1500;

// A house of 25 with arrivals open all run long, so sweeps always find someone to defeat.
void writeHouse(const std::string& dir) {
    auto b = pelko_test::SavedGameBuilder::newGame().set({{"canCreateNeet", 1},
                                                          {"createStartTime", kEpoch - 100},
                                                          {"createTimeMax", 28800},
                                                          {"createNeetCount", 1},
                                                          {"saveTime", kEpoch - 60}});
    for (int i = 0; i < 25; ++i) b.neet((i % 3 + 1) * 5, 3 + i % 3);
    b.set("neetNum", 25).set("saveNeetNum", 25).writeStore(dir);
}

// The prologue, then a second of play at a time (a finger sweeps the room, 60 frames in all)
// each followed by a dump to `progress` (written whole, so the file always holds the last
// complete one); one trip to the background. Every frame before the trip is play in the house
// after the prologue; the trip moves the clock kTripSeconds without a frame.
std::string killScript(const std::string& progress) {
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
long long playTicksAt(long long clock) {
    const long long ticks = (clock - kEpoch) * 60;
    const long long tripStart = kPrologueFrames + kTripAtSecond * 60LL;
    const long long inTrip = std::clamp(ticks - tripStart, 0LL, kTripSeconds * 60LL);
    return std::max(0LL, ticks - inTrip - kPrologueFrames);
}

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

long long stored(const nlohmann::json& store, const char* key) {
    return store.contains(key) ? store[key].get<long long>() : -1;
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
    const std::string script = work.path() + "/play.script";
    const std::string progress = work.path() + "/progress.json";
    std::ofstream(script) << killScript(progress);
    Clock::duration whole = std::chrono::minutes(2);
    for (int run = 0; run < 2; ++run) {
        const auto started = Clock::now();
        TempDir data;
        writeHouse(data.path());
        const int status = runKilledAfter(script, data.path(), work.path(), std::chrono::minutes(2));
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
        const int status = runKilledAfter(script, data.path(), work.path(), after);
        if (!killed(status)) {
            // Quicker than the whole runs were: no kill to judge.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << readAll(work.path() + "/stderr.txt");
            ++endedFirst;
            continue;
        }

        Scenario next;
        next.dataDir = data.path();
        next.prologue = false;
        next.script = "dump @0\nframes 1\n";
        next.dumpsInScript = 1;
        ScenarioResult again = runScenario(next);
        ASSERT_EQ(again.exitCode, 0) << again.stderrText;
        EXPECT_EQ(again.stderrText.find("pelko:"), std::string::npos) << again.stderrText;
        for (const auto& e : fs::directory_iterator(data.path()))
            EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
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
