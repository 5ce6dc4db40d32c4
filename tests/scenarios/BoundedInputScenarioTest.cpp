// Input the program is handed is bounded: a script that is no regular file or too large, and
// a clock pushed past what the game can count, are refused with one line and status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

// The game's clock is whole seconds in an int: any line that would move the harness clock past
// 2147483647 (an advance, frames, a wait, a tap's frame, also in the background, or --frames)
// is a bad script line, refused before it runs, not a wrapped clock in the save.
TEST(BoundedInput, EveryLinePastTheClockLimitEndsTheRunWithTwo) {
    struct Case {
        const char* name;
        const char* epoch;
        const char* script;
        const char* extra;
        const char* refused;  // "" when the run fits: "line N: command", or the option
    };
    // 2147483637 is ten seconds (600 frames) before the limit.
    const Case cases[] = {
        {"advances that fit", "1800000000", "frames 2\nadvance 347483640\nadvance 2\n", "", ""},
        {"an advance past", "1800000000", "frames 2\nadvance 347483640\nadvance 10\nframes 5\n", "",
         "line 3: advance"},
        {"frames up to the limit", "2147483637", "frames 600\n", "", ""},
        {"one frame past", "2147483637", "frames 601\n", "", "line 1: frames"},
        {"frames over two lines", "2147483637", "frames 300\nframes 301\n", "", "line 2: frames"},
        {"a wait up to the limit", "2147483637", "wait 10\n", "", ""},
        {"a wait a microsecond past", "2147483637", "wait 10.000001\n", "", "line 1: wait"},
        {"a tap's frame", "2147483637", "frames 600\ntap 320 568\n", "", "line 2: tap"},
        {"a frame after an advance", "2147483637", "advance 9.99\nframes 1\n", "", "line 2: frames"},
        {"a frame fitting after an advance", "2147483637", "advance 9.98\nframes 1\n", "", ""},
        {"a wait in the background", "2147483637", "background\nwait 11\nforeground\n", "", "line 2: wait"},
        {"--frames after the script", "2147483637", "frames 600\n", "--frames 1", "--frames 1"},
    };
    TempDir dir;
    const std::string script = dir.path() + "/run.script";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(script) << c.script;
        Outcome o = pelkoOnScript(script, std::string("--epoch ") + c.epoch + " " + c.extra);
        if (*c.refused == 0) {
            EXPECT_EQ(o.exitCode, 0) << o.stderrText;
            continue;
        }
        EXPECT_EQ(o.exitCode, 2);
        const std::string what = c.refused[0] == '-' ? std::string(c.refused) : script + ": " + c.refused;
        EXPECT_NE(o.stderrText.find("pelko: " + what +
                                    " would take the clock past 2147483647, the game's clock limit"),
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
