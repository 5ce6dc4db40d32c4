// The HUD, the menu bar and the food and weapon windows as a player meets them: the whole app
// from the title, taps at the points the dump shows, assertions on the dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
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

// Plays the app inside the house with scripted touches and compares what the dumps say about
// sprites, sounds and game state. layout() finds the controls once, from three short runs, and the
// tests build their scripts from those points; play() then runs a script on a saved game and
// returns its dumps. The readers identify a sprite by picture, place and draw order, because
// several pictures share a place. They return pointers into the dump, so the ScenarioResult must
// stay alive while these are used. Check allWritten() before reading a dump.
std::string down(Pt p) {
    return at("down", p);
}
// Scripts built from down, move and up add "frames 1" before their dump so that the touch is
// handled; those built from tap need no such step.
std::string move(Pt p) {
    return at("move", p);
}
std::string up(Pt p) {
    return at("up", p);
}

// A saved game just past its tutorial, with a new game's values; `changes` replace or add keys.
SavedGameBuilder finishedTutorial(const std::map<std::string, long long>& changes = {}) {
    SavedGameBuilder save = SavedGameBuilder::newGame();
    // Level 0 means not owned, so just the first weapon is left. `changes` are applied last and
    // can therefore override these zeros.
    for (const char* weapon : {"TYPE_B", "TYPE_C", "TYPE_D", "TYPE_E"}) save.set(weapon, 0);
    return save.set(changes);
}

// --- reading the dump ---

bool near(const json& s, float x, float y) {
    // Positions are floats that went through JSON, so they are compared with a small tolerance.
    // Different places on the screen lie far more than 0.01 apart.
    return std::abs(s["x"].get<float>() - x) < 0.01f && std::abs(s["y"].get<float>() - y) < 0.01f;
}

// The sprite showing this picture at (x, y), visible or not; null when there is none.
const json* spriteAt(const json& d, const std::string& name, float x, float y) {
    // The first match in dump order wins, even a hidden one. Use visibleAt where a hidden sprite
    // must not count.
    for (const auto& s : d["sprites"])
        if (s["name"] == name && near(s, x, y)) return &s;
    return nullptr;
}

// One property of the sprite showing this picture at (x, y); null when there is no such sprite.
json prop(const json& d, const std::string& name, float x, float y, const char* key) {
    const json* s = spriteAt(d, name, x, y);
    // A missing sprite gives a null value, which equals no number or bool, so the caller's
    // EXPECT_EQ fails instead of crashing. The key itself must exist in the sprite.
    return s ? (*s)[key] : json();
}

// The picture of the visible sprite at (x, y) with draw order z; "" when nothing shows there.
std::string shownAt(const json& d, float x, float y, float z) {
    // The draw order is compared exactly, and it matters: a weapon's buy button stands at one
    // place with z 80 when it is under the gray-out and z 91 when it is above it.
    for (const auto& s : d["sprites"])
        if (near(s, x, y) && s["z"].get<float>() == z && s["visible"].get<bool>()) return s["name"];
    return "";
}

// The visible sprite at (x, y) with draw order z; null when there is none.
const json* visibleAt(const json& d, float x, float y, float z) {
    // Same match as shownAt, but hands back the sprite itself for reading properties such as its
    // opacity.
    for (const auto& s : d["sprites"])
        if (near(s, x, y) && s["z"].get<float>() == z && s["visible"].get<bool>()) return &s;
    return nullptr;
}

std::vector<const json*> named(const json& d, const std::string& name) {
    // The pointers refer to elements of d, hidden ones included, so d must not be a temporary.
    std::vector<const json*> out;
    for (const auto& s : d["sprites"])
        if (s["name"] == name) out.push_back(&s);
    return out;
}

int countShown(const json& d, const std::string& name) {
    int n = 0;
    // A bool adds 0 or 1. Zero means hidden or absent; use named().size() where the sprite must be
    // gone altogether.
    for (const json* s : named(d, name)) n += (*s)["visible"].get<bool>();
    return n;
}

int countWithPrefix(const json& d, const std::string& prefix) {
    int n = 0;
    // rfind with start 0 can match at the very beginning only, so "UI_weapon_" does not count
    // UI_common_icon_weapon_on.png. Hidden sprites count.
    for (const auto& s : d["sprites"]) n += s["name"].get<std::string>().rfind(prefix, 0) == 0;
    return n;
}

Pt centre(const json& s) {
    return {s["x"].get<float>(), s["y"].get<float>()};
}

json sounds(std::vector<std::string> names) {
    // Going through a vector gives a JSON array for a single name too, which a braced json value
    // does not guarantee.
    return json(names);
}

// Digit pictures of a six-, five- or four-digit display, left to right, "" where hidden.
std::vector<std::string> digitsShown(const json& d, float x0, float step, float y, float z, int count) {
    std::vector<std::string> out;
    // Place i is at x0 + step * i. The white money, from 517 in steps of 21, is read at 517, 538,
    // 559, 580, 601 and 622, and 500 comes out as three empty strings followed by 5, 0, 0.
    for (int i = 0; i < count; ++i) out.push_back(shownAt(d, x0 + step * static_cast<float>(i), y, z));
    return out;
}

std::string wh(int digit) {
    // Valid for 0 to 9: the zero in the name is fixed, and pictures 10 and 11 of this set are the
    // separator and the mark shown in place of a price.
    return "UI_common_wh0" + std::to_string(digit) + ".png";
}
std::string bl(int digit) {
    return "UI_common_bl0" + std::to_string(digit) + ".png";
}

// --- money in the HUD (white) and in a window's header (black) ---

std::vector<std::string> whiteMoney(const json& d) {
    // White and black money have the same draw order but stand at different places, so a test can
    // assert that one shows while the other is empty.
    return digitsShown(d, 517, 21, 994, 62, 6);
}
std::vector<std::string> blackMoney(const json& d) {
    return digitsShown(d, 488, 21, 932, 62, 6);
}
// What either money display returns when it is hidden as a whole; a balance of zero still shows
// one digit.
const std::vector<std::string> kNoDigits(6, "");

// --- runs ---

// The prologue into the house, from the saved game when there is one. Every dump of the run
// must be written, and nothing may be missing from the pack.
ScenarioResult play(const std::optional<SavedGameBuilder>& save, const std::string& script, int dumps) {
    TempDir data;
    // Without a saved game the folder stays empty and the app starts as a new game, tutorial
    // included. The folder is removed when this function returns, after the run is over.
    if (save) save->writeStore(data.path());
    return playInHouse(data.path(), script, dumps);
}

bool allWritten(const ScenarioResult& r) {
    if (r.exitCode != 0) return false;
    // A dump the script did not reach is null, and reading into it would throw. The check covers
    // the whole list, so a test may index its dumps freely afterwards.
    for (const auto& d : r.dumps)
        if (d.is_null() || !d.contains("state")) return false;
    return true;
}

// Where the controls are, read from the dumps of three short runs rather than assumed.
struct Layout {
    // Stays false on each early return of discoverLayout, so a partly filled layout is not
    // mistaken for a usable one.
    bool ok = false;
    std::string error;
    Pt weaponIcon, foodIcon, backButton;
    Pt foodRow[5], foodTab[5];
    // The buttons of the food's quantity window. cancel here and close below have the same
    // picture, which is why they are read from different dumps.
    Pt plus, minus, cancel, buy;
    Pt weaponRow[5], weaponButton[5], weaponTab[5];
    Pt upgrade, close;
};

const json* only(const json& d, const std::string& name, std::string& error) {
    auto all = named(d, name);
    // Exactly one is required, since with two the tap point would be a guess. Problems are
    // appended to the error, so one failure message can name several pictures.
    if (all.size() != 1) {
        error += name + " appears " + std::to_string(all.size()) + " times; ";
        return nullptr;
    }
    return all.front();
}

Layout discoverLayout() {
    Layout L;
    std::string& e = L.error;
    auto place = [&](const json& d, const std::string& name, Pt& out) {
        // On failure the point keeps its old value and the error text grows; the checks of e below
        // stop such a point from going into a script.
        if (const json* s = only(d, name, e)) out = centre(*s);
    };
    const SavedGameBuilder save = finishedTutorial();

    ScenarioResult house = play(save, "dump @0\n", 1);
    // The comma operator stores the message and then returns L, with ok still false.
    if (!allWritten(house)) return L.error = "the house run failed: " + house.stderrText, L;
    place(house.dumps[0], "UI_common_icon_weapon_off.png", L.weaponIcon);
    place(house.dumps[0], "UI_common_icon_feed_off.png", L.foodIcon);
    place(house.dumps[0], "UI_common_button01.png", L.backButton);
    // The next script taps the points just found, so a gap has to end the search here.
    if (!e.empty()) return L;

    // One run shows both lists: tapping the weapon icon while the food window is open switches
    // windows directly.
    ScenarioResult lists = play(save, tap(L.foodIcon) + "dump @0\n" + tap(L.weaponIcon) + "dump @1\n", 2);
    if (!allWritten(lists)) return L.error = "the list run failed: " + lists.stderrText, L;
    for (int i = 0; i < 5; ++i) {
        // Pictures count from 1, the arrays from 0. The tabs can be located already here because
        // only() also accepts hidden sprites.
        const std::string n = std::to_string(i + 1);
        place(lists.dumps[0], "UI_esa_list0" + n + ".png", L.foodRow[i]);
        place(lists.dumps[0], "UI_esa_tab0" + n + ".png", L.foodTab[i]);
        place(lists.dumps[1], "UI_weapon_list0" + n + ".png", L.weaponRow[i]);
        place(lists.dumps[1], "UI_weapon_tab0" + n + ".png", L.weaponTab[i]);
    }
    if (!e.empty()) return L;
    // A row's button is the buy or equip button nearest to the row.
    for (int i = 0; i < 5; ++i) {
        // Larger than any real distance, so the first button found replaces it.
        float best = 1e9f;
        for (const char* name : {"UI_weapon_button01_equip_off.png", "UI_weapon_button03_buy_off.png"})
            for (const json* s : named(lists.dumps[1], name)) {
                const float dy = std::abs((*s)["y"].get<float>() - L.weaponRow[i].y);
                if (dy < best) best = dy, L.weaponButton[i] = centre(*s);
            }
        // Rows are 115 units apart, so a button within 10 of a row can belong to that row alone. A
        // larger distance means the row has no button.
        if (best > 10) e += "no button on weapon row " + std::to_string(i) + "; ";
    }
    if (!e.empty()) return L;

    // Neither tap spends money: water's row opens the quantity window, and the first weapon is
    // already owned, so its button opens the upgrade panel.
    ScenarioResult panels = play(save,
                                 tap(L.foodIcon) + tap(L.foodRow[0]) + "dump @0\n" + tap(L.weaponIcon) +
                                     tap(L.weaponButton[0]) + "dump @1\n",
                                 2);
    if (!allWritten(panels)) return L.error = "the panel run failed: " + panels.stderrText, L;
    place(panels.dumps[0], "UI_esa_tab_button02_off.png", L.plus);
    place(panels.dumps[0], "UI_esa_tab_button01_off.png", L.minus);
    place(panels.dumps[0], "UI_common_tab_button_off.png", L.cancel);
    place(panels.dumps[0], "UI_esa_tab_button03_off.png", L.buy);
    place(panels.dumps[1], "UI_weapon_tab_button01_off.png", L.upgrade);
    place(panels.dumps[1], "UI_common_tab_button_off.png", L.close);
    L.ok = e.empty();
    return L;
}

const Layout& layout() {
    // The static runs the search once per process and the tests share the result. A failed search
    // is kept as well, and REQUIRE_LAYOUT then reports its error in each test that uses it.
    static const Layout L = discoverLayout();
    return L;
}

// L names the variable the macro declares, so it cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define REQUIRE_LAYOUT(L)       \
    const Layout& L = layout(); \
    ASSERT_TRUE(L.ok) << L.error;
// NOLINTEND(bugprone-macro-parentheses)

// ---------------------------------------------------------------------------------------------

TEST(Hud, ANewGamePagedThroughTheTutorialShowsLevelOneNoExperienceAndFiveHundred) {
    // A player taps through the four tutorial pages; the last one slides out.
    std::string script;
    for (int i = 0; i < 4; ++i) script += "tap 320 700\nwait 0.3\n";
    script += "wait 1\ndump @0\n";
    // No saved game is given, because the tutorial appears just in a new one.
    ScenarioResult r = play(std::nullopt, script, 1);
    ASSERT_TRUE(allWritten(r));
    const json& d = r.dumps[0];
    EXPECT_EQ(d["store"]["isStartHelp"], 1);
    EXPECT_EQ(d["state"]["money"], 500);
    EXPECT_EQ(d["window"], "none");

    EXPECT_NE(visibleAt(d, 320, 1026, 41), nullptr) << "the HUD bar";
    // Displays are aligned to the right: unused leading places are hidden, so level 1 shows in the
    // second of two places.
    EXPECT_EQ(digitsShown(d, 90, 22, 1009, 42, 2), (std::vector<std::string>{"", wh(1)})) << "level";
    EXPECT_EQ(digitsShown(d, 169, 19, 1009, 42, 4), (std::vector<std::string>{"", "", "", wh(0)}))
        << "experience";
    EXPECT_EQ(shownAt(d, 245, 1009, 42), "UI_common_wh10.png") << "separator";
    EXPECT_EQ(digitsShown(d, 264, 19, 1009, 42, 4), (std::vector<std::string>{"", "", "", wh(5)}))
        << "experience needed";
    EXPECT_EQ(whiteMoney(d), (std::vector<std::string>{"", "", "", wh(5), wh(0), wh(0)}));
    EXPECT_EQ(blackMoney(d), kNoDigits);

    // No experience and no food: both gauges have no width, and no food icon shows.
    for (const char* gauge : {"UI_graph_EXP.png", "UI_graph_TIME.png"}) {
        auto g = named(d, gauge);
        // Asserted before g[0] is read, since an empty list would have no first element.
        ASSERT_EQ(g.size(), 1u) << gauge;
        EXPECT_EQ((*g[0])["scaleX"].get<float>(), 0.0f) << gauge;
    }
    EXPECT_TRUE(shownAt(d, 298.5f, 942, 42).empty()) << "food icon";

    // The menu bar: three large icons off, the options icon, the back button hidden.
    EXPECT_EQ(shownAt(d, 160, 181, 70), "UI_common_icon_weapon_off.png");
    EXPECT_EQ(shownAt(d, 320, 181, 70), "UI_common_icon_feed_off.png");
    EXPECT_EQ(shownAt(d, 480, 181, 70), "UI_common_icon_book_off.png");
    EXPECT_EQ(shownAt(d, 590, 918, 59), "UI_common_icon_config.png");
    // Looked up with spriteAt because the button has to exist and be hidden; shownAt could not
    // tell hidden from absent.
    const json* back = spriteAt(d, "UI_common_button01.png", 80, 278);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE((*back)["visible"].get<bool>());
}

TEST(Hud, AWindowShowsTheMoneyBlackInItsHeaderAndTheBackButtonWhiteAgain) {
    REQUIRE_LAYOUT(L);
    const std::vector<std::string> black500 = {"", "", "", bl(5), bl(0), bl(0)};
    const std::vector<std::string> white500 = {"", "", "", wh(5), wh(0), wh(0)};
    struct Case {
        const char* window;
        Pt icon;
        const char* iconOn;
    } cases[] = {
        {"food", L.foodIcon, "UI_common_icon_feed_on.png"},
        {"weapon", L.weaponIcon, "UI_common_icon_weapon_on.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Each window gets a run of its own, so the sounds and the money start from the same
        // state.
        ScenarioResult r = play(finishedTutorial(),
                                "dump @0\n" + tap(c.icon) + "dump @1\n" + tap(L.backButton) + "dump @2\n", 3);
        ASSERT_TRUE(allWritten(r));
        const json &before = r.dumps[0], &open = r.dumps[1], &closed = r.dumps[2];
        EXPECT_EQ(before["window"], "none");
        EXPECT_EQ(whiteMoney(before), white500);

        EXPECT_EQ(open["window"], c.window);
        // The list is compared whole: a second sound in the same step would fail the test as much
        // as a missing one.
        EXPECT_EQ(open["audio"]["effects"], sounds({"SYS_005.mp3"}));
        EXPECT_TRUE(open["state"]["isOpenMenu"].get<bool>());
        EXPECT_EQ(blackMoney(open), black500);
        EXPECT_EQ(whiteMoney(open), kNoDigits);
        EXPECT_EQ(shownAt(open, 454, 932, 100), "UI_common_icon_spirit.png") << "the header's soul icon";
        EXPECT_EQ(countShown(open, c.iconOn), 1);
        EXPECT_EQ(countShown(open, "UI_common_button01.png"), 1) << "back button";

        EXPECT_EQ(closed["window"], "none");
        EXPECT_EQ(closed["audio"]["effects"], sounds({"SYS_002.mp3"}));
        EXPECT_FALSE(closed["state"]["isOpenMenu"].get<bool>());
        EXPECT_EQ(whiteMoney(closed), white500);
        EXPECT_EQ(blackMoney(closed), kNoDigits);
        EXPECT_EQ(countShown(closed, c.iconOn), 0);
        EXPECT_EQ(countShown(closed, "UI_common_button01.png"), 0);
        EXPECT_EQ(countShown(closed, "UI_common_BG01.png"), 0) << "the window's background is gone";
    }
}

std::vector<std::string> slots(const json& d) {
    // The five quantity places, at x 250, 310, 370, 430 and 490.
    return digitsShown(d, 250, 60, 626, 100, 5);
}
int opacityAt(const json& d, Pt p) {
    const json* s = visibleAt(d, p.x, p.y, 100);
    // -1 stands for no visible sprite and cannot be confused with an opacity. The tests expect 255
    // for a usable button and 178 for a dimmed one.
    return s ? (*s)["opacity"].get<int>() : -1;
}

// Seconds of the food's window gone by at a dump, as the game counts them.
int elapsedAt(const json& d) {
    return d["clock"].get<int>() - d["state"]["createStartTime"].get<int>();
}

// The time gauge's share p of 292 units from x = 30.
void expectTimeGauge(const json& d, float p) {
    auto g = named(d, "UI_graph_TIME.png");
    ASSERT_EQ(g.size(), 1u);
    // The scale equals half the gauge's width, and the centre lies that far right of x = 30, so
    // the left end stays put while the gauge shrinks. With p = 0.5 the scale is 73 and the centre
    // 103, and 103 - 73 is 30 again.
    EXPECT_NEAR((*g[0])["scaleX"].get<float>(), 146 * p, 1e-3);
    EXPECT_NEAR((*g[0])["x"].get<float>(), 30 + 146 * p, 1e-3);
}

TEST(FoodWindow, WaterForFifteenMinutesServesItAtOnceAndTheNeetsArrive) {
    REQUIRE_LAYOUT(L);
    // The waits put dumps 2 to 5 at roughly 9, 12, 312 and 912 s after the purchase: before the
    // first arrival, after it, in mid-window and past its end.
    ScenarioResult r = play(finishedTutorial(),
                            tap(L.foodIcon) + tap(L.foodRow[0]) + "dump @0\n" + tap(L.buy) + "dump @1\n" +
                                "wait 9\ndump @2\nwait 3\ndump @3\nwait 300\ndump @4\nwait 600\ndump @5\n",
                            6);
    ASSERT_TRUE(allWritten(r));
    const json& choose = r.dumps[0];
    // Two sounds, because two taps came before this first dump: one opened the window, the other
    // chose the row.
    EXPECT_EQ(choose["audio"]["effects"], sounds({"SYS_005.mp3", "SYS_001.mp3"}));
    EXPECT_EQ(countShown(choose, "UI_esa_tab_explanation01.png"), 1) << "water's name panel";
    EXPECT_EQ(countShown(choose, "UI_esa_tab01.png"), 1) << "water's tab";
    // Quantity 1: the first slot chosen, 15 minutes, free.
    EXPECT_EQ(digitsShown(choose, 250, 60, 626, 100, 5),
              (std::vector<std::string>{"UI_esa_tab_icon01_on.png", "UI_esa_tab_icon02_off.png",
                                        "UI_esa_tab_icon03_off.png", "UI_esa_tab_icon04_off.png",
                                        "UI_esa_tab_icon05_off.png"}));
    EXPECT_EQ(digitsShown(choose, 495, 21, 563, 100, 2), (std::vector<std::string>{wh(1), wh(5)}));
    EXPECT_EQ(shownAt(choose, 555, 564, 100), "UI_esa_tab_explanation07.png") << "minutes";
    // A price of nothing is still written as a single 0 in the last place.
    EXPECT_EQ(digitsShown(choose, 488, 21, 514, 100, 4), (std::vector<std::string>{"", "", "", wh(0)}));

    // Bought: the window closes in the same frame, with no back sound, and the food is served.
    const json& bought = r.dumps[1];
    EXPECT_EQ(bought["audio"]["effects"], sounds({"SYS_022.mp3"}));
    EXPECT_EQ(bought["window"], "none");
    EXPECT_FALSE(bought["state"]["isOpenMenu"].get<bool>());
    EXPECT_EQ(countShown(bought, "UI_common_button01.png"), 0);
    EXPECT_EQ(countShown(bought, "UI_common_icon_feed_off.png"), 1);
    EXPECT_EQ(bought["state"]["money"], 500);
    EXPECT_EQ(whiteMoney(bought), (std::vector<std::string>{"", "", "", wh(5), wh(0), wh(0)}));
    EXPECT_TRUE(bought["state"]["canCreateNeet"].get<bool>());
    EXPECT_EQ(bought["state"]["nowSelectFood"], 0);
    EXPECT_EQ(bought["state"]["createTimeMax"], 900);
    // The clock counts whole seconds, so one may tick over between the purchase and the dump.
    EXPECT_LE(elapsedAt(bought), 1);
    EXPECT_EQ(shownAt(bought, 298.5f, 942, 42), "UI_esa_tab_icon01_on.png") << "the food icon";
    expectTimeGauge(bought, static_cast<float>(900 - elapsedAt(bought)) / 900.0f);
    // One second gone leaves 146 * 899 / 900, about 145.84, so the bound allows that single tick
    // and no more.
    EXPECT_GT(named(bought, "UI_graph_TIME.png")[0]->at("scaleX").get<float>(), 145.8f) << "full";
    EXPECT_EQ(countShown(bought, "UI_common_info03.png"), 1) << "the food-laid-out notice";
    EXPECT_TRUE(bought["neets"].empty());

    // One arrival each time another 10 s have passed, the first after 11 s, while the gauge
    // shrinks with the time left.
    float lastScale = 146.5f;
    for (int i = 2; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const json& d = r.dumps[i];
        const int e = elapsedAt(d);
        // Integer division gives the steps: e = 10 gives 0, e = 11 to 20 gives 1, e = 21 gives 2,
        // and 312 s gives 31.
        const int arrivals = e >= 11 ? (e - 1) / 10 : 0;
        // The counter starts at 1 when the food is served, so it runs one ahead of the arrivals.
        EXPECT_EQ(d["state"]["createNeetCount"], 1 + arrivals);
        // The house holds 50 at most, while the counter above goes on with the arrivals.
        EXPECT_EQ(d["neets"].size(), static_cast<size_t>(std::min(arrivals, 50)));
        EXPECT_EQ(d["store"]["neetNum"], d["neets"].size());
        expectTimeGauge(d, static_cast<float>(900 - e) / 900.0f);
        const float scale = named(d, "UI_graph_TIME.png")[0]->at("scaleX").get<float>();
        EXPECT_LT(scale, lastScale);
        lastScale = scale;
        EXPECT_EQ(shownAt(d, 298.5f, 942, 42), "UI_esa_tab_icon01_on.png");
    }
    EXPECT_TRUE(r.dumps[2]["neets"].empty()) << "nobody before 11 s";
    EXPECT_EQ(r.dumps[3]["neets"].size(), 1u);
    // About 31 are expected at this point; the loop has checked the exact number, and this bound
    // makes sure the wait really filled the house.
    EXPECT_GE(r.dumps[4]["neets"].size(), 25u);

    // After 15 minutes the window has closed: no icon, no gauge, a full house.
    const json& over = r.dumps[5];
    // If the waits added up to less than the 900 s of the food's window, the checks below would
    // look at food still being served.
    EXPECT_GT(elapsedAt(over), 900);
    EXPECT_FALSE(over["state"]["canCreateNeet"].get<bool>());
    EXPECT_TRUE(shownAt(over, 298.5f, 942, 42).empty());
    const json* gauge = named(over, "UI_graph_TIME.png")[0];
    EXPECT_EQ((*gauge)["scaleX"].get<float>(), 0.0f);
    // With no food the empty gauge rests at x 31, not at the 30 that the formula for a running
    // window would give for p = 0.
    EXPECT_TRUE(near(*gauge, 31, 904));
    EXPECT_EQ(over["neets"].size(), 50u);
}

TEST(FoodWindow, ABookBoughtWithExactlyItsPriceLeavesNothing) {
    REQUIRE_LAYOUT(L);
    // A book costs 200, so 1000 pays for the five stored from last time with nothing over.
    ScenarioResult r = play(finishedTutorial({{"money", 1000}, {"book", 5}}),
                            tap(L.foodIcon) + tap(L.foodRow[4]) + "dump @0\n" + tap(L.buy) + "dump @1\n", 2);
    ASSERT_TRUE(allWritten(r));
    const json& choose = r.dumps[0];
    EXPECT_EQ(choose["state"]["foodSelectNum"][4], 5) << "1000 pays for five";
    EXPECT_EQ(digitsShown(choose, 250, 60, 626, 100, 5),
              std::vector<std::string>(5, "UI_esa_tab_icon05_on.png"));
    // Eight hours: one digit and the hours picture; 1000 in four digits.
    EXPECT_EQ(digitsShown(choose, 495, 21, 563, 100, 2), (std::vector<std::string>{"", wh(8)}));
    EXPECT_EQ(shownAt(choose, 555, 564, 100), "UI_esa_tab_explanation08.png");
    EXPECT_EQ(digitsShown(choose, 488, 21, 514, 100, 4),
              (std::vector<std::string>{wh(1), wh(0), wh(0), wh(0)}));
    EXPECT_EQ(opacityAt(choose, L.plus), 178) << "quantity 5 offers no more";
    EXPECT_EQ(opacityAt(choose, L.buy), 255);

    const json& bought = r.dumps[1];
    EXPECT_EQ(bought["audio"]["effects"], sounds({"SYS_022.mp3"}));
    EXPECT_EQ(bought["state"]["money"], 0);
    EXPECT_EQ(bought["state"]["nowSelectFood"], 4);
    // Eight hours in seconds: 8 * 3600.
    EXPECT_EQ(bought["state"]["createTimeMax"], 28800);
    EXPECT_EQ(whiteMoney(bought), (std::vector<std::string>{"", "", "", "", "", wh(0)}));
    EXPECT_EQ(shownAt(bought, 298.5f, 942, 42), "UI_esa_tab_icon05_on.png");
}

TEST(FoodWindow, TheQuantityIsClampedToTheMoneyAndDimmedButtonsRefuseWithASound) {
    REQUIRE_LAYOUT(L);
    // A place the money cannot reach has one shared picture, while a place that could still be
    // chosen has a numbered one of its food.
    const std::string out = "UI_esa_tab_icon_off.png", book = "UI_esa_tab_icon05_on.png";
    // 450 pays for two books: the stored five is lowered to two.
    ScenarioResult r = play(finishedTutorial({{"money", 450}, {"book", 5}}),
                            tap(L.foodIcon) + tap(L.foodRow[4]) + "dump @0\n" +      // clamped
                                down(L.plus) + up(L.plus) + "frames 1\ndump @1\n" +  // dimmed plus
                                tap(L.minus) + "dump @2\n" +                         // down to one
                                tap(L.minus) + "dump @3\n" +                         // dimmed minus
                                tap(L.plus) + "dump @4\n" +                          // back to two
                                tap(L.cancel) + "dump @5\n",
                            6);
    ASSERT_TRUE(allWritten(r));
    const json& d0 = r.dumps[0];
    EXPECT_EQ(d0["state"]["foodSelectNum"][4], 2);
    // Two places are filled for the two books; the other three are out of reach, as a third book
    // would need 600.
    EXPECT_EQ(slots(d0), (std::vector<std::string>{book, book, out, out, out}));
    EXPECT_EQ(digitsShown(d0, 495, 21, 563, 100, 2), (std::vector<std::string>{wh(3), wh(0)}))
        << "30 minutes";
    // Two books at 200 each.
    EXPECT_EQ(digitsShown(d0, 488, 21, 514, 100, 4), (std::vector<std::string>{"", wh(4), wh(0), wh(0)}));
    // Plus is dimmed by the money here, not by the limit of five.
    EXPECT_EQ(opacityAt(d0, L.plus), 178);
    EXPECT_EQ(opacityAt(d0, L.minus), 255);
    EXPECT_EQ(opacityAt(d0, L.buy), 255);
    EXPECT_EQ(opacityAt(d0, L.cancel), 255);

    // The refusal sounds although the touch was spelled out as down and up, and the quantity is
    // unchanged.
    const json& d1 = r.dumps[1];
    EXPECT_EQ(d1["audio"]["effects"], sounds({"SYS_023.mp3"}));
    EXPECT_EQ(d1["state"]["foodSelectNum"][4], 2);
    EXPECT_EQ(shownAt(d1, L.plus.x, L.plus.y, 100), "UI_esa_tab_button02_off.png") << "never pressed";

    const json& d2 = r.dumps[2];
    EXPECT_EQ(d2["audio"]["effects"], sounds({"SYS_001.mp3"}));
    EXPECT_EQ(d2["state"]["foodSelectNum"][4], 1);
    // The second place now has its numbered picture: 400 is still within the 450, so it is open
    // but not chosen. The last three stay out of reach.
    EXPECT_EQ(slots(d2), (std::vector<std::string>{book, "UI_esa_tab_icon02_off.png", out, out, out}));
    EXPECT_EQ(digitsShown(d2, 495, 21, 563, 100, 2), (std::vector<std::string>{wh(1), wh(5)}));
    EXPECT_EQ(digitsShown(d2, 488, 21, 514, 100, 4), (std::vector<std::string>{"", wh(2), wh(0), wh(0)}));
    // One is the least that can be bought, so minus is dimmed, while plus is usable again.
    EXPECT_EQ(opacityAt(d2, L.minus), 178);
    EXPECT_EQ(opacityAt(d2, L.plus), 255);

    EXPECT_EQ(r.dumps[3]["audio"]["effects"], sounds({"SYS_023.mp3"}));
    EXPECT_EQ(r.dumps[3]["state"]["foodSelectNum"][4], 1);
    EXPECT_EQ(r.dumps[4]["audio"]["effects"], sounds({"SYS_001.mp3"}));
    EXPECT_EQ(r.dumps[4]["state"]["foodSelectNum"][4], 2);

    // Cancel: back to the list, nothing bought.
    const json& d5 = r.dumps[5];
    EXPECT_EQ(d5["audio"]["effects"], sounds({"SYS_002.mp3"}));
    EXPECT_EQ(d5["window"], "food");
    // The buttons must be gone from the scene, not just hidden, so hidden ones are counted too.
    // The tab checked next is kept and merely hidden.
    EXPECT_EQ(countWithPrefix(d5, "UI_esa_tab_button"), 0);
    EXPECT_EQ(countShown(d5, "UI_esa_tab05.png"), 0) << "tab hidden";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(prop(d5, "UI_esa_list0" + std::to_string(i + 1) + ".png", L.foodRow[i].x, L.foodRow[i].y,
                       "opacity"),
                  255);
    EXPECT_EQ(d5["state"]["money"], 450);
    EXPECT_FALSE(d5["state"]["canCreateNeet"].get<bool>());
}

TEST(FoodWindow, WithNoMoneyOnlyWaterCanBeBoughtInAnyQuantity) {
    REQUIRE_LAYOUT(L);
    const std::string out = "UI_esa_tab_icon_off.png", water = "UI_esa_tab_icon01_on.png";
    // Quantity starts at 1, so four taps reach the limit of 5.
    std::string plusFour;
    for (int i = 0; i < 4; ++i) plusFour += tap(L.plus);
    ScenarioResult r = play(finishedTutorial({{"money", 0}, {"potato", 3}}),
                            tap(L.foodIcon) + tap(L.foodRow[1]) + "dump @0\n" +  // potato
                                tap(L.buy) + "dump @1\n" +                       // refused
                                tap(L.foodTab[1]) + "dump @2\n" +                // its own tab
                                tap(L.foodTab[0]) + "dump @3\n" +                // water
                                plusFour + "dump @4\n" + tap(L.plus) + "dump @5\n" + tap(L.buy) + "dump @6\n",
                            7);
    ASSERT_TRUE(allWritten(r));
    const json& potato = r.dumps[0];
    // The stored three is lowered to 1 and not to 0, even though the money does not pay for a
    // single potato.
    EXPECT_EQ(potato["state"]["foodSelectNum"][1], 1);
    // Not even the first place is open, which sets this apart from a quantity of one that can be
    // paid for.
    EXPECT_EQ(slots(potato), std::vector<std::string>(5, out));
    EXPECT_EQ(opacityAt(potato, L.plus), 178);
    EXPECT_EQ(opacityAt(potato, L.minus), 178);
    EXPECT_EQ(opacityAt(potato, L.buy), 178);
    // One potato costs 10, and the price is shown although it cannot be paid.
    EXPECT_EQ(digitsShown(potato, 488, 21, 514, 100, 4), (std::vector<std::string>{"", "", wh(1), wh(0)}));

    EXPECT_EQ(r.dumps[1]["audio"]["effects"], sounds({"SYS_023.mp3"}));
    EXPECT_FALSE(r.dumps[1]["state"]["canCreateNeet"].get<bool>());
    // The refused purchase leaves the window open, where a completed one closes it.
    EXPECT_EQ(r.dumps[1]["window"], "food");

    EXPECT_EQ(r.dumps[2]["audio"]["effects"], json::array()) << "the open food's tab does nothing";
    EXPECT_EQ(countShown(r.dumps[2], "UI_esa_tab_explanation02.png"), 1);

    const json& w = r.dumps[3];
    EXPECT_EQ(w["audio"]["effects"], sounds({"SYS_001.mp3"}));
    EXPECT_EQ(countShown(w, "UI_esa_tab_explanation01.png"), 1);
    EXPECT_EQ(countShown(w, "UI_esa_tab_explanation02.png"), 0);
    EXPECT_EQ(countShown(w, "UI_esa_tab01.png"), 1);
    EXPECT_EQ(countShown(w, "UI_esa_tab02.png"), 0);
    EXPECT_EQ(prop(w, "UI_esa_list01.png", L.foodRow[0].x, L.foodRow[0].y, "opacity"), 255);
    // The row left behind is dimmed, and the row of the food now chosen is back at full opacity.
    EXPECT_EQ(prop(w, "UI_esa_list02.png", L.foodRow[1].x, L.foodRow[1].y, "opacity"), 178);
    EXPECT_EQ(opacityAt(w, L.plus), 255);
    EXPECT_EQ(opacityAt(w, L.buy), 255);

    const json& five = r.dumps[4];
    EXPECT_EQ(five["state"]["foodSelectNum"][0], 5);
    EXPECT_EQ(slots(five), std::vector<std::string>(5, water));
    // Water is free, so it is the limit of five that dims plus here.
    EXPECT_EQ(opacityAt(five, L.plus), 178);
    EXPECT_EQ(digitsShown(five, 488, 21, 514, 100, 4), (std::vector<std::string>{"", "", "", wh(0)}));
    // A fifth tap on plus is refused and changes nothing.
    EXPECT_EQ(r.dumps[5]["audio"]["effects"], sounds({"SYS_023.mp3"}));
    EXPECT_EQ(r.dumps[5]["state"]["foodSelectNum"][0], 5);

    const json& bought = r.dumps[6];
    EXPECT_EQ(bought["audio"]["effects"], sounds({"SYS_022.mp3"}));
    EXPECT_TRUE(bought["state"]["canCreateNeet"].get<bool>());
    // Five waters last as long as five books: the quantity sets the time, not the kind of food.
    EXPECT_EQ(bought["state"]["createTimeMax"], 28800);
    EXPECT_EQ(bought["state"]["money"], 0);
}

// --- weapons ---

float rowY(int i) {
    // Rows run downwards from 834: 719, 604, 489 and 374. The row pictures and the gray-outs sit
    // one unit lower, at 833 - 115 * i, so this function cannot be used to find them.
    return 834.0f - 115.0f * static_cast<float>(i);
}
std::vector<std::string> marks(const json& d, int weapon) {
    // The level marks lie over the same part of the row as the price, but with draw order 65
    // instead of 62; that number keeps the two apart.
    return digitsShown(d, 344, 33, rowY(weapon), 65, 5);
}
std::vector<std::string> rowPrice(const json& d, int weapon) {
    return digitsShown(d, 394, 21, rowY(weapon), 62, 5);
}
std::vector<std::string> stars(int filled, int shown = 5) {
    std::vector<std::string> out;
    // Places below `filled` hold a filled star and the rest an empty one: stars(2) gives two of
    // the first and three of the second.
    for (int k = 0; k < 5; ++k)
        out.push_back(k >= shown ? "" : k < filled ? "UI_weapon_star01.png" : "UI_weapon_star02.png");
    return out;
}
// A weapon not owned shows no marks at all, which differs from stars(0), five empty stars.
const std::vector<std::string> kNoMarks(5, "");

// Sparkles: additive stars at the level marks' places.
int sparklesAt(const json& d, const std::vector<Pt>& places) {
    int n = 0;
    // A sparkle uses the same picture at the same place as a filled mark, so the additive flag is
    // what separates them. Sprites are counted, not places: two sparkles on one mark give 2.
    for (Pt p : places)
        for (const json* s : named(d, "UI_weapon_star01.png"))
            n += near(*s, p.x, p.y) && (*s)["additive"].get<bool>() && (*s)["visible"].get<bool>();
    return n;
}
std::vector<Pt> rowMarkPlaces(int weapon) {
    std::vector<Pt> out;
    // The same places as marks() reads: 344 to 476 in steps of 33.
    for (int k = 0; k < 5; ++k) out.push_back({344.0f + 33.0f * static_cast<float>(k), rowY(weapon)});
    return out;
}

TEST(WeaponWindow, ANewGameOwnsTheFirstWeaponAndCanAffordTheSecond) {
    REQUIRE_LAYOUT(L);
    // Dump 0 falls in the hidden part of the help text's blink, and half a second later dump 1
    // falls in the shown part.
    ScenarioResult r = play(finishedTutorial(), tap(L.weaponIcon) + "dump @0\nwait 0.5\ndump @1\n", 2);
    ASSERT_TRUE(allWritten(r));
    const json& d = r.dumps[0];
    EXPECT_EQ(d["window"], "weapon");
    EXPECT_EQ(shownAt(d, 57, 933, 61), "UI_weapon_title.png");
    EXPECT_EQ(marks(d, 0), stars(1));
    for (int i = 1; i < 5; ++i) EXPECT_EQ(marks(d, i), kNoMarks) << i;
    EXPECT_EQ(shownAt(d, 57, 834, 91), "UI_weapon_list_equip.png");

    // Weapon 0: owned, equip button, no price, no gray-out.
    EXPECT_EQ(shownAt(d, 573, rowY(0), 80), "UI_weapon_button01_equip_off.png");
    EXPECT_EQ(rowPrice(d, 0), std::vector<std::string>(5, ""));
    EXPECT_EQ(shownAt(d, 350, rowY(0), 80), "");
    EXPECT_EQ(prop(d, "UI_common_list_GrayOut.png", 320, 833, "visible"), false);
    // Weapon 1: 500, affordable, so its buy button is drawn above its gray-out.
    EXPECT_EQ(shownAt(d, 573, rowY(1), 91), "UI_weapon_button03_buy_off.png");
    EXPECT_EQ(rowPrice(d, 1), (std::vector<std::string>{"", "", wh(5), wh(0), wh(0)}));
    EXPECT_EQ(shownAt(d, 350, rowY(1), 80), "UI_common_icon_spirit.png");
    // Weapons 2-4 stay grey under their gray-outs.
    const std::vector<std::string> prices[3] = {{"", wh(1), wh(0), wh(0), wh(0)},
                                                {"", wh(2), wh(0), wh(0), wh(0)},
                                                {wh(2), wh(5), wh(0), wh(0), wh(0)}};
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(shownAt(d, 573, rowY(i), 80), "UI_weapon_button03_buy_off.png") << i;
        // The price table starts at weapon 2, so the index is shifted by two.
        EXPECT_EQ(rowPrice(d, i), prices[i - 2]) << i;
    }
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(prop(d, "UI_common_list_GrayOut.png", 320, 833.0f - 115.0f * i, "visible"), true) << i;
    // The help text blinks: hidden for the first 0.3 s.
    EXPECT_EQ(shownAt(d, 320, 281, 91), "");
    EXPECT_EQ(shownAt(r.dumps[1], 320, 281, 91), "UI_weapon_helptext.png");
}

TEST(WeaponWindow, BuyingTheSecondWeaponWithExactly500AndEquippingByRow) {
    REQUIRE_LAYOUT(L);
    ScenarioResult r = play(finishedTutorial(),
                            tap(L.weaponIcon) + "dump @0\n" + tap(L.weaponButton[1]) + "dump @1\n" +
                                tap(L.weaponRow[0]) + "dump @2\n" + tap(L.weaponRow[0]) + "dump @3\n" +
                                tap(L.weaponRow[3]) + "dump @4\n" + tap(L.weaponRow[1]) + "dump @5\n",
                            6);
    ASSERT_TRUE(allWritten(r));
    const json& bought = r.dumps[1];
    EXPECT_EQ(bought["audio"]["effects"], sounds({"SYS_003.mp3"}));
    EXPECT_EQ(bought["state"]["money"], 0);
    // One level for each of the five weapons; 0 is a weapon not owned.
    EXPECT_EQ(bought["state"]["weaponLv"], json({1, 1, 0, 0, 0}));
    // Buying also equips the weapon, with no further tap.
    EXPECT_EQ(bought["state"]["equipWeapon"], 1);
    EXPECT_EQ(blackMoney(bought), (std::vector<std::string>{"", "", "", "", "", bl(0)}));
    EXPECT_EQ(marks(bought, 1), stars(1));
    // One sparkle for the one mark gained. Dump 1 follows the purchase directly, so it has not
    // faded yet.
    EXPECT_EQ(sparklesAt(bought, rowMarkPlaces(1)), 1);
    EXPECT_EQ(bought["alphaEffects"], 1);
    EXPECT_EQ(rowPrice(bought, 1), std::vector<std::string>(5, ""));
    EXPECT_EQ(shownAt(bought, 350, rowY(1), 80), "") << "its soul icon goes with the price";
    EXPECT_EQ(shownAt(bought, 573, rowY(1), 80), "UI_weapon_button01_equip_off.png");
    // 718 is the gray-out's height for row 1: 833 - 115.
    EXPECT_EQ(prop(bought, "UI_common_list_GrayOut.png", 320, 718, "visible"), false);
    EXPECT_EQ(shownAt(bought, 57, rowY(1), 91), "UI_weapon_list_equip.png");
    // With no money left, nothing else is drawn as buyable.
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(shownAt(bought, 573, rowY(i), 80), "UI_weapon_button03_buy_off.png");

    // Equipping by row: another owned weapon, the equipped one again, one not owned.
    struct Step {
        // Index into the run's dumps. The steps build on each other, so `equipped` is the state
        // after the earlier taps as well: the refused tap of dump 4 leaves weapon 0 equipped.
        int dump;
        std::vector<std::string> effects;
        int equipped;
    } steps[] = {
        {2, {"SYS_021.mp3"}, 0},
        {3, {}, 0},
        {4, {"SYS_023.mp3"}, 0},
        {5, {"SYS_021.mp3"}, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dump);
        const json& d = r.dumps[s.dump];
        EXPECT_EQ(d["audio"]["effects"], json(s.effects));
        EXPECT_EQ(d["state"]["equipWeapon"], s.equipped);
        EXPECT_EQ(shownAt(d, 57, rowY(s.equipped), 91), "UI_weapon_list_equip.png");
        EXPECT_EQ(d["window"], "weapon") << "a row opens no panel";
        EXPECT_EQ(countShown(d, "UI_common_TabBG02.png"), 0);
        // Tapping a row changes what is equipped but neither buys nor upgrades.
        EXPECT_EQ(d["state"]["weaponLv"], json({1, 1, 0, 0, 0}));
    }
}

std::vector<std::string> panelPrice(const json& d) {
    return digitsShown(d, 480, 21, 552, 100, 5);
}
std::vector<std::string> panelMarks(const json& d) {
    return digitsShown(d, 434, 33, 623, 100, 5);
}

TEST(WeaponWindow, TheUpgradePanelTakesTheFirstWeaponToLevelFive) {
    REQUIRE_LAYOUT(L);
    // The button of an owned weapon opens the panel, while the button of one not owned buys it.
    std::string script = tap(L.weaponIcon) + tap(L.weaponButton[0]) + "dump @0\n";
    // Old sparkles fade before the next step, so each dump counts only its own.
    for (int i = 1; i <= 4; ++i) script += "wait 1\n" + tap(L.upgrade) + "dump @" + std::to_string(i) + "\n";
    // Touch and release are dumped separately to show at which of them the refusal sounds.
    script += "wait 1\n" + down(L.upgrade) + "frames 1\ndump @5\n" + up(L.upgrade) + "frames 1\ndump @6\n" +
              tap(L.close) + "dump @7\n";
    // The four steps cost 500 + 2500 + 5000 + 10000.
    ScenarioResult r = play(finishedTutorial({{"money", 18000}}), script, 8);
    ASSERT_TRUE(allWritten(r));

    const json& open = r.dumps[0];
    EXPECT_EQ(open["audio"]["effects"], sounds({"SYS_005.mp3", "SYS_001.mp3"}));
    EXPECT_EQ(shownAt(open, 374, 603.5f, 90), "UI_common_TabBG02.png");
    EXPECT_EQ(shownAt(open, 372, 799, 91), "UI_weapon_tab_explanation01.png");
    EXPECT_EQ(shownAt(open, 372, 558, 91), "UI_weapon_tab_explanation06.png");
    EXPECT_EQ(shownAt(open, 59, 834, 100), "UI_common_list_selected.png");
    EXPECT_EQ(shownAt(open, 204, 617, 100), wh(1)) << "level";
    EXPECT_EQ(panelMarks(open), stars(1));
    // The panel shows the cost of the next level, 500 for going from 1 to 2.
    EXPECT_EQ(panelPrice(open), (std::vector<std::string>{"", "", wh(5), wh(0), wh(0)}));
    EXPECT_EQ(opacityAt(open, L.upgrade), 255);
    EXPECT_EQ(countShown(open, "UI_weapon_tab01.png"), 1);
    EXPECT_EQ(shownAt(open, 320, 281, 91), "") << "no help text under a panel";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(prop(open, "UI_weapon_list0" + std::to_string(i + 1) + ".png", 320, 833.0f - 115.0f * i,
                       "opacity"),
                  i == 0 ? 255 : 178);

    // Entry i - 1 holds the money left after step i and the price then asked for the step after
    // it: 18000 - 500 = 17500, then 15000, 10000 and 0.
    struct Step {
        int money;
        std::vector<std::string> price;
    } steps[] = {
        {17500, {"", wh(2), wh(5), wh(0), wh(0)}},
        {15000, {"", wh(5), wh(0), wh(0), wh(0)}},
        {10000, {wh(1), wh(0), wh(0), wh(0), wh(0)}},
        {0, std::vector<std::string>(5, "UI_common_wh11.png")},
    };
    std::vector<Pt> panelMarkPlaces;
    // The same places as panelMarks() reads, 434 to 566 in steps of 33.
    for (int k = 0; k < 5; ++k) panelMarkPlaces.push_back({434.0f + 33.0f * static_cast<float>(k), 623});
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const json& d = r.dumps[i];
        // The panel opened at level 1, so step i ends at level i + 1.
        const int level = i + 1;
        EXPECT_EQ(d["audio"]["effects"], sounds({"SYS_024.mp3"}));
        EXPECT_EQ(d["state"]["money"], steps[i - 1].money);
        EXPECT_EQ(d["state"]["weaponLv"][0], level);
        EXPECT_EQ(shownAt(d, 204, 617, 100), wh(level));
        EXPECT_EQ(panelMarks(d), stars(level));
        // After the last step there is no price left, and the five places show picture 11 instead
        // of digits.
        EXPECT_EQ(panelPrice(d), steps[i - 1].price);
        // An upgrade sparkles on each filled mark, not just on the new one: the step to level 3
        // gives three.
        EXPECT_EQ(sparklesAt(d, panelMarkPlaces), level);
        EXPECT_EQ(opacityAt(d, L.upgrade), level < 5 ? 255 : 178);
    }
    // At level 5 the dimmed button takes a touch silently and refuses it on release.
    EXPECT_EQ(r.dumps[5]["audio"]["effects"], json::array());
    EXPECT_EQ(shownAt(r.dumps[5], L.upgrade.x, L.upgrade.y, 100), "UI_weapon_tab_button01_off.png");
    // The sound comes from the release, unlike the quantity window's dimmed plus, whose sound
    // comes with the touch.
    EXPECT_EQ(r.dumps[6]["audio"]["effects"], sounds({"SYS_023.mp3"}));
    EXPECT_EQ(r.dumps[6]["state"]["money"], 0);
    EXPECT_EQ(r.dumps[6]["state"]["weaponLv"][0], 5);

    // Closed: the list again, with five marks on the first row.
    const json& closed = r.dumps[7];
    EXPECT_EQ(closed["audio"]["effects"], sounds({"SYS_002.mp3"}));
    EXPECT_EQ(closed["window"], "weapon");
    EXPECT_EQ(countShown(closed, "UI_common_TabBG02.png"), 0);
    // The tab is counted as shown, since it may stay in the scene hidden while the list is open.
    EXPECT_EQ(countShown(closed, "UI_weapon_tab01.png"), 0);
    EXPECT_EQ(marks(closed, 0), stars(5));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(prop(closed, "UI_weapon_list0" + std::to_string(i + 1) + ".png", 320, 833.0f - 115.0f * i,
                       "opacity"),
                  255);
}

TEST(WeaponWindow, TheCleanerBoughtWith25000ComesAtLevelFiveWithFiveSparkles) {
    REQUIRE_LAYOUT(L);
    // The same point is tapped twice with different results: first a buy button, then the equip
    // button that has taken its place. The wait in between lets the sparkles fade.
    ScenarioResult r = play(finishedTutorial({{"money", 25000}}),
                            tap(L.weaponIcon) + "dump @0\n" + tap(L.weaponButton[4]) + "dump @1\nwait 1\n" +
                                tap(L.weaponButton[4]) + "dump @2\n",
                            3);
    ASSERT_TRUE(allWritten(r));
    EXPECT_EQ(shownAt(r.dumps[0], 573, rowY(4), 91), "UI_weapon_button03_buy_off.png") << "affordable";

    const json& bought = r.dumps[1];
    EXPECT_EQ(bought["audio"]["effects"], sounds({"SYS_003.mp3"}));
    EXPECT_EQ(bought["state"]["money"], 0);
    // A single purchase takes this weapon from 0 to 5, where the second one came at level 1.
    EXPECT_EQ(bought["state"]["weaponLv"], json({1, 0, 0, 0, 5}));
    EXPECT_EQ(bought["state"]["equipWeapon"], 4);
    EXPECT_EQ(marks(bought, 4), stars(5));
    EXPECT_EQ(sparklesAt(bought, rowMarkPlaces(4)), 5);
    // Five effects in the whole scene and five at the marks, so no sparkle stands anywhere else.
    EXPECT_EQ(bought["alphaEffects"], 5);
    EXPECT_EQ(rowPrice(bought, 4), std::vector<std::string>(5, ""));

    // Its panel has nothing left to sell.
    const json& panel = r.dumps[2];
    // Just the panel's opening sound: the second tap did not buy again.
    EXPECT_EQ(panel["audio"]["effects"], sounds({"SYS_001.mp3"}));
    EXPECT_EQ(shownAt(panel, 372, 799, 91), "UI_weapon_tab_explanation05.png");
    EXPECT_EQ(panelPrice(panel), std::vector<std::string>(5, "UI_common_wh11.png"));
    EXPECT_EQ(opacityAt(panel, L.upgrade), 178);
    EXPECT_EQ(shownAt(panel, 204, 617, 100), wh(5));
    EXPECT_EQ(panelMarks(panel), stars(5));
}

// --- the menu bar ---

TEST(MenuBar, SwitchingWindowsClosesTheOldWindowsSubWindowFirst) {
    REQUIRE_LAYOUT(L);
    // Both directions are covered: from a weapon panel to the food window, then from a quantity
    // window back to the weapons.
    ScenarioResult r =
        play(finishedTutorial(),
             tap(L.weaponIcon) + tap(L.weaponButton[0]) + "dump @0\n" + tap(L.foodIcon) + "dump @1\n" +
                 tap(L.foodRow[2]) + "dump @2\n" + tap(L.weaponIcon) + "dump @3\n",
             4);
    ASSERT_TRUE(allWritten(r));
    // Checks the starting point; with no panel open, the checks for leftovers below would pass
    // without proving anything.
    EXPECT_EQ(countShown(r.dumps[0], "UI_weapon_tab_button01_off.png"), 1) << "the panel is open";

    const json& food = r.dumps[1];
    EXPECT_EQ(food["window"], "food");
    EXPECT_EQ(food["audio"]["effects"], sounds({"SYS_005.mp3"}));
    // Hidden leftovers count as well, so the old window has to be removed and not just covered.
    EXPECT_EQ(countWithPrefix(food, "UI_weapon_"), 0) << "neither the weapon window nor its panel is left";
    for (const char* gone :
         {"UI_common_TabBG02.png", "UI_common_list_selected.png", "UI_common_tab_button_off.png"})
        EXPECT_EQ(named(food, gone).size(), 0u) << gone;
    EXPECT_EQ(countShown(food, "UI_esa_title.png"), 1);
    // Both windows use this background, so a second one would mean that the old window is still
    // underneath.
    EXPECT_EQ(named(food, "UI_common_BG01.png").size(), 1u) << "one window background";
    EXPECT_EQ(countShown(food, "UI_common_icon_feed_on.png"), 1);
    EXPECT_EQ(countShown(food, "UI_common_icon_weapon_off.png"), 1);
    EXPECT_TRUE(food["state"]["isOpenMenu"].get<bool>());
    EXPECT_EQ(countShown(food, "UI_common_button01.png"), 1);

    EXPECT_EQ(countShown(r.dumps[2], "UI_esa_tab_explanation03.png"), 1) << "drink's quantity window";

    const json& weapon = r.dumps[3];
    EXPECT_EQ(weapon["window"], "weapon");
    EXPECT_EQ(weapon["audio"]["effects"], sounds({"SYS_005.mp3"}));
    for (const char* gone :
         {"UI_esa_title.png", "UI_esa_tab_explanation03.png", "UI_esa_tab_explanation06.png",
          "UI_esa_tab_button03_off.png", "UI_common_TabBG02.png", "UI_common_list_selected.png"})
        EXPECT_EQ(named(weapon, gone).size(), 0u) << gone;
    EXPECT_EQ(countWithPrefix(weapon, "UI_esa_list"), 0);
    EXPECT_EQ(named(weapon, "UI_common_BG01.png").size(), 1u);
    EXPECT_EQ(countShown(weapon, "UI_weapon_title.png"), 1);
    EXPECT_EQ(countShown(weapon, "UI_common_icon_weapon_on.png"), 1);
    EXPECT_EQ(countShown(weapon, "UI_common_icon_feed_off.png"), 1);
}

TEST(MenuBar, AnIconOpensOnlyWhenTheTouchBeginsAndEndsOnIt) {
    REQUIRE_LAYOUT(L);
    // Halfway between the two icons and well above them: they stand at y 181, so the finger is on
    // neither at this point.
    const Pt between{(L.foodIcon.x + L.weaponIcon.x) / 2, 600};
    ScenarioResult r =
        play(finishedTutorial(),
             "dump @0\n" + down(L.foodIcon) + up(L.weaponIcon) + "frames 1\ndump @1\n" + down(L.weaponIcon) +
                 move(between) + move(L.foodIcon) + up(L.weaponIcon) +
                 "frames 1\ndump @2\nframes 1\ndump @3\nframes 6\ndump @4\n" + down(L.foodIcon) +
                 up(L.backButton) + "frames 1\ndump @5\n" + tap(L.weaponIcon) + "dump @6\n",
             7);
    ASSERT_TRUE(allWritten(r));
    const json& across = r.dumps[1];
    // The touch began on one icon and ended on the other, so neither window may open.
    EXPECT_EQ(across["window"], "none");
    EXPECT_EQ(across["audio"]["effects"], json::array());
    EXPECT_FALSE(across["state"]["isOpenMenu"].get<bool>());
    EXPECT_EQ(countShown(across, "UI_common_icon_feed_off.png"), 1);
    EXPECT_EQ(countShown(across, "UI_common_icon_weapon_off.png"), 1);
    EXPECT_EQ(countShown(across, "UI_common_button01.png"), 0);

    // Where the finger goes in between does not matter.
    const json& wandered = r.dumps[2];
    EXPECT_EQ(wandered["window"], "weapon");
    EXPECT_EQ(wandered["audio"]["effects"], sounds({"SYS_005.mp3"}));
    // The press pulse grows for two frames, then shrinks back to 1.
    auto iconScale = [&](const json& d) {
        // Works just while the weapon window is open, because it looks for the "on" picture. If
        // the sprite is missing, prop gives null and get<float> throws.
        return prop(d, "UI_common_icon_weapon_on.png", L.weaponIcon.x, L.weaponIcon.y, "scaleX").get<float>();
    };
    EXPECT_GT(iconScale(r.dumps[2]), 1.0f);
    // Dump 3 is one frame after dump 2, so the pulse is still growing, and it reaches its peak of
    // about 1.27 there.
    EXPECT_GT(iconScale(r.dumps[3]), iconScale(r.dumps[2]));
    EXPECT_NEAR(iconScale(r.dumps[3]), 1.27f, 0.01f);
    // Exact on purpose: six frames later the icon must be back at its true size, with no remainder
    // left by the shrinking.
    EXPECT_EQ(iconScale(r.dumps[4]), 1.0f);

    // From the food icon to the back button: neither acts.
    EXPECT_EQ(r.dumps[5]["window"], "weapon");
    // The back button was hit by the release alone, so the window stays open and nothing sounds.
    EXPECT_EQ(r.dumps[5]["audio"]["effects"], json::array());
    // The open window's own icon does nothing.
    EXPECT_EQ(r.dumps[6]["window"], "weapon");
    // Tapping the icon again neither closes the window nor opens it a second time.
    EXPECT_EQ(r.dumps[6]["audio"]["effects"], json::array());
}

}  // namespace
