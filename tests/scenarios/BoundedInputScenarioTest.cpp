// Input the program is handed is bounded: a script that is no regular file or too large, and
// a clock pushed past what the game can count, are refused with one line and status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "Scenario.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string stderrText;
};

Outcome pelkoOnScript(const std::string& script, const std::string& extra = "") {
    TempDir work;
    const std::string cmd = "timeout 60 " + quote(PELKO_PROGRAM) + " --headless --script " + quote(script) +
                            " " + extra + " 2>" + quote(work.path() + "/stderr.txt") + " >/dev/null";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128, readAll(work.path() + "/stderr.txt")};
}

TEST(BoundedInput, ScriptsThatAreNoRegularFileOrTooLargeAreRefused) {
    TempDir dir;
    const std::string big = dir.path() + "/big.script";
    { std::ofstream(big) << "frames 1\n"; }
    fs::resize_file(big, (64u << 20) + 1);  // sparse: no disk used
    struct Case {
        const char* name;
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {"a device that never ends", "/dev/zero", "it is not a regular file"},
        {"a folder", dir.path(), "it is not a regular file"},
        {"over 64 MiB", big, "it is larger than 64 MiB"},
        {"absent", dir.path() + "/absent.script", "cannot read it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = pelkoOnScript(c.path);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(o.stderrText, "pelko: cannot read the script " + c.path + ": " + c.why + "\n");
    }
}

// The clock counts microseconds in an int64: any line that would move it past 9223372036854 s (an
// advance, frames, a wait, a tap's frame, also in the background, or --frames) is a bad script
// line, refused before it runs, not a wrapped clock in the save. 2038 (2^31 s) is no limit: the
// game counts its clock in 64 bits.
TEST(BoundedInput, EveryLinePastTheClockLimitEndsTheRunWithTwo) {
    constexpr long long kLimit = 9223372036854LL, kEpoch = 2147483647LL;
    // From the epoch to one second before the limit, in advances a script line can hold.
    std::string toLastSecond;
    long long left = kLimit - 1 - kEpoch;
    int lines = 0;
    for (; left > 0; ++lines) {
        const long long step = std::min(left, 999999999LL);
        toLastSecond += "advance " + std::to_string(step) + "\n";
        left -= step;
    }
    struct Case {
        const char* name;
        bool nearLimit;  // the script starts one second before the limit
        const char* script;
        const char* extra;
        int refusedLine;  // of the lines after the start; 0: the run fits (or --frames is refused)
        const char* refused;
    };
    const Case cases[] = {
        {"frames across 2^31", false, "frames 600\nadvance 100000\nframes 60\n", "", 0, ""},
        {"an advance to the limit", true, "advance 1\n", "", 0, ""},
        {"an advance a microsecond past", true, "advance 1.000001\n", "", 1, "advance"},
        {"frames up to the limit", true, "frames 60\n", "", 0, ""},
        {"one frame past", true, "frames 61\n", "", 1, "frames"},
        {"frames over two lines", true, "frames 30\nframes 31\n", "", 2, "frames"},
        {"a wait up to the limit", true, "wait 1\n", "", 0, ""},
        {"a wait a microsecond past", true, "wait 1.000001\n", "", 1, "wait"},
        {"a tap's frame", true, "frames 60\ntap 320 568\n", "", 2, "tap"},
        {"a frame after an advance", true, "advance 0.99\nframes 1\n", "", 2, "frames"},
        {"a frame fitting after an advance", true, "advance 0.98\nframes 1\n", "", 0, ""},
        {"a wait in the background", true, "background\nwait 2\nforeground\n", "", 2, "wait"},
        {"--frames after the script", true, "frames 60\n", "--frames 1", 0, "--frames 1"},
    };
    TempDir dir;
    const std::string script = dir.path() + "/run.script";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(script) << (c.nearLimit ? toLastSecond : "") << c.script;
        Outcome o = pelkoOnScript(script, "--epoch " + std::to_string(kEpoch) + " " + c.extra);
        if (*c.refused == 0) {
            EXPECT_EQ(o.exitCode, 0) << o.stderrText;
            continue;
        }
        EXPECT_EQ(o.exitCode, 2);
        const std::string what =
            c.refusedLine == 0
                ? std::string(c.refused)
                : script + ": line " + std::to_string(lines + c.refusedLine) + ": " + c.refused;
        EXPECT_NE(o.stderrText.find("pelko: " + what +
                                    " would take the clock past 9223372036854, the furthest it counts"),
                  std::string::npos)
            << o.stderrText;
    }
}

// A dump and a screenshot appear whole under their names and leave no .part behind.
TEST(BoundedInput, DumpsAndScreenshotsAreWrittenWhole) {
    // Pictures are drawn by the window backend's renderer, also off-screen.
    if (!PELKO_HAVE_WINDOW) GTEST_SKIP() << "this build has no window backend to draw a screenshot";
    TempDir dir;
    const std::string script = dir.path() + "/run.script";
    std::ofstream(script) << "frames 2\ndump " << dir.path() << "/a.json\nscreenshot " << dir.path()
                          << "/a.png\n";
    Outcome o = pelkoOnScript(script);
    ASSERT_EQ(o.exitCode, 0) << o.stderrText;
    EXPECT_TRUE(fs::file_size(dir.path() + "/a.json") > 100);
    EXPECT_TRUE(fs::file_size(dir.path() + "/a.png") > 100);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".part") << e.path();
}

}  // namespace
