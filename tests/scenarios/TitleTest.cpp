// The title scene as a player meets it: logo over loading, the title, the tap into the house.
#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

using nlohmann::json;
using pelko_test::SavedGameBuilder;

// Drives the whole app from its title scene with short scripts and checks the JSON dumps those
// scripts ask for. A test fills a Scenario with the prologue off, so the script begins at the
// title itself, states how many dumps the script writes, and passes it to runScenario. The lookups
// here search the sprites of one dump and return pointers into it, so the ScenarioResult has to
// outlive them. A tap point that depends on the layout is first read from an earlier run.
const json* spriteNamed(const json& dump, const std::string& name) {
    for (const auto& s : dump["sprites"])
        if (s["name"] == name) return &s;
    return nullptr;
}

// Hidden sprites count too. The total tells a single dialog from two stacked ones, which a
// first-match lookup could not do.
int countNamed(const json& dump, const std::string& name) {
    int n = 0;
    for (const auto& s : dump["sprites"]) n += s["name"] == name;
    return n;
}

TEST(Title, LogoThenTitleThenATapStartsTheHouse) {
    Scenario s;
    s.prologue = false;
    // One frame plus 2.95 s puts dump 1 just short of 3 s, and 0.5 s more puts dump 2 past the
    // fade. The tap lands in the middle of the 640 by 1136 screen.
    s.script = "frames 1\ndump @0\nwait 2.95\ndump @1\nwait 0.5\ndump @2\ntap 320 568\ndump @3\n";
    s.dumpsInScript = 4;
    ScenarioResult r = runScenario(s);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dumps[0]["scene"], "title");
    EXPECT_EQ(r.dumps[0]["host"], json::array({"start", "ShowSplash"}));
    ASSERT_NE(spriteNamed(r.dumps[0], "logobgnew.jpg"), nullptr);
    // Just before 3 s the logo still covers the title, which is already built beneath it; the
    // jingle played once the sheets had loaded.
    EXPECT_EQ((*spriteNamed(r.dumps[1], "logobgnew.jpg"))["opacity"], 255);
    EXPECT_NE(spriteNamed(r.dumps[1], "QivBGR.jpg"), nullptr);
    // The faded logo is still in the scene with opacity 0; if it were removed, this dereference
    // would fail instead of the comparison.
    EXPECT_EQ((*spriteNamed(r.dumps[2], "logobgnew.jpg"))["opacity"], 0);
    EXPECT_EQ(r.dumps[2]["audio"]["music"], "BGM1.ogg");
    EXPECT_EQ(r.dumps[1]["audio"]["effects"], json::array({"VanduCI.mp3"}));
    EXPECT_EQ(r.dumps[3]["scene"], "main");
    // The jingle seen in dump 1 is not repeated here: a dump lists the sounds since the one before
    // it, so this holds just the tap's own.
    EXPECT_EQ(r.dumps[3]["audio"]["effects"], json::array({"SYS_001.mp3"}));
    // The sprite logo.png may be absent from a dump, but where it is present it must be hidden.
    for (const auto& d : r.dumps) {
        const json* logo = spriteNamed(d, "logo.png");
        if (logo) {
            EXPECT_FALSE((*logo)["visible"]);
        }
        EXPECT_EQ(d["missing"], json::array());
    }
}

TEST(Title, ATapShortensTheLogoOnlyOnceLoaded) {
    // Loading held for 2 s: a tap at 1 s changes nothing, the logo still holds until 3 s.
    Scenario held;
    held.prologue = false;
    // 120 frames make the 2 s of held loading, at 60 frames a second.
    held.args = {"--load-delay", "120"};
    // 1 s and 1.8 s bring dump 0 to about 2.8 s, still before the logo's 3 s; another 1.5 s takes
    // dump 1 well past them.
    held.script = "wait 1\ntap 320 568\nwait 1.8\ndump @0\nwait 1.5\ndump @1\n";
    held.dumpsInScript = 2;
    ScenarioResult a = runScenario(held);
    ASSERT_EQ(a.exitCode, 0) << a.stderrText;
    EXPECT_EQ((*spriteNamed(a.dumps[0], "logobgnew.jpg"))["opacity"], 255);
    EXPECT_EQ((*spriteNamed(a.dumps[1], "logobgnew.jpg"))["opacity"], 0);
    EXPECT_EQ(a.dumps[1]["scene"], "title");

    // Loaded after two frames: a tap at 1 s starts the fade in its own frame.
    Scenario loaded;
    loaded.prologue = false;
    loaded.script = "wait 1\ntap 320 568\ndump @0\nframes 8\ndump @1\n";
    loaded.dumpsInScript = 2;
    ScenarioResult b = runScenario(loaded);
    ASSERT_EQ(b.exitCode, 0) << b.stderrText;
    // 225 is 255 less 30, one frame of fading. At that pace the remaining 225 is gone in 8 frames
    // (7.5 rounded up), which is why the script waits for 8 before dump 1.
    EXPECT_EQ((*spriteNamed(b.dumps[0], "logobgnew.jpg"))["opacity"], 225);
    // The tap was spent on the logo and did not also start the house.
    EXPECT_EQ(b.dumps[0]["scene"], "title");
    EXPECT_EQ((*spriteNamed(b.dumps[1], "logobgnew.jpg"))["opacity"], 0);
}

TEST(Title, TapTapAreaSendsToTheHostAndStays) {
    Scenario find;
    find.prologue = false;
    // This first run serves to find the button, so it asks for no dump in the script and reads the
    // one written at the end.
    find.script = "host 98\nwait 3.5\n";
    ScenarioResult first = runScenario(find);
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const json* button = spriteNamed(first.dump, "Qivtaptap.png");
    ASSERT_NE(button, nullptr);
    EXPECT_GT((*button)["w"].get<float>(), 0.0f);

    Scenario tap;
    tap.prologue = false;
    // Dump 0 comes before the tap to take up the start-up messages, so dump 1 lists just what the
    // tap sent to the host.
    tap.script = "host 98\nwait 3.5\ndump @0\ntap " + std::to_string((*button)["x"].get<float>()) + " " +
                 std::to_string((*button)["y"].get<float>()) + "\ndump @1\n";
    tap.dumpsInScript = 2;
    ScenarioResult r = runScenario(tap);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dumps[1]["host"], json::array({"TapTap"}));
    EXPECT_EQ(r.dumps[1]["scene"], "title");

    // Without code 98 there is no button, and the same tap starts the game.
    Scenario plain;
    plain.prologue = false;
    plain.script = "wait 3.5\ntap " + std::to_string((*button)["x"].get<float>()) + " " +
                   std::to_string((*button)["y"].get<float>()) + "\ndump @0\n";
    plain.dumpsInScript = 1;
    ScenarioResult p = runScenario(plain);
    EXPECT_EQ(p.dumps[0]["scene"], "main");
    EXPECT_EQ(spriteNamed(p.dumps[0], "Qivtaptap.png"), nullptr);
}

TEST(Title, BackKeyShowsOneConfirmationOrAsksTheHost) {
    Scenario own;
    own.prologue = false;
    // Two back presses precede dump 0, to show that the second does not stack another dialog. The
    // tap at x 440 declines and the one at x 200 accepts, so dump 2 is asked for after the app has
    // ended.
    own.script = "wait 3.5\nback\nback\ndump @0\ntap 440 298\ndump @1\nback\ntap 200 298\ndump @2\n";
    own.dumpsInScript = 3;
    ScenarioResult r = runScenario(own);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(countNamed(r.dumps[0], "QivESC.png"), 1);
    EXPECT_EQ(countNamed(r.dumps[0], "UI_android_button_yes.png"), 1);
    EXPECT_EQ(countNamed(r.dumps[1], "QivESC.png"), 0);
    EXPECT_EQ(r.dumps[1]["scene"], "title");
    // "yes" ends the app: the script stops, and nothing was saved from the title.
    EXPECT_TRUE(r.dumps[2].is_null());
    // The closing dump is written even though the script was cut short, and the store is checked
    // there.
    ASSERT_FALSE(r.dump.is_null());
    EXPECT_FALSE(r.dump["store"].contains("inBackGroundTime"));
    EXPECT_FALSE(r.dump["store"].contains("save"));

    Scenario host;
    host.prologue = false;
    host.script = "host 99\nwait 3.5\nback\ndump @0\n";
    host.dumpsInScript = 1;
    ScenarioResult h = runScenario(host);
    ASSERT_EQ(h.exitCode, 0) << h.stderrText;
    EXPECT_EQ(h.dumps[0]["host"], json::array({"start", "ShowSplash", "Quit"}));
    EXPECT_EQ(countNamed(h.dumps[0], "QivESC.png"), 0);
}

TEST(Title, VolumesFollowTheSavedOptions) {
    struct Case {
        const char* name;
        SavedGameBuilder save;
        // With sound on, effects play at nine tenths of the music's volume: 0.45 * 0.9 = 0.405.
        double music, effects;
    } cases[] = {
        {"an empty store", SavedGameBuilder(), 0.45, 0.405},
        // Options are ignored until a game has been saved.
        {"both off, never saved", SavedGameBuilder().set("Bgm", 0).set("Se", 0), 0.45, 0.405},
        {"music off", SavedGameBuilder().set("save", 1).set("Bgm", 0).set("Se", 1), 0.0, 0.405},
        {"effects off", SavedGameBuilder().set("save", 1).set("Bgm", 1).set("Se", 0), 0.45, 0.0},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps one case's saved options out of the next, and it must
        // exist until the run is over.
        TempDir data;
        c.save.writeStore(data.path());
        Scenario s;
        s.prologue = false;
        s.dataDir = data.path();
        s.script = "wait 3.5\ndump @0\n";
        s.dumpsInScript = 1;
        ScenarioResult r = runScenario(s);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_FLOAT_EQ(r.dumps[0]["audio"]["musicVolume"].get<float>(), c.music) << c.name;
        EXPECT_FLOAT_EQ(r.dumps[0]["audio"]["effectsVolume"].get<float>(), c.effects) << c.name;
    }
}

TEST(Title, BackgroundFromTheTitleSavesNothing) {
    Scenario s;
    s.prologue = false;
    // The app goes to the background twice, the second time after a 30 s absence, and the script
    // ends there. Both leaving and returning therefore had the chance to write a key.
    s.script = "wait 1\nbackground\nadvance 30\nforeground\nwait 1\nbackground\n";
    ScenarioResult r = runScenario(s);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    for (const char* key : {"inBackGroundTime", "revueCount", "save", "saveTime"})
        EXPECT_FALSE(r.dump["store"].contains(key)) << key;
}

}  // namespace
