// The harness contract: replays, the virtual clock, script checking and the app's own endings.
#include <gtest/gtest.h>

#include "Scenario.h"

namespace {

TEST(Harness, SameArgumentsAndScriptGiveTheSameDumps) {
    Scenario s;
    s.script =
        "frames 30\nhost 98\ntap 320 568\ndown 10 10\nmove 20 20\nup 30 30\nbackground\n"
        "wait 2.5\nadvance 7.25\nforeground\nhost 1\nframes 5\ndump @0\nframes 12\n";
    s.dumpsInScript = 1;
    ScenarioResult a = runScenario(s);
    ScenarioResult b = runScenario(s);
    ASSERT_EQ(a.exitCode, 0) << a.stderrText;
    ASSERT_EQ(b.exitCode, 0) << b.stderrText;
    ASSERT_FALSE(a.dump.is_null());
    EXPECT_EQ(a.dumps[0].dump(), b.dumps[0].dump());
    EXPECT_EQ(a.dump.dump(), b.dump.dump());
}

TEST(Harness, VirtualClockIsExactOverAnHourOfFramesAndAdvances) {
    Scenario s;
    s.prologue = false;
    s.args = {"--epoch", "1000"};
    // 216000 ticks of 1/60 s are exactly 3600 s; a float sum would have drifted by now.
    s.script =
        "frames 216000\ndump @0\nadvance 0.999999\ndump @1\nframes 1\ndump @2\n"
        "background\nframes 60\nwait 1.5\nforeground\ndump @3\nwait 1.5\ndump @4\n";
    s.dumpsInScript = 5;
    ScenarioResult r = runScenario(s);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dumps[0]["clock"], 4600);
    EXPECT_EQ(r.dumps[0]["frame"], 216000);
    EXPECT_EQ(r.dumps[1]["clock"], 4600);
    EXPECT_EQ(r.dumps[2]["clock"], 4601);
    // In the background time passes but no frame runs: 60 + 90 ticks, 2.5 s.
    EXPECT_EQ(r.dumps[3]["frame"], 216001);
    EXPECT_EQ(r.dumps[3]["clock"], 4603);
    EXPECT_EQ(r.dumps[4]["frame"], 216001 + 90);
    EXPECT_EQ(r.dumps[4]["clock"], 4605);
}

TEST(Harness, BadScriptLinesStopTheRunBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"jump 3", "unknown command"},
        {"frames", "frames N"},
        {"frames -1", "frames N"},
        {"frames 2x", "frames N"},
        {"wait 1.2345678", "wait SECONDS"},
        {"wait -1", "wait SECONDS"},
        // As many frames as `frames` takes, and no more: a wait of 31 years never ends.
        {"wait 999999999", "wait SECONDS"},
        {"wait 1666667", "wait SECONDS"},
        {"advance .", "advance SECONDS"},
        {"tap 10", "tap X Y"},
        {"tap 10 nan", "tap X Y"},
        {"move 1 2 3", "move X Y"},
        {"host 1.5", "host CODE"},
        {"host 99999999999", "host CODE"},
        {"back now", "takes no argument"},
        {"dump", "dump FILE"},
    };
    for (const Case& c : cases) {
        Scenario s;
        s.prologue = false;
        s.script = std::string("frames 1\n# a comment\n\n") + c.line + "\nframes 1\n";
        ScenarioResult r = runScenario(s);
        EXPECT_EQ(r.exitCode, 2) << c.line;
        EXPECT_NE(r.stderrText.find(std::string("line 4: ") + c.line), std::string::npos) << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.says), std::string::npos) << r.stderrText;
        // Checked whole before anything ran: no end dump.
        EXPECT_TRUE(r.dump.is_null()) << c.line;
    }
}

// A control byte in a bad line is shown, not taken as the end of the message.
TEST(Harness, ABadLineWithANulByteIsReportedWhole) {
    Scenario s;
    s.prologue = false;
    s.script = std::string("tap 1\0 2\n", 9);
    ScenarioResult r = runScenario(s);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.stderrText.find("line 1: tap 1\\x00 2: expected: tap X Y"), std::string::npos)
        << r.stderrText;
}

TEST(Harness, BadArgumentsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--seed"},
        {"--seed", "-4"},
        {"--epoch", "soon"},
        {"--frames", "1e3"},
        {"--window", "640"},
        {"--window", "10x10"},
        {"--load-delay", "x"},
        {"--script", "/nonexistent/file.script"},
        {"--host-code"},
        {"--host-code", "x"},
        {"--host-code", "99999999999"},
        {"--answer-quit", "maybe"},
        {"--script", PELKO_SCENARIO_DIR},
    };
    for (const auto& args : cases) {
        Scenario s;
        s.prologue = false;
        s.args = args;
        ScenarioResult r = runScenario(s);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.stderrText.find("pelko: "), std::string::npos) << r.stderrText;
    }
}

TEST(Harness, HostCodesGoThroughTheExportAndTakeEffectNextFrame) {
    Scenario s;
    s.script = "dump @0\nhost 1\ndump @1\nframes 1\ndump @2\n";
    s.dumpsInScript = 3;
    ScenarioResult r = runScenario(s);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dumps[0]["host"], nlohmann::json::array({"start", "ShowSplash"}));
    // Posted by the export, run by the main thread at the next frame.
    EXPECT_EQ(r.dumps[1]["host"], nlohmann::json::array());
    EXPECT_EQ(r.dumps[2]["host"], nlohmann::json::array({"ShowVideoOnYes"}));
    EXPECT_NE(r.stderrText.find("Qiv ------ C call C++ 1"), std::string::npos);
}

TEST(Harness, TheAppEndingItselfSkipsTheRestOfTheScript) {
    for (const char* ending : {"host 50\nframes 1", "quit"}) {
        Scenario s;
        s.script = std::string(ending) + "\ndump @0\nframes 100\n";
        s.dumpsInScript = 1;
        ScenarioResult r = runScenario(s);
        EXPECT_EQ(r.exitCode, 0) << ending << r.stderrText;
        EXPECT_TRUE(r.dumps[0].is_null()) << ending;
        ASSERT_FALSE(r.dump.is_null()) << ending;
        // The prologue's frames and at most the one frame that delivered the host code.
        EXPECT_LE(r.dump["frame"].get<int>(), 213) << ending;
    }
}

TEST(Harness, KillEndsWithoutHookOrDump) {
    Scenario s;
    s.script = "frames 3\nkill\ndump @0\n";
    s.dumpsInScript = 1;
    ScenarioResult r = runScenario(s);
    EXPECT_EQ(r.exitCode, 128 + 9);
    EXPECT_TRUE(r.dump.is_null());
    EXPECT_TRUE(r.dumps[0].is_null());
}

}  // namespace
