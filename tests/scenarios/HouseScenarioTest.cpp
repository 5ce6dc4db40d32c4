// The house as a player meets it: the first start's tutorial, the mother's weapons against the
// NEETs, souls into money, level-ups, diary unlocks, the background by level and the back key.
// A test that needs a game in progress writes its store first; where a touch must land on a
// NEET, a first run of the same replay tells where the NEETs stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

using nlohmann::json;

constexpr long long kEpoch = 1800000000;  // the harness's default virtual clock

// A saved game: a level-1 house with the tutorial done, no arrival window, weapon 0 at level
// 1, and the NEET records added. The window "closed" 100 s before the run, so the loaded NEETs
// carry 100 s of neglect, far from withering.
class SavedHouse {
public:
    SavedHouse()
        : save_(pelko_test::SavedGameBuilder::pastTutorial().set({{"exp", 0},
                                                                  {"equipWeapon", 0},
                                                                  {"canCreateNeet", 0},
                                                                  {"createStartTime", kEpoch - 100},
                                                                  {"createTimeMax", 0},
                                                                  {"saveTime", kEpoch - 60}})) {}
    SavedHouse& Set(const std::string& key, long long value) {
        save_.set(key, value);
        return *this;
    }
    // A weapon equipped at a level.
    SavedHouse& Weapon(int weapon, int level) {
        static const char* const names[5] = {"TYPE_A", "TYPE_B", "TYPE_C", "TYPE_D", "TYPE_E"};
        Set("equipWeapon", weapon);
        return Set(names[weapon], level);
    }
    // count NEETs of the type index at full or given life.
    SavedHouse& Neets(int typeIndex, int life, int count = 1) {
        for (int i = 0; i < count; ++i) save_.neet(typeIndex, life);
        return *this;
    }
    // With the NEET counts of the records added.
    void WriteStore(const std::string& dir) const {
        pelko_test::SavedGameBuilder save = save_;
        save.set("neetNum", save.neets()).set("saveNeetNum", save.neets()).writeStore(dir);
    }

private:
    pelko_test::SavedGameBuilder save_;
};

// The shared prologue then the script, on the saved house (a new game without one).
ScenarioResult Play(const SavedHouse* house, const std::string& script, int dumps) {
    TempDir data;
    if (house != nullptr) house->WriteStore(data.path());
    Scenario s;
    s.dataDir = data.path();
    s.script = script;
    s.dumpsInScript = dumps;
    return runScenario(s);
}

// Every dump written lists no missing picture or sound.
void ExpectNothingMissing(const ScenarioResult& r) {
    if (!r.dump.is_null()) {
        EXPECT_EQ(r.dump["missing"], json::array());
    }
    for (const json& d : r.dumps) {
        if (!d.is_null()) {
            EXPECT_EQ(d["missing"], json::array());
        }
    }
}

// The house right after the prologue.
json Probe(const SavedHouse& house) {
    ScenarioResult r = Play(&house, "dump @0\n", 1);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    ExpectNothingMissing(r);
    return r.dumps[0];
}

std::string Point(double x, double y) {
    return std::to_string(x) + " " + std::to_string(y);
}

std::string Tap(double x, double y) {
    return "tap " + Point(x, y) + "\n";
}

const json* NeetInSlot(const json& dump, int slot) {
    for (const auto& n : dump["neets"])
        if (n["slot"] == slot) return &n;
    return nullptr;
}

double X(const json& o) {
    return o["x"].get<double>();
}
double Y(const json& o) {
    return o["y"].get<double>();
}

int Sprites(const json& dump, const std::string& prefix) {
    int n = 0;
    for (const auto& s : dump["sprites"]) n += s["name"].get<std::string>().rfind(prefix, 0) == 0;
    return n;
}

const json* SpriteNamed(const json& dump, const std::string& name) {
    for (const auto& s : dump["sprites"])
        if (s["name"] == name) return &s;
    return nullptr;
}

int Played(const json& dump, const std::string& name) {
    int n = 0;
    for (const auto& e : dump["audio"]["effects"]) n += e == name;
    return n;
}

// Whether the point lies in the touch rectangle of the NEET's sprite (its content size,
// truncated, centred on it).
bool InNeet(const json& dump, const json& neet, double x, double y) {
    for (const auto& s : dump["sprites"]) {
        if (s["name"].get<std::string>().rfind("Cha_neet_", 0) != 0 || s["x"] != neet["x"] ||
            s["y"] != neet["y"])
            continue;
        const double w = std::trunc(s["w"].get<double>()) / 2;
        const double h = std::trunc(s["h"].get<double>()) / 2;
        return std::fabs(x - X(neet)) <= w && std::fabs(y - Y(neet)) <= h;
    }
    return false;
}

// A NEET of the dump whose centre no other NEET's rectangle covers, so a tap there targets it
// alone; of those, the one with the most NEETs within `reach` of it.
const json* AloneNeet(const json& dump, double reach = 0.0) {
    const json* best = nullptr;
    int bestCount = -1;
    for (const auto& n : dump["neets"]) {
        bool alone = true;
        int count = 0;
        for (const auto& other : dump["neets"]) {
            if (other["slot"] == n["slot"]) continue;
            if (InNeet(dump, other, X(n), Y(n))) alone = false;
            count += std::hypot(X(other) - X(n), Y(other) - Y(n)) < reach;
        }
        if (alone && count > bestCount) {
            best = &n;
            bestCount = count;
        }
    }
    return best;
}

TEST(HouseScenario, TheFirstStartPagesTheTutorialByTapsAndSwipes) {
    const std::string swipeLeft = "down 500 600\nmove 400 600\nup 400 600\n";
    const std::string swipeRight = "down 100 600\nmove 300 600\nup 300 600\n";
    std::string script = "dump @0\n";
    // On the first page a swipe back does nothing.
    script += swipeRight + "wait 2\ndump @1\n";
    // On the food icon: the tutorial takes it, the menu bar does not yet.
    script += Tap(320, 181) + "wait 2\ndump @2\n";
    script += swipeLeft + "wait 2\ndump @3\n";
    script += swipeRight + "wait 2\ndump @4\n";
    // Pages 3 and 4, then past the last.
    script += Tap(320, 600) + Tap(320, 600) + Tap(320, 600) + "wait 3\ndump @5\n";
    script += Tap(320, 181) + "dump @6\n";
    ScenarioResult r = Play(nullptr, script, 7);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ExpectNothingMissing(r);
    const char* pages[4] = {"Tutorial04_prologue.png", "Tutorial01.png", "Tutorial02.png", "Tutorial03.png"};
    auto shown = [&](const json& d) {
        int page = -1;
        for (int i = 0; i < 4; ++i) {
            const json* s = SpriteNamed(d, pages[i]);
            if (s != nullptr && X(*s) == 320.0) page = i + 1;
        }
        return page;
    };
    EXPECT_EQ(r.dumps[0]["store"]["isStartHelp"], 0);
    // Sliding in from the right.
    for (const char* page : pages) EXPECT_NE(SpriteNamed(r.dumps[0], page), nullptr) << page;
    EXPECT_EQ(shown(r.dumps[1]), 1);
    EXPECT_EQ(Played(r.dumps[1], "SYS_004.mp3"), 0);
    EXPECT_EQ(shown(r.dumps[2]), 2);
    EXPECT_EQ(Played(r.dumps[2], "SYS_004.mp3"), 1);
    EXPECT_EQ(r.dumps[2]["window"], "none");
    EXPECT_EQ(r.dumps[2]["state"]["isOpenMenu"], false);
    EXPECT_EQ(shown(r.dumps[3]), 3);
    EXPECT_EQ(shown(r.dumps[4]), 2);
    EXPECT_EQ(Played(r.dumps[4], "SYS_004.mp3"), 1);
    EXPECT_EQ(r.dumps[4]["store"]["isStartHelp"], 0);
    // Slid out and gone; the menu bar now answers.
    for (const char* page : pages) EXPECT_EQ(SpriteNamed(r.dumps[5], page), nullptr) << page;
    EXPECT_EQ(Played(r.dumps[5], "SYS_004.mp3"), 3);
    EXPECT_EQ(r.dumps[5]["store"]["isStartHelp"], 1);
    EXPECT_EQ(r.dumps[6]["window"], "food");
}

TEST(HouseScenario, ATappedNeetIsChasedStruckAndItsSoulsBecomeMoney) {
    // Type 6 (index 5): 3 life, rocks in place while unhurt, worth 15 (3 souls); weapon 0 at
    // level 2 takes 3.
    SavedHouse house;
    house.Weapon(0, 2).Neets(5, 3);
    const json before = Probe(house);
    ASSERT_EQ(before["neets"].size(), 1u);
    const json& neet = before["neets"][0];
    ScenarioResult r =
        Play(&house, Tap(X(neet), Y(neet)) + "dump @0\nwait 0.5\ndump @1\nwait 4\ndump @2\n", 3);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ExpectNothingMissing(r);
    // Queued on the tap's frame and on her way.
    EXPECT_EQ(r.dumps[0]["mother"]["actionMode"], 1);
    EXPECT_EQ(r.dumps[0]["neets"][0]["state"], 1);
    EXPECT_EQ(Played(r.dumps[0], "SYS_017.mp3"), 1);
    // Struck, defeated, gone off the screen, its souls on their way.
    const json& struck = r.dumps[1];
    EXPECT_EQ(struck["neets"], json::array());
    EXPECT_EQ(struck["mother"]["actionMode"], 0);
    EXPECT_EQ(struck["souls"], 3);
    EXPECT_EQ(Played(struck, "SYS_009.mp3"), 1);
    EXPECT_EQ(Played(struck, "SYS_015.mp3"), 1);
    // The first defeat of the type: its notice, its count, its experience.
    EXPECT_EQ(Played(struck, "SYS_008.mp3"), 1);
    EXPECT_NE(SpriteNamed(struck, "UI_common_info01.png"), nullptr);
    EXPECT_EQ(struck["store"]["defeat6"], 1);
    EXPECT_EQ(struck["store"]["neetNum"], 0);
    EXPECT_EQ(struck["state"]["exp"], 2);
    EXPECT_EQ(struck["state"]["money"], 500);
    const json& paid = r.dumps[2];
    EXPECT_EQ(paid["souls"], 0);
    EXPECT_EQ(Played(paid, "SYS_006.mp3"), 3);
    EXPECT_EQ(paid["state"]["money"], 515);
    EXPECT_EQ(paid["state"]["waitSoul"], 0);
}

TEST(HouseScenario, ADoubleTapDropsTheQueueForTheNeetTappedTwice) {
    // Both rock in place: type 6 (3 life) in slot 0, type 11 (4 life) in slot 1; weapon 0 at
    // level 1 takes 2, so the second takes two strikes.
    SavedHouse house;
    house.Neets(5, 3).Neets(10, 4);
    const json before = Probe(house);
    const json* a = NeetInSlot(before, 0);
    const json* b = NeetInSlot(before, 1);
    ASSERT_TRUE(a && b);
    ASSERT_FALSE(InNeet(before, *a, X(*b), Y(*b))) << "the NEETs overlap: pick another layout";
    ASSERT_FALSE(InNeet(before, *b, X(*a), Y(*a))) << "the NEETs overlap: pick another layout";
    const std::string at = Point(X(*a), Y(*a));
    const std::string bt = Point(X(*b), Y(*b));
    // Before one frame: the first NEET tapped once, the second twice.
    const std::string script = "down " + at + "\nup " + at + "\ndown " + bt + "\nup " + bt + "\ndown " + bt +
                               "\nup " + bt + "\nframes 1\ndump @0\nframes 1\ndump @1\nwait 4\ndump @2\n";
    ScenarioResult r = Play(&house, script, 3);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ExpectNothingMissing(r);
    EXPECT_EQ(r.dumps[0]["mother"]["actionMode"], 1);
    EXPECT_EQ((*NeetInSlot(r.dumps[0], 0))["state"], 1);
    EXPECT_EQ((*NeetInSlot(r.dumps[0], 1))["state"], 1);
    // The double tap empties the queue: the first NEET is released.
    EXPECT_EQ((*NeetInSlot(r.dumps[1], 0))["state"], 0);
    EXPECT_EQ((*NeetInSlot(r.dumps[1], 1))["state"], 1);
    // Struck twice in a row and defeated; the first never struck.
    const json* left = NeetInSlot(r.dumps[2], 0);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ((*left)["life"], 3);
    EXPECT_EQ((*left)["state"], 0);
    EXPECT_EQ(NeetInSlot(r.dumps[2], 1), nullptr);
    EXPECT_EQ(r.dumps[2]["store"]["defeat11"], 1);
    EXPECT_EQ(r.dumps[2]["store"].value("defeat6", 0), 0);
}

TEST(HouseScenario, WeaponOneAlsoHitsTheNeetsBesideHerOnTheTargetsSide) {
    // A full house of type 16 (9 life, rocking in place); weapon 1 at level 5: 5 damage and a
    // radius of 65.25 around the point 65.25 beside her.
    constexpr double kRadius = 65.25;
    SavedHouse house;
    house.Weapon(1, 5).Neets(15, 9, 50);
    const json before = Probe(house);
    ASSERT_EQ(before["neets"].size(), 50u);
    // The strike's circle lies within about 70 of the target: one in a crowd.
    const json* target = AloneNeet(before, 80.0);
    ASSERT_NE(target, nullptr);
    const int targetSlot = (*target)["slot"];
    constexpr int kFrames = 60;
    std::string script = Tap(X(*target), Y(*target)) + "dump @0\n";
    for (int i = 1; i < kFrames; ++i) script += "frames 1\ndump @" + std::to_string(i) + "\n";
    ScenarioResult r = Play(&house, script, kFrames);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ExpectNothingMissing(r);
    int k = 0;
    while (k < kFrames && (*NeetInSlot(r.dumps[k], targetSlot))["life"] == 9) ++k;
    ASSERT_TRUE(k > 0 && k < kFrames) << "no strike within a second";
    const json& prev = r.dumps[k - 1];
    const json& hit = r.dumps[k];
    EXPECT_EQ(Played(hit, "SYS_010.mp3"), 1);
    // The unhurt NEETs stood still until the strike; she did not move on its frame.
    const double mx = X(hit["mother"]);
    const double my = Y(hit["mother"]);
    const double side = X(*NeetInSlot(prev, targetSlot)) - mx > 0 ? 1.0 : -1.0;
    const double cx = mx + side * kRadius;
    int neighbours = 0;
    for (const auto& n : prev["neets"]) {
        const int slot = n["slot"];
        const bool inside = slot == targetSlot || std::hypot(X(n) - cx, Y(n) - my) < kRadius;
        neighbours += inside && slot != targetSlot;
        EXPECT_EQ((*NeetInSlot(hit, slot))["life"], inside ? 4 : 9) << "slot " << slot;
    }
    EXPECT_GT(neighbours, 0) << "no NEET beside the target in this layout";
}

TEST(HouseScenario, ASlideThrowsCandiesOnePerCoolDown) {
    struct Case {
        int level;
        // Two seconds of sliding at 1.0 s and 0.2 s apart.
        int throws;
    };
    for (const Case& c : {Case{1, 2}, Case{5, 10}}) {
        SavedHouse house;
        house.Weapon(2, c.level);
        // On her line first; then one move a frame for two seconds, lifted on the HUD.
        std::string script = "wait 1.5\ndump @0\ndown 600 700\n";
        for (int i = 0; i < 120; ++i) {
            script += "move 600 700\nframes 1\n";
            if (i == 10) script += "dump @1\n";
        }
        script += "up 600 100\ndump @2\n";
        // Single taps at level 1, the first well after the stream: one 0.5 s later is too soon,
        // one 1.1 s after the first is not.
        script += "wait 1.1\n" + Tap(600, 700) + "wait 0.5\n" + Tap(600, 700) + "dump @3\nwait 0.6\n" +
                  Tap(600, 700) + "dump @4\n";
        ScenarioResult r = Play(&house, script, 5);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        ExpectNothingMissing(r);
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_NE(r.dumps[0]["mother"]["weaponStep"], 0);
        EXPECT_LT(std::fabs(Y(r.dumps[0]["mother"]) - 285.0), 20.0);
        EXPECT_GT(Sprites(r.dumps[1], "Cha_weapon_03_"), 0);
        EXPECT_EQ(Played(r.dumps[1], "SYS_011.mp3") + Played(r.dumps[2], "SYS_011.mp3"), c.throws);
        if (c.level == 1) {
            EXPECT_EQ(Played(r.dumps[3], "SYS_011.mp3"), 1);
            EXPECT_EQ(Played(r.dumps[4], "SYS_011.mp3"), 1);
        }
    }
}

TEST(HouseScenario, ABasinHitsANeetItPassesOnlyOnce) {
    // Type 16 (9 life); the basin at level 1 takes 3 and overlaps a NEET for many frames.
    SavedHouse house;
    house.Weapon(3, 1).Neets(15, 9);
    const json before = Probe(house);
    const json& neet = before["neets"][0];
    ScenarioResult r = Play(&house, "wait 1.5\n" + Tap(X(neet), Y(neet)) + "wait 2\ndump @0\n", 1);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ExpectNothingMissing(r);
    const json& d = r.dumps[0];
    EXPECT_EQ(Played(d, "SYS_012.mp3"), 1);
    EXPECT_EQ(Played(d, "SYS_019.mp3"), 1);
    EXPECT_EQ(d["neets"][0]["life"], 6);
    EXPECT_EQ(Sprites(d, "Cha_weapon_04_01.png"), 0);
}

TEST(HouseScenario, TheCleanerSweepsEveryNeetNearTheTouch) {
    // Twelve of type 16 (9 life, worth 50); the cleaner takes all life at once.
    SavedHouse house;
    house.Weapon(4, 5).Neets(15, 9, 12);
    const json before = Probe(house);
    const json& first = before["neets"][0];
    const double px = X(first);
    const double py = Y(first);
    std::vector<int> swept;
    for (const auto& n : before["neets"])
        if (std::hypot(X(n) - px, Y(n) - py) < 200.0) swept.push_back(n["slot"]);
    ASSERT_LT(swept.size(), 12u) << "every NEET is near: pick another layout";
    ScenarioResult r = Play(&house, Tap(px, py) + "wait 1\ndump @0\nwait 6\ndump @1\n", 2);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ExpectNothingMissing(r);
    const json& d = r.dumps[0];
    EXPECT_EQ(Played(d, "SYS_013.mp3"), 1);
    for (const auto& n : before["neets"]) {
        const int slot = n["slot"];
        const bool near = std::find(swept.begin(), swept.end(), slot) != swept.end();
        const json* now = NeetInSlot(d, slot);
        if (near) {
            EXPECT_EQ(now, nullptr) << "slot " << slot;
        } else {
            ASSERT_NE(now, nullptr) << "slot " << slot;
            EXPECT_EQ((*now)["life"], 9);
        }
    }
    const int n = static_cast<int>(swept.size());
    EXPECT_EQ(d["store"]["defeat16"], n);
    EXPECT_EQ(d["store"]["neetNum"], 12 - n);
    EXPECT_EQ(r.dumps[1]["state"]["money"], 500 + 50 * n);
}

TEST(HouseScenario, ALevelUpShowsItsNoticeAndConfettiAndNinetyNineIsTheLast) {
    // Three experience of the five level 1 needs, and a NEET worth two.
    SavedHouse house;
    house.Set("exp", 3).Weapon(0, 2).Neets(5, 3);
    const json before = Probe(house);
    const json& neet = before["neets"][0];
    // Confetti falls for up to about 8 s (1000 points from rest at 30 per second squared).
    ScenarioResult r = Play(&house, Tap(X(neet), Y(neet)) + "wait 0.5\ndump @0\nwait 9\ndump @1\n", 2);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ExpectNothingMissing(r);
    const json& up = r.dumps[0];
    EXPECT_EQ(up["state"]["socialReturnLevel"], 2);
    EXPECT_EQ(up["state"]["exp"], 0);
    EXPECT_EQ(Played(up, "SYS_007.mp3"), 1);
    EXPECT_NE(SpriteNamed(up, "UI_levelup_01.png"), nullptr);
    EXPECT_EQ(Sprites(up, "effect_LevelUP0"), 100);
    // The notice and the confetti are gone in time.
    EXPECT_EQ(SpriteNamed(r.dumps[1], "UI_levelup_01.png"), nullptr);
    EXPECT_EQ(Sprites(r.dumps[1], "effect_LevelUP0"), 0);

    SavedHouse last;
    last.Set("socialReturnLevel", 98).Set("exp", 10000);
    ScenarioResult top = Play(&last, "dump @0\nwait 2\ndump @1\n", 2);
    ASSERT_EQ(top.exitCode, 0) << top.stderrText;
    ExpectNothingMissing(top);
    EXPECT_EQ(top.dumps[0]["state"]["socialReturnLevel"], 99);
    EXPECT_EQ(top.dumps[0]["state"]["exp"], 10000 - 5 * 98);
    EXPECT_EQ(Played(top.dumps[0], "SYS_007.mp3"), 1);
    EXPECT_EQ(top.dumps[1]["state"]["socialReturnLevel"], 99);
    EXPECT_EQ(top.dumps[1]["state"]["exp"], 10000 - 5 * 98);
    EXPECT_EQ(Played(top.dumps[1], "SYS_007.mp3"), 0);
}

TEST(HouseScenario, DiaryEntriesUnlockOnePerFrameAtTheThresholds) {
    // Every type met: the sixteen entries come one a frame, with the first entry's notice only.
    SavedHouse all;
    for (int t = 1; t <= 40; ++t) all.Set("defeat" + std::to_string(t), 1);
    std::string script = "dump @0\n";
    for (int i = 1; i <= 16; ++i) script += "frames 1\ndump @" + std::to_string(i) + "\n";
    ScenarioResult r = Play(&all, script, 17);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ExpectNothingMissing(r);
    // The prologue has run a frame or two of the house: some entries, far from all.
    const int start = r.dumps[0]["state"]["diaryNum"];
    ASSERT_GT(start, 0);
    ASSERT_LT(start, 16);
    for (int i = 0; i <= 16; ++i) {
        EXPECT_EQ(r.dumps[i]["state"]["diaryNum"], std::min(start + i, 16)) << "dump " << i;
        EXPECT_EQ(Sprites(r.dumps[i], "UI_common_info02.png"), 1) << "dump " << i;
    }

    // Ten types met: entries for 3, 5, 7 and 9, then none until an eleventh type is defeated.
    // Type 11 (index 10, 4 life) falls to one strike of weapon 0 at level 3.
    SavedHouse ten;
    for (int t = 1; t <= 10; ++t) ten.Set("defeat" + std::to_string(t), 1);
    ten.Weapon(0, 3).Neets(10, 4);
    const json before = Probe(ten);
    const json& neet = before["neets"][0];
    ScenarioResult met = Play(&ten, "wait 4\ndump @0\n" + Tap(X(neet), Y(neet)) + "wait 1\ndump @1\n", 2);
    ASSERT_EQ(met.exitCode, 0) << met.stderrText;
    ExpectNothingMissing(met);
    EXPECT_EQ(met.dumps[0]["state"]["diaryNum"], 4);
    EXPECT_EQ(Sprites(met.dumps[0], "UI_common_info02.png"), 0);
    EXPECT_EQ(met.dumps[1]["store"]["defeat11"], 1);
    EXPECT_EQ(met.dumps[1]["state"]["diaryNum"], 5);
    EXPECT_EQ(Sprites(met.dumps[1], "UI_common_info02.png"), 1);
}

TEST(HouseScenario, TheBackgroundFollowsTheLevel) {
    struct Case {
        int level;
        const char* picture;
    };
    const Case cases[] = {{1, "BG01.png"},  {24, "BG01.png"}, {25, "BG02.png"}, {49, "BG02.png"},
                          {50, "BG03.png"}, {64, "BG03.png"}, {65, "BG04.png"}, {74, "BG04.png"},
                          {75, "BG05.png"}, {99, "BG05.png"}};
    for (const Case& c : cases) {
        SavedHouse house;
        house.Set("socialReturnLevel", c.level);
        const json d = Probe(house);
        EXPECT_NE(SpriteNamed(d, c.picture), nullptr) << "level " << c.level;
        EXPECT_EQ(Sprites(d, "BG0"), 1) << "level " << c.level;
    }

    // Level 24, two experience short of 25: defeating a NEET worth two changes the house.
    SavedHouse house;
    house.Set("socialReturnLevel", 24).Set("exp", 118).Weapon(0, 2).Neets(5, 3);
    const json before = Probe(house);
    const json& neet = before["neets"][0];
    ScenarioResult r = Play(&house, Tap(X(neet), Y(neet)) + "wait 1\ndump @0\n", 1);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ExpectNothingMissing(r);
    EXPECT_NE(SpriteNamed(before, "BG01.png"), nullptr);
    EXPECT_EQ(r.dumps[0]["state"]["socialReturnLevel"], 25);
    EXPECT_NE(SpriteNamed(r.dumps[0], "BG02.png"), nullptr);
    EXPECT_EQ(SpriteNamed(r.dumps[0], "BG01.png"), nullptr);
}

// While the confirmation is up, no phase of a touch reaches the mother or the NEETs: a touch
// that began or moved over a NEET strikes nothing.
TEST(HouseScenario, TheQuitConfirmationTakesEveryPhaseOfATouch) {
    SavedHouse house;
    house.Neets(5, 3);
    const json before = Probe(house);
    ASSERT_EQ(before["neets"].size(), 1u);
    const json& neet = before["neets"][0];
    const std::string at = Point(X(neet), Y(neet));
    const std::string script = "back\ndown 320 1000\nmove " + at + "\nup " + at + "\nframes 1\n" +
                               Tap(X(neet), Y(neet)) + "wait 2\ndump @0\n";
    ScenarioResult r = Play(&house, script, 1);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_FALSE(r.dumps[0].is_null());
    EXPECT_EQ(Sprites(r.dumps[0], "QivESC.png"), 1);
    ASSERT_EQ(r.dumps[0]["neets"].size(), 1u);
    EXPECT_EQ(r.dumps[0]["neets"][0]["life"], 3);
    EXPECT_EQ(r.dumps[0]["neets"][0]["state"], neet["state"]);
    EXPECT_EQ(r.dumps[0]["mother"]["actionMode"], before["mother"]["actionMode"]);
}

TEST(HouseScenario, TheBackKeyAsksBeforeQuitting) {
    SavedHouse house;
    const std::string script =
        "back\ndump @0\nback\ndump @1\n" + Tap(440, 298) + "dump @2\nback\n" + Tap(200, 298) + "dump @3\n";
    ScenarioResult r = Play(&house, script, 4);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ExpectNothingMissing(r);
    for (int i : {0, 1}) {
        EXPECT_EQ(Sprites(r.dumps[i], "QivESC.png"), 1) << "dump " << i;
        EXPECT_EQ(Sprites(r.dumps[i], "UI_android_button_yes.png"), 1) << "dump " << i;
        EXPECT_EQ(Sprites(r.dumps[i], "UI_android_button_no.png"), 1) << "dump " << i;
    }
    // "no" closes it.
    EXPECT_EQ(Sprites(r.dumps[2], "QivESC.png"), 0);
    EXPECT_EQ(Sprites(r.dumps[2], "UI_android_button_yes.png"), 0);
    EXPECT_EQ(Sprites(r.dumps[2], "UI_android_button_no.png"), 0);
    EXPECT_EQ(r.dumps[2]["store"]["saveTime"], kEpoch - 60);
    // "yes" saves and ends the app: the rest of the script never runs.
    EXPECT_TRUE(r.dumps[3].is_null());
    ASSERT_FALSE(r.dump.is_null());
    EXPECT_EQ(r.dump["store"]["saveTime"], r.dump["clock"]);
    EXPECT_EQ(r.dump["scene"], "main");

    // With the host's own dialog the key only asks the host.
    ScenarioResult host = Play(&house, "host 99\nframes 1\nback\nframes 1\ndump @0\n", 1);
    ASSERT_EQ(host.exitCode, 0) << host.stderrText;
    ExpectNothingMissing(host);
    EXPECT_EQ(Sprites(host.dumps[0], "QivESC.png"), 0);
    const json& sent = host.dumps[0]["host"];
    EXPECT_NE(std::find(sent.begin(), sent.end(), "Quit"), sent.end());
}

}  // namespace
