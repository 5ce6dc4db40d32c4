// `pelko --ads`: the placeholders' host answers and the demo, seen through the program's log and
// dumps.
#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"

namespace {

// Through the four tutorial pages to the house.
const std::string kTutorial =
    "tap 320 700\nwait 0.3\ntap 320 700\nwait 0.3\ntap 320 700\nwait 0.3\n"
    "tap 320 700\nwait 0.3\nwait 1\n";
// Opens the food window from the menu bar and closes it with the back button.
const std::string kFoodWindowOpenClose = "tap 320 181\nwait 0.5\ntap 80 278\nwait 0.5\n";

size_t Find(const std::string& text, const std::string& what, size_t from = 0) {
    const size_t at = text.find(what, from);
    EXPECT_NE(at, std::string::npos) << "no \"" << what << "\" after " << from;
    return at == std::string::npos ? text.size() : at;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Whatever the gate's random start, four closes at the demo's weight open it once. The next tap
// is the interstitial's own: it closes it through the host's close callback to the delegate and
// never reaches the menu bar under it, so that tap opens no window.
TEST(AdsScenario, WindowClosesOpenTheGateAndAClickClosesTheInterstitial) {
    Scenario s;
    s.args = {"--ads"};
    std::string script = kTutorial;
    for (int i = 0; i < 4; ++i) script += kFoodWindowOpenClose;
    s.script = script + "tap 320 181\nwait 0.5\ndump @0\n";
    s.dumpsInScript = 1;
    ScenarioResult r = runScenario(s);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    const size_t open = Find(log, "gate open");
    ASSERT_EQ(Count(log, "gate open"), 1u) << log;
    EXPECT_LT(Find(log, "AdAdMobInterstitial::show in"), open);
    const size_t closed =
        Find(log, "Java_jp_co_vandu_pelko_adaptors_AdAdMobAdaptor_onClosedInterstitial in self=", open);
    EXPECT_LT(closed, Find(log, "ads: the interstitial was closed", closed));
    // The close that opened the gate, counted from 1 (its line reads "a window closed; gate open").
    const size_t k = Count(log.substr(0, open), "ads: a window closed");
    if (k == 4) {
        // The last tap was the click.
        EXPECT_EQ(Count(log, "ads: a window closed"), 4u);
        EXPECT_EQ(r.dumps[0]["window"], "none");
    } else {
        // The click took the open tap of the next round, whose back tap then found no window.
        EXPECT_EQ(Count(log, "ads: a window closed"), 3u);
        EXPECT_NE(r.dumps[0]["window"], "none");
    }
}

TEST(AdsScenario, TheBannerRotatesFromLaunchToLaunchAndIsOffByDefault) {
    TempDir data;
    const char* expected[] = {"", "AdController::next() pos=1 name=AdMob",
                              "AdController::next() pos=0 name=AdMob"};
    for (const char* line : expected) {
        Scenario s;
        s.args = {"--ads"};
        s.dataDir = data.path();
        s.script = "frames 2\n";
        ScenarioResult r = runScenario(s);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_NE(r.stderrText.find("AdController::show()"), std::string::npos);
        if (*line) {
            EXPECT_NE(r.stderrText.find(line), std::string::npos) << line;
        } else {
            EXPECT_EQ(r.stderrText.find("AdController::next()"), std::string::npos);
        }
    }
    Scenario off;
    off.script = kTutorial + kFoodWindowOpenClose;
    ScenarioResult r = runScenario(off);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("AdController"), std::string::npos);
    EXPECT_EQ(r.stderrText.find("ads: "), std::string::npos);
}

}  // namespace
