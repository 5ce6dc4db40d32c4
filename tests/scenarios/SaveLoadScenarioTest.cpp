// The whole app saving on the background hook, returning from it, and killed at several moments:
// a second run on the same data folder comes back as the last save left it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

using nlohmann::json;

constexpr long long kEpoch = 1800000000;  // the harness's default virtual clock

// A game saved 60 s before the harness's clock starts, with a 15-minute window opened 100 s
// before it: three NEETs (type index 5 hurt), and records of an older, fuller save behind them.
// Without "saveNeetNum" the store is one an older build wrote.
pelko_test::SavedGameBuilder savedGame(bool withSavedCount) {
    pelko_test::SavedGameBuilder save =
        pelko_test::SavedGameBuilder::pastTutorial().set({{"money", 1234},
                                                          {"exp", 3},
                                                          {"socialReturnLevel", 4},
                                                          {"TYPE_A", 2},
                                                          {"canCreateNeet", 1},
                                                          {"createStartTime", kEpoch - 100},
                                                          {"createTimeMax", 900},
                                                          {"createNeetCount", 5},
                                                          {"saveTime", kEpoch - 60},
                                                          {"neetNum", 3}});
    if (withSavedCount) save.set("saveNeetNum", 3);
    const int types[3] = {2, 5, 8};
    const int lives[3] = {3, 2, 4};
    const char* runAway[3] = {"0.0", "1.25", "0.0"};
    for (int k = 1; k <= 20; ++k)
        save.neet(k <= 3 ? types[k - 1] : 7, k <= 3 ? lives[k - 1] : 6, k <= 3 ? runAway[k - 1] : "0.5");
    return save;
}

const json* neetInSlot(const json& dump, int slot) {
    for (const auto& n : dump["neets"])
        if (n["slot"] == slot) return &n;
    return nullptr;
}

// The house after a return is the house at the save: the same NEETs in the same slots, none
// more, none dead on arrival, no souls, the saved money.
// played: seconds of play since the load (a hurt NEET's run-away time grows with them).
void expectAsSaved(const json& saved, const json& back, double played) {
    ASSERT_TRUE(back.contains("state"));
    EXPECT_EQ(back["neets"].size(), saved["neets"].size());
    for (const auto& n : saved["neets"]) {
        const json* b = neetInSlot(back, n["slot"]);
        ASSERT_NE(b, nullptr) << n;
        EXPECT_EQ((*b)["type"], n["type"]) << n;
        EXPECT_EQ((*b)["life"], n["life"]) << n;
        // The frames run since the load count for a hurt NEET, and never take time away.
        double ran = (*b)["runAwayTime"].get<double>() - n["runAwayTime"].get<double>();
        EXPECT_GE(ran, -1e-4) << n;
        EXPECT_LE(ran, played + 1e-3) << n;
    }
    for (const auto& b : back["neets"]) EXPECT_GE(b["life"].get<int>(), 1) << b;
    EXPECT_EQ(back["souls"], 0);
    EXPECT_EQ(back["state"]["money"], saved["store"]["money"]);
    EXPECT_EQ(back["state"]["createNeetCount"], saved["store"]["createNeetCount"]);
    EXPECT_EQ(back["state"]["socialReturnLevel"], saved["store"]["socialReturnLevel"]);
}

// The main scene starts in the prologue's last two frames.
constexpr double kPrologueSeconds = 2.0 / 60.0;

// A second process on the same data folder whose clock starts so that the main scene loads in
// the second of the save: no offline arrivals blur the comparison.
ScenarioResult reopenAtTheSave(const std::string& data, const json& saved) {
    Scenario again;
    again.dataDir = data;
    again.args = {"--epoch", std::to_string(saved["store"]["saveTime"].get<long long>() - 3)};
    again.script = "dump @0\nframes 30\n";
    again.dumpsInScript = 1;
    return runScenario(again);
}

TEST(SaveLoadScenario, ThePrologueLoadsTheSaveAndItsOfflineArrivals) {
    TempDir data;
    savedGame(true).writeStore(data.path());
    Scenario s;
    s.dataDir = data.path();
    s.script = "dump @0\n";
    s.dumpsInScript = 1;
    ScenarioResult r = runScenario(s);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const json& d = r.dumps[0];
    ASSERT_TRUE(d.contains("state"));
    const long long loadedAt = d["state"]["startTime"];
    // One arrival per 10 s since the save, counted on from the saved 5.
    const int arrivals = static_cast<int>((loadedAt - (kEpoch - 60)) / 10);
    EXPECT_EQ(d["neets"].size(), 3u + arrivals);
    EXPECT_EQ(d["state"]["createNeetCount"], 5 + arrivals);
    EXPECT_EQ(d["state"]["money"], 1234);
    EXPECT_EQ(d["state"]["socialReturnLevel"], 4);
    EXPECT_EQ(d["state"]["canCreateNeet"], true);
    EXPECT_EQ(d["store"]["neetNum"], 3 + arrivals);
    EXPECT_EQ(d["missing"], json::array());
}

TEST(SaveLoadScenario, KilledInTheBackgroundComesBackAsSaved) {
    TempDir data;
    savedGame(true).writeStore(data.path());
    Scenario first;
    first.dataDir = data.path();
    // A second background without a return saves nothing more.
    first.script = "background\ndump @0\nadvance 30\nbackground\ndump @1\nkill\n";
    first.dumpsInScript = 2;
    ScenarioResult a = runScenario(first);
    ASSERT_EQ(a.exitCode, 128 + 9) << a.stderrText;
    const json& saved = a.dumps[0];
    EXPECT_EQ(saved["store"]["save"], 1);
    EXPECT_EQ(saved["store"]["saveTime"], saved["clock"]);
    EXPECT_EQ(saved["store"]["saveNeetNum"], saved["neets"].size());
    EXPECT_EQ(a.dumps[1]["store"]["saveTime"], saved["store"]["saveTime"]);
    EXPECT_EQ(a.dumps[1]["store"]["inBackGroundTime"], saved["clock"].get<long long>() + 30);

    ScenarioResult b = reopenAtTheSave(data.path(), saved);
    ASSERT_EQ(b.exitCode, 0) << b.stderrText;
    expectAsSaved(saved, b.dumps[0], kPrologueSeconds);
    expectAsSaved(saved, b.dump, kPrologueSeconds + 30.0 / 60.0);
}

TEST(SaveLoadScenario, KilledInPlayAfterAReturnComesBackAsTheSaveLeftIt) {
    // After the save: the return brings arrivals and pushes the hurt NEET past its run-away
    // limit; the play that follows may remove it. None of it was saved.
    TempDir data;
    savedGame(true).writeStore(data.path());
    Scenario first;
    first.dataDir = data.path();
    first.script = "background\ndump @0\nadvance 25\nforeground\nwait 20\ndump @1\nkill\n";
    first.dumpsInScript = 2;
    ScenarioResult a = runScenario(first);
    ASSERT_EQ(a.exitCode, 128 + 9) << a.stderrText;
    const json& saved = a.dumps[0];
    const json& played = a.dumps[1];
    ASSERT_TRUE(played.contains("state"));
    EXPECT_GT(played["store"]["neetNum"].get<int>(), saved["store"]["saveNeetNum"].get<int>());

    ScenarioResult b = reopenAtTheSave(data.path(), saved);
    ASSERT_EQ(b.exitCode, 0) << b.stderrText;
    expectAsSaved(saved, b.dumps[0], kPrologueSeconds);
    expectAsSaved(saved, b.dump, kPrologueSeconds + 30.0 / 60.0);
}

TEST(SaveLoadScenario, KilledBeforeAnySaveReloadsTheOldStoreTheSameWay) {
    // A store from an older build, and a kill after the load's arrivals raised the running count.
    TempDir data;
    savedGame(false).writeStore(data.path());
    Scenario first;
    first.dataDir = data.path();
    first.script = "dump @0\nframes 10\nkill\n";
    first.dumpsInScript = 1;
    ScenarioResult a = runScenario(first);
    ASSERT_EQ(a.exitCode, 128 + 9) << a.stderrText;
    ASSERT_GT(a.dumps[0]["neets"].size(), 3u);

    // The same clock and seed again: the very same house, not the older save's records.
    Scenario again;
    again.dataDir = data.path();
    again.script = "dump @0\n";
    again.dumpsInScript = 1;
    ScenarioResult b = runScenario(again);
    ASSERT_EQ(b.exitCode, 0) << b.stderrText;
    EXPECT_EQ(b.dumps[0]["neets"], a.dumps[0]["neets"]);
    EXPECT_EQ(b.dumps[0]["state"], a.dumps[0]["state"]);
    EXPECT_EQ(b.dumps[0]["souls"], 0);
}

TEST(SaveLoadScenario, TheReturnAppliesTheTimeSinceTheLastBackground) {
    TempDir data;
    savedGame(true).writeStore(data.path());
    Scenario s;
    s.dataDir = data.path();
    s.script = "background\ndump @0\nadvance 30\nbackground\nadvance 15\nforeground\ndump @1\n";
    s.dumpsInScript = 2;
    ScenarioResult r = runScenario(s);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const json& before = r.dumps[0];
    const json& after = r.dumps[1];
    // 15 s since the second background: one arrival; the window is still open.
    EXPECT_EQ(after["neets"].size(), before["neets"].size() + 1);
    EXPECT_EQ(after["state"]["createNeetCount"], before["state"]["createNeetCount"].get<int>() + 1);
    EXPECT_EQ(after["state"]["canCreateNeet"], true);
    EXPECT_EQ(after["store"].value("revueCount", 0), before["store"].value("revueCount", 0) + 1);
    for (const auto& n : before["neets"]) {
        const json* m = neetInSlot(after, n["slot"]);
        ASSERT_NE(m, nullptr) << n;
        // Only the hurt NEET's run-away clock (slot 1) moves: 15 whole seconds, added as a float.
        const float expected =
            n["slot"] == 1 ? n["runAwayTime"].get<float>() + 15.0f : n["runAwayTime"].get<float>();
        EXPECT_EQ((*m)["runAwayTime"].get<float>(), expected) << n;
    }
}

}  // namespace
