// The reward-video offer as a player meets it: the cooldown across starts, the button sliding in
// and out, the prompt, the desktop host's stand-in video and the burst of arrivals it earns, and
// the host's codes. Saved games are written to the store before the run; the clock is virtual.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

using nlohmann::json;
using pelko_test::SavedGameBuilder;

constexpr long long kEpoch = 1800000000;  // the harness's default virtual clock
// The prologue's tap builds the house in the frame after it, 3.53 s into the run.
constexpr long long kSceneStart = kEpoch + 3;

// Where the pictures of the pack put the controls: the button is 48 × 150 with its top edge
// at 890, the prompt's buttons 220 × 90 left of the centre.
constexpr float kButtonY = 815;
constexpr float kButtonIn = 640 - 24;   // its centre once fully in
constexpr float kButtonOut = 640 + 24;  // just beyond the right edge
constexpr float kYesX = 180, kYesY = 568;
constexpr float kLaterX = 180, kLaterY = 448;

// A house past its tutorial; an arrival window open for an hour whose next normal arrival is far
// off, so every arrival in a test comes from the reward. `offerStart` is the stored cooldown
// start, absent when 0 (with "GameTime" 0: the first start ever).
SavedGameBuilder house(long long offerStart, int gameTime = 1,
                       const std::map<std::string, long long>& extra = {}, long long epoch = kEpoch) {
    SavedGameBuilder save = SavedGameBuilder::newGame()
                                .set("canCreateNeet", 1)
                                .set("createStartTime", epoch - 60)
                                .set("createTimeMax", 3600)
                                .set("createNeetCount", 100)
                                .set("saveTime", epoch - 1);
    if (gameTime > 0) save.set("GameTime", gameTime);
    if (offerStart != 0) save.set("StarCDtime", offerStart);
    return save.set(extra);
}

std::string tap(float x, float y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The prologue then the script, from the saved game when there is one (none: a new game). Every
// dump must be written and nothing may be missing from the pack.
ScenarioResult play(const std::optional<SavedGameBuilder>& save, const std::string& script, int dumps,
                    std::vector<std::string> args = {}, const std::string& dataDir = "") {
    TempDir temp;
    const std::string dir = dataDir.empty() ? temp.path() : dataDir;
    if (save) save->writeStore(dir);
    return playInHouse(dir, script, dumps, std::move(args));
}

bool buttonUp(const json& d) {
    return !d["offer"]["button"].is_null();
}
float buttonX(const json& d) {
    return d["offer"]["button"]["x"].get<float>();
}
long long stored(const json& d, const char* key) {
    return d["store"].contains(key) ? d["store"][key].get<long long>() : -1;
}
int count(const json& array, const std::string& word) {
    return static_cast<int>(std::count(array.begin(), array.end(), word));
}

// ---------------------------------------------------------------------------------------------

TEST(Offer, TheCooldownAtAStartGoesOnFromTheStoredStart) {
    // 2^31 s: the cooldown's 32-bit difference must stay right across it (January 2038).
    constexpr long long k2038 = 2147483648LL;
    constexpr long long kLate = k2038 - 50;  // an epoch whose house starts 47 s before it
    struct Case {
        const char* name;
        std::optional<SavedGameBuilder> save;  // none: a new game
        float remaining;                       // seconds until the button, from the scene's start
        long long epoch = kEpoch;
    } cases[] = {
        {"first start ever", std::nullopt, 30},
        {"100 s after the last restart", house(kSceneStart - 100), 200},
        {"400 s after", house(kSceneStart - 400), 0},
        {"a stored start later than now (clock set back)", house(kSceneStart + 1000), 0},
        {"a first start ever 20 s before 2038", std::nullopt, 30, k2038 - 20},
        {"100 s after a restart, the cooldown running into 2038", house(kLate + 3 - 100, 1, {}, kLate), 200,
         kLate},
        {"400 s after a restart before 2038, the house started after it",
         house(k2038 + 2 - 400, 1, {}, k2038 - 1), 0, k2038 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long long sceneStart = c.epoch + 3;
        std::string script = "dump @0\n";
        if (c.remaining > 0) {
            script += "wait " + std::to_string(c.remaining - 0.5f) + "\ndump @1\nwait 1\ndump @2\n";
        }
        ScenarioResult r =
            play(c.save, script, c.remaining > 0 ? 3 : 1, {"--epoch", std::to_string(c.epoch)});
        const json& start = r.dumps[0];
        ASSERT_TRUE(start.contains("offer")) << r.stderrText;
        EXPECT_EQ(start["offer"]["coolDownTotal"], 300.0);
        EXPECT_EQ(stored(start, "GameTime"), !c.save ? 1 : 2) << "this start is counted";
        if (!c.save) {
            EXPECT_EQ(stored(start, "StarCDtime"), sceneStart - 270) << "marked 270 s back";
        }
        if (c.remaining == 0) {
            // Shown in the first frame of the house.
            EXPECT_TRUE(start["offer"]["offerShown"].get<bool>());
            EXPECT_TRUE(buttonUp(start));
            continue;
        }
        // Counted from the scene's start: two frames of the prologue have run since.
        EXPECT_NEAR(start["offer"]["coolDownElapsed"].get<float>(), 300 - c.remaining, 0.05);
        EXPECT_FALSE(start["offer"]["offerShown"].get<bool>());
        EXPECT_FALSE(buttonUp(r.dumps[1])) << "half a second early";
        EXPECT_TRUE(buttonUp(r.dumps[2])) << "half a second late";
        EXPECT_TRUE(r.dumps[2]["offer"]["offerShown"].get<bool>());
    }
}

TEST(Offer, AButtonLeftAloneSlidesInStaysTwoMinutesSlidesOutAndOnlyThenRestarts) {
    // Timings from the frame that builds the house: 48 units at 90 a second take 0.53 s, so the
    // button starts out 120.53 s in.
    ScenarioResult r = play(house(kSceneStart - 400),
                            "wait 0.1\ndump @0\nwait 0.3\ndump @1\nwait 1.5\ndump @2\nwait 118\ndump @3\n"
                            "wait 0.85\ndump @4\nwait 2\ndump @5\n",
                            6);
    const float moved = buttonX(r.dumps[0]) - buttonX(r.dumps[1]);
    EXPECT_NEAR(moved, 27, 1.6) << "90 units a second";
    EXPECT_LT(buttonX(r.dumps[0]), kButtonOut);

    // Fully in, and staying there.
    for (int i : {2, 3}) {
        EXPECT_NEAR(buttonX(r.dumps[i]), kButtonIn, 1.6) << i;
        EXPECT_FALSE(r.dumps[i]["offer"]["button"]["closing"].get<bool>()) << i;
    }
    EXPECT_EQ(buttonX(r.dumps[2]), buttonX(r.dumps[3]));
    const long long started = stored(r.dumps[0], "StarCDtime");

    // 120 s in, on its way out: the cooldown has not restarted yet.
    const json& out = r.dumps[4];
    ASSERT_TRUE(buttonUp(out));
    EXPECT_GT(buttonX(out), kButtonIn + 10);
    EXPECT_LT(buttonX(out), kButtonOut);
    EXPECT_TRUE(out["offer"]["offerShown"].get<bool>());
    EXPECT_EQ(stored(out, "StarCDtime"), started);

    // Gone: the next cooldown counts from the moment it left.
    const json& gone = r.dumps[5];
    EXPECT_FALSE(buttonUp(gone));
    EXPECT_FALSE(gone["offer"]["offerShown"].get<bool>());
    const float since = gone["offer"]["coolDownElapsed"].get<float>();
    EXPECT_GT(since, 0.0f);
    EXPECT_LT(since, 2.0f);
    // In doubles: a float near 1.8e9 holds only multiples of 128.
    EXPECT_NEAR(static_cast<double>(stored(gone, "StarCDtime")),
                static_cast<double>(gone["clock"].get<long long>()) - static_cast<double>(since), 1.0);
    for (const json& d : r.dumps) EXPECT_EQ(d["host"], json::array());
}

TEST(Offer, ATapDuringTheSlideInOpensThePromptAndLaterRestartsSilently) {
    // At 0.5 s the button's centre is near 675; a tap at 630 is inside it.
    ScenarioResult r =
        play(house(kSceneStart - 400),
             "wait 0.5\ndump @0\n" + tap(630, kButtonY) + "dump @1\nframes 5\ndump @2\n" +
                 tap(kLaterX, kLaterY) + "dump @3\n" + tap(630, kButtonY) + "dump @4\nwait 2\ndump @5\n",
             6);
    const float tappedAt = buttonX(r.dumps[0]);
    const json& open = r.dumps[1];
    EXPECT_TRUE(open["offer"]["prompt"].get<bool>()) << "opened at once";
    EXPECT_TRUE(open["offer"]["button"]["closing"].get<bool>());
    // Sent back from where it was: moving right from the next frame on.
    EXPECT_NEAR(buttonX(open), tappedAt + 1.5f, 0.01);
    EXPECT_NEAR(buttonX(r.dumps[2]), tappedAt + 9.0f, 0.05);
    EXPECT_TRUE(r.dumps[2]["offer"]["offerShown"].get<bool>()) << "the button's tap restarts nothing";
    EXPECT_EQ(stored(r.dumps[2], "StarCDtime"), stored(r.dumps[0], "StarCDtime"));

    // "Later": the prompt goes and the cooldown restarts, with nothing sent to the host.
    const json& later = r.dumps[3];
    EXPECT_FALSE(later["offer"]["prompt"].get<bool>());
    EXPECT_FALSE(later["offer"]["offerShown"].get<bool>());
    EXPECT_EQ(stored(later, "StarCDtime"), later["clock"].get<long long>());
    ASSERT_TRUE(buttonUp(later)) << "still on its way out";

    // A second tap on the closing button does nothing.
    const json& again = r.dumps[4];
    ASSERT_TRUE(buttonUp(again));
    EXPECT_LT(buttonX(again) - 80, 630.0f) << "the tap is on the button";
    EXPECT_FALSE(again["offer"]["prompt"].get<bool>());
    EXPECT_FALSE(buttonUp(r.dumps[5]));
    EXPECT_LT(r.dumps[5]["offer"]["coolDownElapsed"].get<float>(), 3.0f);
    for (const json& d : r.dumps) EXPECT_EQ(d["host"], json::array());
}

TEST(Offer, ThePromptSwallowsTouchesOutsideItsButtons) {
    // One NEET in the house; where it stands when the prompt is up is read from a first run.
    const SavedGameBuilder save =
        house(kSceneStart - 400, 1, {{"neetNum", 1}, {"saveNeetNum", 1}}).neet(5, 3);
    const std::string toPrompt = "wait 0.5\n" + tap(630, kButtonY) + "dump @0\n";
    ScenarioResult probe = play(save, toPrompt, 1);
    ASSERT_EQ(probe.dumps[0]["neets"].size(), 1u);
    const json& neet = probe.dumps[0]["neets"][0];
    const float nx = neet["x"].get<float>(), ny = neet["y"].get<float>();
    ASSERT_TRUE(probe.dumps[0]["offer"]["prompt"].get<bool>());
    const bool onAButton =
        std::fabs(nx - kYesX) <= 110 && (std::fabs(ny - kYesY) <= 45 || std::fabs(ny - kLaterY) <= 45);
    ASSERT_FALSE(onAButton) << "the NEET stands on a prompt button; pick another type";

    struct Case {
        const char* name;
        std::string before;  // what happens before the tap on the NEET
        bool hit;
    } cases[] = {
        {"under the prompt", toPrompt, false},
        {"without a prompt (the same tap reaches the NEET)", "wait 0.5\nframes 1\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioResult r = play(save, c.before + "dump @0\n" + tap(nx, ny) + "dump @1\n", 2);
        ASSERT_EQ(r.dumps[1]["neets"].size(), 1u);
        EXPECT_EQ(r.dumps[1]["neets"][0]["state"] == 1, c.hit) << "NEET_STATE_TARGET";
        if (!c.hit) {
            EXPECT_TRUE(r.dumps[1]["offer"]["prompt"].get<bool>()) << "the prompt stays";
            EXPECT_EQ(r.dumps[1]["host"], json::array());
            EXPECT_EQ(r.dumps[1]["audio"]["effects"], json::array());
        }
    }
}

TEST(Offer, YesPlaysTheVideoAndItsRewardIsABurstOfExactlyTwentyArrivals) {
    struct Case {
        const char* name;
        bool secondWatch;  // another code 1 after ten steps of the burst
    } cases[] = {{"one watch", false}, {"a second code 1 mid-burst", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string midBurst = c.secondWatch ? "frames 9\nhost 1\nframes 9\n" : "frames 18\n";
        ScenarioResult r =
            play(house(kSceneStart - 400),
                 "wait 0.5\n" + tap(630, kButtonY) + "dump @0\n" + tap(kYesX, kYesY) + "dump @1\n" +
                     tap(590, 918) + "dump @2\nwait 4.95\ndump @3\nframes 2\ndump @4\n" + midBurst +
                     "dump @5\nframes 1\ndump @6\nframes 60\ndump @7\n",
                 8);
        EXPECT_EQ(r.dumps[0]["neets"].size(), 0u) << "no arrival is due before the reward";
        EXPECT_EQ(r.dumps[0]["state"]["createTiming"], 10);

        // Yes: "ShowVideo" once, the prompt gone, the cooldown restarted, the video playing.
        const json& yes = r.dumps[1];
        EXPECT_EQ(yes["host"], json::array({"ShowVideo"}));
        EXPECT_FALSE(yes["offer"]["prompt"].get<bool>());
        EXPECT_FALSE(yes["offer"]["offerShown"].get<bool>());
        EXPECT_EQ(stored(yes, "StarCDtime"), yes["clock"].get<long long>());
        ASSERT_TRUE(yes["video"].is_object());
        EXPECT_NEAR(yes["video"]["remaining"].get<float>(), 5 - 1 / 60.0, 1e-3);

        // The video takes every touch: the options icon opens nothing under it.
        EXPECT_EQ(r.dumps[2]["window"], "none");
        EXPECT_EQ(r.dumps[2]["audio"]["effects"], json::array());
        EXPECT_GT(r.dumps[3]["video"]["remaining"].get<float>(), 0.0f);
        EXPECT_EQ(r.dumps[3]["state"]["createTiming"], 10) << "no reward before the video ends";

        // It ends after five seconds with code 1 through the export, which the frame after applies.
        const json& first = r.dumps[4];
        EXPECT_TRUE(first["video"].is_null());
        EXPECT_EQ(first["state"]["createTiming"], 0);
        EXPECT_EQ(first["offer"]["rewardSpawnCount"], 1);
        EXPECT_EQ(first["neets"].size(), 1u);
        std::vector<std::string> sent;
        for (int i = 2; i <= 7; ++i)
            for (const auto& w : r.dumps[i]["host"]) sent.push_back(w);
        EXPECT_EQ(count(sent, "ShowVideo"), 0) << "exactly once per prompt";
        EXPECT_EQ(count(sent, "ShowVideoOnYes"), c.secondWatch ? 2 : 1);

        // One arrival a frame; the 20th step restores the interval, a second watch or not.
        EXPECT_EQ(r.dumps[5]["offer"]["rewardSpawnCount"], 19);
        EXPECT_EQ(r.dumps[5]["state"]["createTiming"], 0);
        EXPECT_EQ(r.dumps[5]["neets"].size(), 19u);
        EXPECT_EQ(r.dumps[6]["offer"]["rewardSpawnCount"], 0);
        EXPECT_EQ(r.dumps[6]["state"]["createTiming"], 10);
        EXPECT_EQ(r.dumps[6]["neets"].size(), 20u);
        EXPECT_EQ(r.dumps[7]["neets"].size(), 20u) << "then the normal interval again";
    }
}

TEST(Offer, HostCodesFifteenAndUnknownChangeNothingFiftySavesAndEnds) {
    const std::string script = "wait 1\nhost 15\nhost 77\nframes 1\ndump @0\nwait 1\n";
    ScenarioResult plain = play(house(kSceneStart - 400), "wait 1\nframes 1\ndump @0\nwait 1\n", 1);
    ScenarioResult coded =
        play(house(kSceneStart - 400), script, 1, {"--host-code", "15", "--host-code", "42"});
    EXPECT_EQ(coded.dumps[0], plain.dumps[0]);
    EXPECT_EQ(coded.dump, plain.dump);
    for (const char* line :
         {"Qiv ------ Java call C 1 ", "Qiv ------ C call C++ 77", "Qiv ------ C call C++ 42"})
        EXPECT_NE(coded.stderrText.find(line), std::string::npos) << line;

    // A new game's first save happens on the way out.
    ScenarioResult ended = play(std::nullopt, "frames 2\ndump @0\nhost 50\nframes 1\nframes 100\n", 1);
    EXPECT_EQ(stored(ended.dumps[0], "save"), -1);
    ASSERT_FALSE(ended.dump.is_null());
    EXPECT_EQ(stored(ended.dump, "save"), 1);
    EXPECT_EQ(ended.dump["frame"].get<int>(), ended.dumps[0]["frame"].get<int>() + 1)
        << "the rest is not run";
}

TEST(Offer, WithCodeNinetyNineTheBackKeyAsksTheHostOnTheTitleAndInTheHouse) {
    struct Case {
        const char* name;
        const char* answer;
        bool prologue;
        const char* script;
        const char* scene;  // where the back key is pressed
        json sent;
    } cases[] = {
        {"title, no", "no", false, "wait 3.5\nback\nframes 1\ndump @0\n", "title",
         json::array({"start", "ShowSplash", "Quit"})},
        {"house, no", "no", true, "dump /dev/null\nback\nframes 1\ndump @0\n", "main", json::array({"Quit"})},
        {"title, yes", "yes", false, "wait 3.5\nback\nframes 1\ndump @0\n", "title", json()},
        {"house, yes", "yes", true, "dump /dev/null\nback\nframes 1\ndump @0\n", "main", json()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        Scenario s;
        s.prologue = c.prologue;
        s.dataDir = data.path();
        s.script = c.script;
        s.dumpsInScript = 1;
        s.args = {"--host-code", "99", "--answer-quit", c.answer};
        ScenarioResult r = runScenario(s);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ASSERT_FALSE(r.dump.is_null());
        EXPECT_EQ(r.dump["scene"], c.scene);
        if (std::string(c.answer) == "no") {
            // Only the host asks; the game shows no confirmation of its own and goes on.
            ASSERT_FALSE(r.dumps[0].is_null());
            EXPECT_EQ(r.dumps[0]["host"], c.sent);
            for (const auto& sprite : r.dumps[0]["sprites"]) EXPECT_NE(sprite["name"], "QivESC.png");
        } else {
            // Yes sends code 50: the app saves (in the house) and ends before the dump.
            EXPECT_TRUE(r.dumps[0].is_null());
            EXPECT_NE(r.stderrText.find("Qiv ------ C call C++ 50"), std::string::npos);
            if (std::string(c.scene) == "main") {
                EXPECT_EQ(stored(r.dump, "save"), 1);
            }
        }
    }
}

TEST(Offer, TheCooldownsMarksSurviveAKill) {
    struct Case {
        const char* name;
        std::optional<SavedGameBuilder> save;  // none: a new game
        std::string script;                    // what the first run does before it is killed
    } cases[] = {
        // The first start ever marks its start 270 s back and counts itself.
        {"first start", std::nullopt, "frames 10\n"},
        // "Later" restarts the cooldown at the run's clock.
        {"restart", house(kSceneStart - 400), "wait 0.5\n" + tap(630, kButtonY) + tap(kLaterX, kLaterY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        if (c.save) c.save->writeStore(data.path());
        Scenario killed;
        killed.dataDir = data.path();
        killed.script = c.script + "dump @0\nkill\n";
        killed.dumpsInScript = 1;
        ScenarioResult first = runScenario(killed);
        ASSERT_EQ(first.exitCode, 128 + 9) << first.stderrText;
        const long long mark = stored(first.dumps[0], "StarCDtime");
        const long long loads = stored(first.dumps[0], "GameTime");
        ASSERT_GT(mark, 0);

        // 500 s later the next start finds both: one more load, and the same mark.
        ScenarioResult next =
            play(std::nullopt, "dump @0\n", 1, {"--epoch", std::to_string(kEpoch + 500)}, data.path());
        EXPECT_EQ(stored(next.dumps[0], "GameTime"), loads + 1);
        EXPECT_EQ(stored(next.dumps[0], "StarCDtime"), mark);
        EXPECT_TRUE(next.dumps[0]["offer"]["offerShown"].get<bool>()) << "over 300 s since the mark";
    }
}

}  // namespace

namespace {

bool anyShown(const json& d, const std::string& name) {
    for (const auto& s : d["sprites"])
        if (s["name"] == name && s["visible"].get<bool>()) return true;
    return false;
}

}  // namespace

// The button stands over every window's first row: the row's price and the frying pan's equip
// button stay readable and answer taps beside the button, and the button does not take them.
TEST(Offer, AWindowsFirstRowStillActsBesideTheButton) {
    const std::string foodPrice = tap(450, 833), equip = tap(545, 834);
    ScenarioResult r = play(house(kSceneStart - 400),
                            "wait 1\ndump @0\n" + tap(320, 181) + "wait 0.3\n" + foodPrice +
                                "wait 0.3\ndump @1\n" + tap(504, 365) + "wait 0.3\n" + tap(80, 278) +
                                "wait 0.3\n" + tap(160, 181) + "wait 0.3\n" + equip + "wait 0.3\ndump @2\n",
                            3);
    ASSERT_TRUE(buttonUp(r.dumps[0]));
    ASSERT_NEAR(buttonX(r.dumps[0]), kButtonIn, 1.6);
    for (int i : {1, 2}) {
        EXPECT_TRUE(buttonUp(r.dumps[i])) << i << ": the button is still in";
        EXPECT_FALSE(r.dumps[i]["offer"]["prompt"].get<bool>()) << i << ": the tap was the window's";
    }
    EXPECT_EQ(r.dumps[1]["window"], "food");
    EXPECT_TRUE(anyShown(r.dumps[1], "UI_esa_tab_explanation01.png")) << "the water's quantity panel";
    EXPECT_EQ(r.dumps[2]["window"], "weapon");
    EXPECT_TRUE(anyShown(r.dumps[2], "UI_weapon_tab_explanation01.png")) << "the frying pan's upgrade panel";
}
