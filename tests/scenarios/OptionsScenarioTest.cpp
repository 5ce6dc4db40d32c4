// The options window in the whole app: the menu bar's options icon, the switches as the dump
// and the audio show them, settings kept across a restart, and the host's unlock-all area.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

using nlohmann::json;
using pelko_test::SavedGameBuilder;

// A house past its tutorial, with a new game's values.
SavedGameBuilder house(const std::map<std::string, long long>& changes = {}) {
    // The offer stays away: its cooldown started just now.
    return SavedGameBuilder::newGame().set("GameTime", 1).set("StarCDtime", 1800000003).set(changes);
}

// Each of these is a whole script line with its own newline, so a test builds its script by
// joining them with dump commands in the order the taps happen.
const std::string kOptionsIcon = "tap 590 918\n";
const std::string kFoodIcon = "tap 320 181\n";
const std::string kBack = "tap 80 278\n";
const std::string kMusicRow = "tap 320 833\n";
const std::string kEffectsRow = "tap 320 718\n";
const std::string kUnlockArea = "tap 501 400\n";

// playInHouse already checks the exit code, that the dumps were written and that nothing is
// missing, so the tests go straight to the contents. The count must cover the highest placeholder:
// a script ending in "dump @5" needs 6.
ScenarioResult play(const std::string& dir, const std::string& script, int dumps,
                    std::vector<std::string> args = {}) {
    return playInHouse(dir, script, dumps, std::move(args));
}

TEST(OptionsScenario, TheIconOpensTheWindowTheSwitchesActAndTheSettingsSurviveARestart) {
    TempDir data;
    house().writeStore(data.path());
    // One dump follows each of the first four taps, so a difference between neighbouring dumps
    // belongs to a single tap.
    ScenarioResult r = play(data.path(),
                            "dump @0\n" + kOptionsIcon + "dump @1\n" + kMusicRow + "dump @2\n" + kEffectsRow +
                                "dump @3\n" + kBack + "dump @4\n" + kFoodIcon + kOptionsIcon + "dump @5\n",
                            6);
    EXPECT_FALSE(r.dumps[0].contains("options"));

    const json& open = r.dumps[1];
    EXPECT_EQ(open["window"], "option");
    EXPECT_EQ(open["audio"]["effects"], json::array({"SYS_005.mp3"}));
    EXPECT_TRUE(open["state"]["isOpenMenu"].get<bool>());
    // The whole object is compared, so an added or lost key fails too. With no row touched yet
    // touchedRow reads 4, as it does again in the second run's freshly opened window.
    EXPECT_EQ(open["options"],
              json({{"bgm", true}, {"se", true}, {"push", true}, {"touchedRow", 4}, {"unlockArea", false}}));

    const json& musicOff = r.dumps[2];
    EXPECT_FALSE(musicOff["options"]["bgm"].get<bool>());
    EXPECT_EQ(musicOff["audio"]["musicVolume"], 0.0);
    EXPECT_TRUE(musicOff["audio"]["musicPlaying"].get<bool>()) << "silenced, not stopped";
    EXPECT_EQ(musicOff["audio"]["music"], "BGM1.ogg");
    EXPECT_EQ(musicOff["audio"]["effects"], json::array({"SYS_001.mp3"}));

    const json& effectsOff = r.dumps[3];
    EXPECT_FALSE(effectsOff["options"]["se"].get<bool>());
    EXPECT_EQ(effectsOff["audio"]["effectsVolume"], 0.0);
    // The tap's own sound keeps the volume it started with, while effectsVolume in the same dump
    // is already 0.
    EXPECT_NEAR(effectsOff["audio"]["effectVolumes"][0].get<double>(), 0.405, 1e-6)
        << "played before the flip";

    const json& closed = r.dumps[4];
    EXPECT_EQ(closed["window"], "none");
    EXPECT_FALSE(closed.contains("options"));
    // An effect played while effects are off is still listed, at volume 0, so the name and the
    // volume are checked separately.
    EXPECT_EQ(closed["audio"]["effects"], json::array({"SYS_002.mp3"}));
    EXPECT_EQ(closed["audio"]["effectVolumes"], json::array({0.0})) << "effects are off";

    // With another window open the options icon does nothing.
    EXPECT_EQ(r.dumps[5]["window"], "food");

    // The next run starts with music and effects off, from the saved settings.
    ScenarioResult next = play(data.path(), "dump @0\n" + kOptionsIcon + "dump @1\n", 2);
    // This dump is taken before the window opens, so the zero volumes come from loading the store
    // and not from opening the options.
    EXPECT_EQ(next.dumps[0]["store"]["Bgm"], 0);
    EXPECT_EQ(next.dumps[0]["store"]["Se"], 0);
    EXPECT_EQ(next.dumps[0]["audio"]["musicVolume"], 0.0);
    EXPECT_EQ(next.dumps[0]["audio"]["effectsVolume"], 0.0);
    EXPECT_EQ(
        next.dumps[1]["options"],
        json({{"bgm", false}, {"se", false}, {"push", true}, {"touchedRow", 4}, {"unlockArea", false}}));
}

TEST(OptionsScenario, CodeOneHundredAtLaunchBringsTheUnlockArea) {
    TempDir data;
    // The preset 9 shows that the unlock keeps a count already there: type 3 stays at 9 while the
    // other types up to 40 end at 1.
    house({{"money", 999990}, {"defeat3", 9}}).writeStore(data.path());
    ScenarioResult r =
        play(data.path(), kOptionsIcon + "dump @0\n" + kUnlockArea + "dump @1\n", 2, {"--host-code", "100"});
    EXPECT_TRUE(r.dumps[0]["options"]["unlockArea"].get<bool>());
    const json& unlocked = r.dumps[1];
    EXPECT_EQ(unlocked["state"]["money"], 999999);
    EXPECT_EQ(unlocked["state"]["diaryNum"], 16);
    for (int t = 1; t <= 40; ++t)
        EXPECT_EQ(unlocked["store"]["defeat" + std::to_string(t)], t == 3 ? 9 : 1) << t;
    EXPECT_NE(r.stderrText.find("OPEN ALL ZUKAN AND DIARY"), std::string::npos);

    // Without the code the same tap does nothing.
    TempDir plain;
    // A second folder keeps the first run's unlocked store out of this one, and the same starting
    // money would reveal any grant.
    house({{"money", 999990}}).writeStore(plain.path());
    ScenarioResult without = play(plain.path(), kOptionsIcon + "dump @0\n" + kUnlockArea + "dump @1\n", 2);
    EXPECT_FALSE(without.dumps[0]["options"]["unlockArea"].get<bool>());
    EXPECT_EQ(without.dumps[1]["state"]["money"], 999990);
    EXPECT_EQ(without.dumps[1]["state"]["diaryNum"], 0);
}

}  // namespace
