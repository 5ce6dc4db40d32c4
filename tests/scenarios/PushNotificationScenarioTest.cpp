#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

using nlohmann::json;

// A saved game past its tutorial with the push option as given.
pelko_test::SavedGameBuilder savedGame(bool push) {
    return pelko_test::SavedGameBuilder::pastTutorial().set("Push", push ? 1 : 0);
}

// The food icon, water's row and the buy button: a 15-minute window opens.
constexpr const char* kBuyWater = "tap 320 181\ntap 320 833\ntap 371 448\n";

// The desktop program's own use of the push option: the game schedules nothing itself.
TEST(PushNotification, DueAtTheWindowsEndOnlyWithPushOnAndFoodServedAndWithdrawnOnReturn) {
    struct Case {
        const char* name;
        bool push;
        bool food;
        bool expected;
        const char* language = "us";  // the pack, whose language the message is in
        const char* message = "The food has run out: no more NEETs are coming.";
    } cases[] = {
        {"push on, food served", true, true, true},
        {"push on, food served, the Japanese pack", true, true, true, "jp",
         "ごはんがなくなりました。もうニートは来ません。"},
        {"push off", false, true, false},
        {"no food", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        savedGame(c.push).writeStore(data.path());
        Scenario s;
        s.dataDir = data.path();
        s.args = {"--language", c.language};
        s.script = std::string(c.food ? kBuyWater : "") +
                   "wait 12\ndump @0\nbackground\ndump @1\nwait 20\ndump @2\nforeground\nframes 1\ndump @3\n";
        s.dumpsInScript = 4;
        ScenarioResult r = runScenario(s);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_EQ(r.dumps[0]["notifications"], json::array()) << "nothing while playing";
        EXPECT_EQ(r.dumps[3]["notifications"], json::array()) << "withdrawn on return";
        if (!c.expected) {
            EXPECT_EQ(r.dumps[1]["notifications"], json::array());
            continue;
        }
        const json& state = r.dumps[0]["state"];
        ASSERT_TRUE(state["canCreateNeet"].get<bool>());
        const json expected = json::array(
            {{{"tag", 1},
              {"message", c.message},
              {"dueClock", state["createStartTime"].get<int>() + state["createTimeMax"].get<int>()}}});
        EXPECT_EQ(r.dumps[1]["notifications"], expected);
        EXPECT_EQ(r.dumps[2]["notifications"], expected) << "still due while away";
        EXPECT_EQ(state["createTimeMax"], 900);
    }
}

}  // namespace
