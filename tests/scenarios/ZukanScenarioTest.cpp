// The encyclopedia and the diary as a player meets them: the whole app from the title, the book
// icon, taps and swipes at the window's own points, assertions on the dump. A test that needs
// types met or diary entries unlocked writes them into the saved game first.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

using nlohmann::json;
using pelko_test::SavedGameBuilder;

// The menu bar.
const Pt kBookIcon{480, 181}, kFoodIcon{320, 181}, kWeaponIcon{160, 181}, kMenuBack{80, 278};
// The window's controls.
const Pt kNeetTab{65.5f, 833}, kDiaryTab{65.5f, 718};
const Pt kLeftArrow{431, 391}, kRightArrow{567, 391}, kPageNumber{497, 391};
const Pt kBack{553, 396}, kEndingButton{242, 416}, kPicture{475, 728};
const Pt kIcon[5] = {{221, 806}, {316, 712}, {221, 618}, {316, 524}, {221, 430}};
const Pt kRare[5] = {{221, 856}, {320, 762}, {221, 656}, {320, 574}, {221, 468}};
const Pt kNeetLabel[5] = {{380, 815}, {475, 721}, {380, 627}, {475, 533}, {380, 439}};
const Pt kNeetNew[5] = {{221, 777}, {320, 685}, {221, 590}, {320, 496}, {221, 399}};
const Pt kDiaryLabel[4] = {{356, 788}, {356, 676}, {356, 573}, {356, 457}};
Pt DiaryNew(int i) {
    return {207, 844 - 114.0f * static_cast<float>(i)};
}
const Pt kDigit[3] = {{191, 737}, {212, 737}, {233, 737}};
const Pt kComment{432, 468};

// Type indices with the super-rare draw class, the ones carrying the rare mark.
const std::set<int> kSuperRare = {15, 19, 23, 27, 31, 34, 38};

const std::string kUnmetName = "UI_zukan_neet_text00_1.png";
const json kSilhouette = {29, 28, 26};
const json kUntinted = {255, 255, 255};

std::string two(int n) {
    std::string s = std::to_string(n);
    if (n < 10) s.insert(0, 1, '0');  // appending, not "0" + s: GCC 12's -Wrestrict misfires on that
    return s;
}
std::string neetPicture(int type) {
    return "Cha_neet_" + two(type + 1) + "_01.png";
}
std::string neetName(int type) {
    return "UI_zukan_neet_text" + two(type + 1) + "_1.png";
}
std::string bl(int digit) {
    return "UI_common_bl0" + std::to_string(digit) + ".png";
}

// A saved game past its tutorial with nothing met; `changes` replace or add keys. The diary count
// is set with the met types, so no entry unlocks (and no notice shows) unless a test asks.
SavedGameBuilder savedGame(const std::map<std::string, long long>& changes = {}) {
    SavedGameBuilder save = SavedGameBuilder::newGame();
    // As a new game stores them.
    for (int t = 1; t <= 40; ++t)
        save.set("defeat" + std::to_string(t), 0).set("isNewZukan" + std::to_string(t), 0);
    for (int d = 1; d <= 16; ++d) save.set("isNewDiary" + std::to_string(d), 0);
    return save.set(changes);
}

// The prologue into the house from the saved game, then the script. Every dump must be written
// and nothing may be missing from the pack.
ScenarioResult play(const SavedGameBuilder& save, const std::string& script, int dumps) {
    TempDir data;
    save.writeStore(data.path());
    return playInHouse(data.path(), script, dumps);
}

bool allWritten(const ScenarioResult& r) {
    if (r.exitCode != 0) return false;
    for (const auto& d : r.dumps)
        if (d.is_null()) return false;
    return true;
}

// --- reading the dump ---

bool near(const json& s, Pt p) {
    return std::abs(s["x"].get<float>() - p.x) < 0.01f && std::abs(s["y"].get<float>() - p.y) < 0.01f;
}

// The sprite with this picture at p and draw order z, visible or not; null when there is none.
const json* sprite(const json& d, const std::string& name, Pt p, float z) {
    for (const auto& s : d["sprites"])
        if (s["name"] == name && near(s, p) && s["z"].get<float>() == z) return &s;
    return nullptr;
}
bool shown(const json& d, const std::string& name, Pt p, float z) {
    const json* s = sprite(d, name, p, z);
    return s && (*s)["visible"].get<bool>();
}

// The picture of the visible sprite at p with draw order z; "" when nothing shows there.
std::string pictureAt(const json& d, Pt p, float z) {
    for (const auto& s : d["sprites"])
        if (near(s, p) && s["z"].get<float>() == z && s["visible"].get<bool>()) return s["name"];
    return "";
}
const json* visibleAt(const json& d, Pt p, float z) {
    for (const auto& s : d["sprites"])
        if (near(s, p) && s["z"].get<float>() == z && s["visible"].get<bool>()) return &s;
    return nullptr;
}

int countNamed(const json& d, const std::string& name) {
    int n = 0;
    for (const auto& s : d["sprites"]) n += s["name"] == name;
    return n;
}
int countWithPrefix(const json& d, const std::string& prefix) {
    int n = 0;
    for (const auto& s : d["sprites"]) n += s["name"].get<std::string>().rfind(prefix, 0) == 0;
    return n;
}

// A tab badge, wherever its bob has it.
bool badgeShown(const json& d, int tab) {
    const std::string name = tab == 0 ? "UI_zukan_New01.png" : "UI_zukan_New02.png";
    for (const auto& s : d["sprites"])
        if (s["name"] == name && s["visible"].get<bool>()) return true;
    return false;
}

// The one sprite of the right arrow (mirrored), wherever its nudge has it.
const json* rightArrow(const json& d) {
    for (const auto& s : d["sprites"])
        if (s["name"] == "UI_zukan_pagemark.png" && s["flipX"].get<bool>()) return &s;
    return nullptr;
}

json zukan(const json& d) {
    return d.contains("zukan") ? d["zukan"] : json();
}

std::vector<std::string> digitsShown(const json& d) {
    std::vector<std::string> out;
    for (Pt p : kDigit) out.push_back(pictureAt(d, p, 100));
    return out;
}

// ---------------------------------------------------------------------------------------------

TEST(Zukan, ANewGameListsSilhouettesWithPlaceholderNamesAndRareMarksOnTheSuperRareTypesOnly) {
    // Page by page with the right arrow, a dump of each.
    std::string script = tap(kBookIcon) + "dump @0\n";
    for (int p = 1; p < 8; ++p) script += tap(kRightArrow) + "wait 0.1\ndump @" + std::to_string(p) + "\n";
    ScenarioResult r = play(savedGame(), script, 8);
    ASSERT_TRUE(allWritten(r));
    EXPECT_EQ(r.dumps[0]["audio"]["effects"], json({"SYS_005.mp3"}));
    for (int page = 1; page <= 8; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const json& d = r.dumps[page - 1];
        EXPECT_EQ(d["window"], "zukan");
        EXPECT_EQ(zukan(d), json({{"tab", 0},
                                  {"page", page},
                                  {"view", "list"},
                                  {"detailType", nullptr},
                                  {"diaryIndex", nullptr},
                                  {"ending", false}}));
        if (page > 1) {
            EXPECT_EQ(d["audio"]["effects"], json({"SYS_004.mp3"}));
        }
        for (int i = 0; i < 5; ++i) {
            const int t = (page - 1) * 5 + i;
            const json* icon = visibleAt(d, kIcon[i], 100);
            ASSERT_NE(icon, nullptr) << "icon " << i;
            EXPECT_EQ((*icon)["name"], neetPicture(t));
            EXPECT_EQ((*icon)["color"], kSilhouette) << "type " << t;
            EXPECT_EQ(pictureAt(d, kNeetLabel[i], 100), kUnmetName);
            EXPECT_EQ(shown(d, "UI_zukan_Rare.png", kRare[i], 101), kSuperRare.count(t) == 1) << "type " << t;
            EXPECT_FALSE(shown(d, "UI_zukan_New.png", kNeetNew[i], 101)) << "type " << t;
        }
        EXPECT_FALSE(badgeShown(d, 0));
        EXPECT_FALSE(badgeShown(d, 1));
        EXPECT_EQ(pictureAt(d, kPageNumber, 100), bl(page));
        EXPECT_EQ(shown(d, "UI_zukan_pagemark.png", kLeftArrow, 99), page > 1);
        EXPECT_EQ(rightArrow(d)->at("visible").get<bool>(), page < 8);
    }
    // The tabs: the NEET tab bright and marked, the diary tab dimmed.
    const json& d = r.dumps[0];
    EXPECT_EQ(sprite(d, "UI_zukan_tab01.png", kNeetTab, 70)->at("opacity"), 255);
    EXPECT_EQ(sprite(d, "UI_zukan_tab02.png", kDiaryTab, 70)->at("opacity"), 178);
    EXPECT_TRUE(shown(d, "UI_common_list_selected.png", {59, 834}, 71));
    EXPECT_TRUE(shown(d, "UI_zukan_neetBG01.png", {374, 640.5f}, 90));
    EXPECT_TRUE(shown(d, "UI_zukan_BG01.png", {320, 568}, 60));
}

TEST(Zukan, MetTypesShowTheirPictureNameAndNewMarkUntilViewedAndTheBadgeUntilAllAre) {
    // Types 2 and 4 (page 1, entries 1 and 3) each defeated once.
    const SavedGameBuilder save = savedGame({{"defeat2", 1}, {"defeat4", 1}});
    const std::string script = tap(kBookIcon) + "dump @0\nwait 0.6\ndump @1\n" + tap(kIcon[1]) + "dump @2\n" +
                               tap(kBack) + "dump @3\n" + tap(kIcon[3]) + tap(kBack) + "dump @4\n";
    ScenarioResult r = play(save, script, 5);
    ASSERT_TRUE(allWritten(r));

    const json& list = r.dumps[0];
    for (int i : {1, 3}) {
        const json* icon = visibleAt(list, kIcon[i], 100);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ((*icon)["name"], neetPicture(i));
        EXPECT_EQ((*icon)["color"], kUntinted);
        EXPECT_EQ(pictureAt(list, kNeetLabel[i], 100), neetName(i));
        EXPECT_TRUE(shown(list, "UI_zukan_New.png", kNeetNew[i], 101)) << i;
    }
    EXPECT_EQ(visibleAt(list, kIcon[0], 100)->at("color"), kSilhouette);
    EXPECT_FALSE(shown(list, "UI_zukan_New.png", kNeetNew[0], 101));
    // The badge bobs: at rest first, raised once half a second has passed.
    EXPECT_TRUE(shown(list, "UI_zukan_New01.png", {64, 915}, 101));
    EXPECT_TRUE(shown(r.dumps[1], "UI_zukan_New01.png", {64, 920}, 101));
    EXPECT_FALSE(badgeShown(list, 1));

    // Opening the detail stores the type as viewed at once.
    const json& detail = r.dumps[2];
    EXPECT_EQ(zukan(detail)["view"], "detail");
    EXPECT_EQ(zukan(detail)["detailType"], 1);
    EXPECT_EQ(detail["store"]["isNewZukan2"], 1);
    EXPECT_EQ(detail["store"]["isNewZukan4"], 0);
    EXPECT_EQ(detail["audio"]["effects"], json({"SYS_001.mp3"}));

    const json& back = r.dumps[3];
    EXPECT_EQ(zukan(back)["view"], "list");
    EXPECT_EQ(back["audio"]["effects"], json({"SYS_002.mp3"}));
    EXPECT_FALSE(shown(back, "UI_zukan_New.png", kNeetNew[1], 101));
    EXPECT_TRUE(shown(back, "UI_zukan_New.png", kNeetNew[3], 101));
    EXPECT_TRUE(badgeShown(back, 0)) << "type 4 is still unviewed";

    const json& all = r.dumps[4];
    EXPECT_EQ(all["store"]["isNewZukan4"], 1);
    EXPECT_FALSE(shown(all, "UI_zukan_New.png", kNeetNew[3], 101));
    EXPECT_FALSE(badgeShown(all, 0));
}

TEST(Zukan, ATypeDefeatedInTheHouseIsMetInTheEncyclopedia) {
    // A type 6 NEET (index 5: page 2, entry 0) of 3 life in the house, weapon 0 at level 2 takes
    // 3. Its arrival window closed 100 s ago, far from withering.
    const SavedGameBuilder save = savedGame({{"TYPE_A", 2},
                                             {"zukanPage", 2},
                                             {"createStartTime", 1800000000 - 100},
                                             {"neetNum", 1},
                                             {"saveNeetNum", 1}})
                                      .neet(5, 3);
    ScenarioResult probe = play(save, "dump @0\n", 1);
    ASSERT_TRUE(allWritten(probe));
    ASSERT_EQ(probe.dumps[0]["neets"].size(), 1u);
    const json& neet = probe.dumps[0]["neets"][0];
    const Pt at{neet["x"].get<float>(), neet["y"].get<float>()};
    ScenarioResult r = play(save, tap(at) + "wait 1\n" + tap(kBookIcon) + "dump @0\n", 1);
    ASSERT_TRUE(allWritten(r));
    const json& d = r.dumps[0];
    ASSERT_EQ(d["store"]["defeat6"], 1) << "the NEET was not defeated";
    const json* icon = visibleAt(d, kIcon[0], 100);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ((*icon)["name"], neetPicture(5));
    EXPECT_EQ((*icon)["color"], kUntinted);
    EXPECT_EQ(pictureAt(d, kNeetLabel[0], 100), neetName(5));
    EXPECT_TRUE(shown(d, "UI_zukan_New.png", kNeetNew[0], 101));
    EXPECT_TRUE(badgeShown(d, 0));
    for (int i = 1; i < 5; ++i) EXPECT_EQ(visibleAt(d, kIcon[i], 100)->at("color"), kSilhouette) << i;
}

TEST(Zukan, AMetTypesDetailShowsItsTextsStarsAndAnimatedPicture) {
    // Type 16 (page 4, entry 0): super rare, four stars.
    ScenarioResult r = play(savedGame({{"defeat16", 3}, {"zukanPage", 4}}),
                            tap(kBookIcon) + tap(kIcon[0]) + "dump @0\nwait 0.4\ndump @1\n", 2);
    ASSERT_TRUE(allWritten(r));
    const json& d = r.dumps[0];
    EXPECT_EQ(pictureAt(d, {280, 833}, 100), neetName(15));
    EXPECT_EQ(pictureAt(d, {380, 537}, 100), "UI_zukan_neet_text16_2.png");
    EXPECT_EQ(pictureAt(d, kComment, 100), "UI_zukan_neet_text16_3.png");
    const json* picture = visibleAt(d, kPicture, 100);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ((*picture)["color"], kUntinted);
    EXPECT_FLOAT_EQ((*picture)["scaleX"].get<float>(), 1.2f);
    std::string stars;
    for (int i = 0; i < 5; ++i) {
        const std::string s = pictureAt(d, {181 + 33.0f * static_cast<float>(i), 636}, 100);
        stars += s == "UI_weapon_star01.png" ? '*' : s == "UI_weapon_star02.png" ? '.' : '?';
    }
    EXPECT_EQ(stars, "****.");
    EXPECT_TRUE(shown(d, "UI_zukan_neetBG02.png", {374, 640.5f}, 90));
    EXPECT_TRUE(shown(d, "UI_zukan_neet_button01_off.png", kBack, 100));
    // The list's pictures, labels, marks, page number and arrows make way.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pictureAt(d, kIcon[i], 100), "");
        EXPECT_EQ(pictureAt(d, kNeetLabel[i], 100), "");
    }
    EXPECT_FALSE(shown(d, "UI_zukan_Rare.png", kRare[0], 101));
    EXPECT_EQ(pictureAt(d, kPageNumber, 100), "");
    EXPECT_EQ(countNamed(d, "UI_zukan_pagemark.png"), 2);
    EXPECT_EQ(pictureAt(d, kLeftArrow, 99), "");
    EXPECT_FALSE(rightArrow(d)->at("visible").get<bool>());
    // Four frames, 0.3 s each: the second by 0.4 s.
    EXPECT_EQ(visibleAt(r.dumps[1], kPicture, 100)->at("name"), "Cha_neet_16_02.png");
}

TEST(Zukan, AnUnmetTypesDetailHintsAtAFoodThatAttractsItDrawnAnewEachOpening) {
    struct Case {
        const char* what;
        int page, entry;
        std::set<std::string> hints;  // every hint that may show, each of which must show
    };
    const Case cases[] = {
        {"type 24, DVD only", 5, 3, {"UI_zukan_neet_text_hint04.png"}},
        {"type 2, every food", 1, 1, {"UI_zukan_neet_text_hint06.png"}},
        {"type 7, potato or DVD", 2, 1, {"UI_zukan_neet_text_hint02.png", "UI_zukan_neet_text_hint04.png"}},
    };
    constexpr int kOpenings = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string script = tap(kBookIcon);
        for (int k = 0; k < kOpenings; ++k)
            script += tap(kIcon[c.entry]) + "dump @" + std::to_string(k) + "\n" + tap(kBack);
        ScenarioResult r = play(savedGame({{"zukanPage", c.page}}), script, kOpenings);
        ASSERT_TRUE(allWritten(r));
        const int type = (c.page - 1) * 5 + c.entry;
        std::set<std::string> seen;
        for (const json& d : r.dumps) {
            EXPECT_EQ(zukan(d)["detailType"], type);
            seen.insert(pictureAt(d, kComment, 100));
            EXPECT_EQ(pictureAt(d, {280, 833}, 100), kUnmetName);
            EXPECT_EQ(pictureAt(d, {380, 537}, 100), "UI_zukan_neet_text00_2.png");
            EXPECT_EQ(visibleAt(d, kPicture, 100)->at("color"), kSilhouette);
            EXPECT_EQ(digitsShown(d), (std::vector<std::string>{"", "", bl(0)}));
            // Nothing is stored for a type not met.
            EXPECT_EQ(d["store"]["isNewZukan" + std::to_string(type + 1)], 0);
        }
        EXPECT_EQ(seen, c.hints);
    }
}

TEST(Zukan, DefeatCountsShowTheirLastThreeDigits) {
    struct Case {
        int count;
        std::vector<std::string> digits;  // hundreds, tens, ones; "" where hidden
    };
    const Case cases[5] = {
        {9, {"", "", bl(9)}},         {10, {"", bl(1), bl(0)}},      {99, {"", bl(9), bl(9)}},
        {100, {bl(1), bl(0), bl(0)}}, {1234, {bl(2), bl(3), bl(4)}},
    };
    // Types 1 to 5 fill page 1; two diary entries are due for five types met.
    std::map<std::string, long long> keys = {{"diaryNum", 2}};
    for (int i = 0; i < 5; ++i) keys["defeat" + std::to_string(i + 1)] = cases[i].count;
    std::string script = tap(kBookIcon);
    for (int i = 0; i < 5; ++i) script += tap(kIcon[i]) + "dump @" + std::to_string(i) + "\n" + tap(kBack);
    ScenarioResult r = play(savedGame(keys), script, 5);
    ASSERT_TRUE(allWritten(r));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].count);
        EXPECT_EQ(zukan(r.dumps[i])["detailType"], i);
        EXPECT_EQ(digitsShown(r.dumps[i]), cases[i].digits);
    }
}

// Where the detail's picture stands: home is (475, 728) upright. The list's pictures, in the
// same draw order, are hidden under a detail.
struct Pose {
    float x = 0, y = 0, rotation = 0;
    bool home() const { return x == 475 && y == 728 && rotation == 0; }
};
Pose poseOf(const json& d) {
    for (const auto& s : d["sprites"])
        if (s["name"].get<std::string>().rfind("Cha_neet_", 0) == 0 && s["z"].get<float>() == 100 &&
            s["visible"].get<bool>())
            return {s["x"].get<float>(), s["y"].get<float>(), s["rotation"].get<float>()};
    ADD_FAILURE() << "no picture shown";
    return {};
}

TEST(Zukan, TappingAMetPictureReactsForTwoSecondsAndSnapsBackASilhouetteNever) {
    // Type 2 met, type 1 (entry 0) not. Dumps every 0.1 s after the tap on the picture.
    constexpr int kSteps = 24;
    auto run = [&](int entry, const std::string& seed) {
        std::string script = tap(kBookIcon) + tap(kIcon[entry]) + tap(kPicture);
        for (int k = 0; k < kSteps; ++k) script += "frames 6\ndump @" + std::to_string(k) + "\n";
        TempDir data;
        savedGame({{"defeat2", 1}}).writeStore(data.path());
        Scenario s;
        s.dataDir = data.path();
        s.script = script;
        s.dumpsInScript = kSteps;
        s.args = {"--seed", seed};
        return runScenario(s);
    };
    // A few seeds, so more than one kind of reaction is seen: rock turns the picture, hop lifts
    // it, shake moves it sideways.
    std::set<std::string> kinds;
    for (const char* seed : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        ScenarioResult met = run(1, seed);
        ASSERT_TRUE(allWritten(met)) << met.stderrText;
        bool turned = false, lifted = false, shifted = false;
        // Until two seconds have passed (the 20th dump is at 2.0 s after the tap's frame).
        for (int k = 0; k < 19; ++k) {
            const Pose p = poseOf(met.dumps[k]);
            turned = turned || p.rotation != 0;
            lifted = lifted || p.y != 728;
            shifted = shifted || p.x != 475;
        }
        EXPECT_TRUE(turned || lifted || shifted) << "the picture never left its place";
        EXPECT_LE(turned + lifted + shifted, 1) << "one kind of reaction a tap";
        kinds.insert(turned ? "rock" : lifted ? "hop" : "shake");
        for (int k = 21; k < kSteps; ++k) {
            const Pose p = poseOf(met.dumps[k]);
            EXPECT_TRUE(p.home()) << "at dump " << k << ": (" << p.x << ", " << p.y << ") turned "
                                  << p.rotation;
        }
    }
    EXPECT_GE(kinds.size(), 2u);
    ScenarioResult unmet = run(0, "1");
    ASSERT_TRUE(allWritten(unmet));
    for (int k = 0; k < kSteps; ++k) EXPECT_TRUE(poseOf(unmet.dumps[k]).home()) << "at dump " << k;
}

TEST(Zukan, PagesTurnByArrowWithANudgeAndByAFastSwipeButNeverByASlowDrag) {
    std::string script = tap(kBookIcon) + "dump /dev/null\n";
    // The right arrow: page 2, the arrow nudged left and back over four frames.
    script += tap(kRightArrow) + "dump @0\nframes 1\ndump @1\nframes 1\ndump @2\nframes 1\ndump @3\n";
    // A fast swipe to the left turns forward, to the right back; the arrows stay put.
    script += "down 400 600\nmove 300 600\nup 300 600\nframes 1\ndump @4\n";
    script += "down 300 600\nmove 400 600\nup 400 600\nframes 1\ndump @5\n";
    // A slow drag of 200 points in steps of 10 turns nothing.
    script += "down 500 600\n";
    for (int x = 490; x >= 300; x -= 10) script += "move " + std::to_string(x) + " 600\n";
    script += "up 300 600\nframes 1\ndump @6\n";
    // Back to page 1 by the left arrow, then a swipe back does nothing at the first page.
    script += tap(kLeftArrow) + "wait 0.2\ndump /dev/null\n";
    script += "down 300 600\nmove 400 600\nup 400 600\nframes 1\ndump @7\n";
    ScenarioResult r = play(savedGame(), script, 8);
    ASSERT_TRUE(allWritten(r));

    EXPECT_EQ(zukan(r.dumps[0])["page"], 2);
    EXPECT_EQ(r.dumps[0]["audio"]["effects"], json({"SYS_004.mp3"}));
    std::vector<float> xs;
    for (int k = 0; k < 4; ++k) xs.push_back(rightArrow(r.dumps[k])->at("x").get<float>());
    EXPECT_EQ(xs, (std::vector<float>{559, 547, 555, 567}));
    EXPECT_EQ(pictureAt(r.dumps[0], kPageNumber, 100), bl(2));

    EXPECT_EQ(zukan(r.dumps[4])["page"], 3);
    EXPECT_EQ(r.dumps[4]["audio"]["effects"], json({"SYS_004.mp3"}));
    EXPECT_EQ(rightArrow(r.dumps[4])->at("x"), 567);
    EXPECT_EQ(pictureAt(r.dumps[4], kPageNumber, 100), bl(3));
    EXPECT_EQ(visibleAt(r.dumps[4], kIcon[0], 100)->at("name"), neetPicture(10));

    EXPECT_EQ(zukan(r.dumps[5])["page"], 2);
    EXPECT_EQ(visibleAt(r.dumps[5], kIcon[0], 100)->at("name"), neetPicture(5));
    EXPECT_EQ(zukan(r.dumps[6])["page"], 2) << "a slow drag turned the page";
    EXPECT_EQ(r.dumps[6]["audio"]["effects"], json::array());
    EXPECT_EQ(zukan(r.dumps[7])["page"], 1);
    EXPECT_EQ(r.dumps[7]["audio"]["effects"], json::array()) << "no turn before the first page";
}

TEST(Zukan, SwipesStopAtTheLastPage) {
    std::string script = tap(kBookIcon);
    for (int i = 0; i < 7; ++i) script += "down 400 600\nmove 300 600\nup 300 600\nframes 1\n";
    script += "dump /dev/null\ndown 400 600\nmove 300 600\nup 300 600\nframes 1\ndump @0\n";
    ScenarioResult r = play(savedGame(), script, 1);
    ASSERT_TRUE(allWritten(r));
    EXPECT_EQ(zukan(r.dumps[0])["page"], 8);
    EXPECT_EQ(r.dumps[0]["audio"]["effects"], json::array());
    EXPECT_EQ(visibleAt(r.dumps[0], kIcon[4], 100)->at("name"), neetPicture(39));
}

TEST(Diary, LockedEntriesRefuseTheFifthIsNeverSelectableAndAnOpenedEntryIsStoredAsRead) {
    // Two entries unlocked, none read.
    const SavedGameBuilder save =
        savedGame({{"diaryNum", 2}, {"defeat2", 1}, {"defeat3", 1}, {"defeat4", 1}});
    std::string script = tap(kBookIcon) + tap(kDiaryTab) + "dump @0\n";
    script += tap(kDiaryLabel[2]) + "dump @1\n";
    // Where the hidden fifth label stands, clear of the fourth.
    script += tap({490, 415}) + "dump @2\n";
    script += tap(kDiaryLabel[0]) + "dump @3\n";
    script += tap(kBack) + "dump @4\n";
    script += tap(kDiaryLabel[1]) + tap(kBack) + "dump @5\n";
    ScenarioResult r = play(save, script, 6);
    ASSERT_TRUE(allWritten(r));

    const json& list = r.dumps[0];
    EXPECT_EQ(zukan(list), json({{"tab", 1},
                                 {"page", 1},
                                 {"view", "list"},
                                 {"detailType", nullptr},
                                 {"diaryIndex", nullptr},
                                 {"ending", false}}));
    EXPECT_EQ(list["audio"]["effects"], json({"SYS_005.mp3", "SYS_001.mp3"}));
    EXPECT_EQ(pictureAt(list, kDiaryLabel[0], 100), "UI_zukan_nikki_name01.png");
    EXPECT_EQ(pictureAt(list, kDiaryLabel[1], 100), "UI_zukan_nikki_name02.png");
    EXPECT_EQ(pictureAt(list, kDiaryLabel[2], 100), kUnmetName);
    EXPECT_EQ(pictureAt(list, kDiaryLabel[3], 100), kUnmetName);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shown(list, "UI_zukan_New.png", DiaryNew(i), 101), i < 2) << i;
        EXPECT_EQ(pictureAt(list, kIcon[i], 100), "") << "no NEET pictures on the diary";
        EXPECT_FALSE(shown(list, "UI_zukan_Rare.png", kRare[i], 101));
    }
    EXPECT_EQ(pictureAt(list, kNeetLabel[4], 100), "");
    EXPECT_EQ(sprite(list, "UI_zukan_tab01.png", kNeetTab, 70)->at("opacity"), 178);
    EXPECT_EQ(sprite(list, "UI_zukan_tab02.png", kDiaryTab, 70)->at("opacity"), 255);
    EXPECT_TRUE(shown(list, "UI_common_list_selected.png", {59, 719}, 71));
    EXPECT_TRUE(shown(list, "UI_zukan_nikkiBG01.png", {374, 640.5f}, 90));
    EXPECT_TRUE(badgeShown(list, 1));
    EXPECT_TRUE(badgeShown(list, 0)) << "three met types not viewed";

    EXPECT_EQ(r.dumps[1]["audio"]["effects"], json({"SYS_023.mp3"}));
    EXPECT_EQ(zukan(r.dumps[1])["view"], "list");
    EXPECT_EQ(r.dumps[2]["audio"]["effects"], json::array());
    EXPECT_EQ(zukan(r.dumps[2])["view"], "list");

    const json& text = r.dumps[3];
    EXPECT_EQ(zukan(text)["view"], "diary");
    EXPECT_EQ(zukan(text)["diaryIndex"], 0);
    EXPECT_EQ(text["store"]["isNewDiary1"], 1);
    EXPECT_EQ(text["store"]["isNewDiary2"], 0);
    EXPECT_EQ(text["audio"]["effects"], json({"SYS_001.mp3"}));
    EXPECT_TRUE(shown(text, "UI_zukan_nikki_text01.png", {381, 675}, 100));
    EXPECT_TRUE(shown(text, "UI_zukan_nikkiBG02.png", {374, 640.5f}, 90));
    EXPECT_TRUE(shown(text, "UI_zukan_nikki_button01_off.png", kBack, 100));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pictureAt(text, kDiaryLabel[i], 100), "");
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(shown(text, "UI_zukan_New.png", DiaryNew(i), 101));
    EXPECT_EQ(countNamed(text, "UI_zukan_Ending.png"), 0);

    const json& back = r.dumps[4];
    EXPECT_EQ(zukan(back)["view"], "list");
    EXPECT_EQ(back["audio"]["effects"], json({"SYS_002.mp3"}));
    EXPECT_FALSE(shown(back, "UI_zukan_nikki_text01.png", {381, 675}, 100));
    EXPECT_FALSE(shown(back, "UI_zukan_New.png", DiaryNew(0), 101));
    EXPECT_TRUE(shown(back, "UI_zukan_New.png", DiaryNew(1), 101));
    EXPECT_EQ(pictureAt(back, kNeetLabel[4], 100), "") << "the fifth label stays hidden";
    EXPECT_TRUE(badgeShown(back, 1));
    EXPECT_FALSE(badgeShown(r.dumps[5], 1));
}

// The last diary page open on entry 16, all entries unlocked and read.
SavedGameBuilder lastDiaryPage() {
    std::map<std::string, long long> keys = {{"diaryNum", 16}, {"pageType", 1}, {"diaryPage", 4}};
    for (int d = 1; d <= 16; ++d) keys["isNewDiary" + std::to_string(d)] = 1;
    return savedGame(keys);
}

TEST(Diary, TheSixteenthEntryCarriesAWobblingEndingButtonUntilBackOrATabChange) {
    std::string script = tap(kBookIcon) + tap(kDiaryLabel[2]) + "dump @0\n" + tap(kBack);
    script += tap(kDiaryLabel[3]) + "dump @1\nwait 0.5\ndump @2\n" + tap(kBack) + "dump @3\n";
    script += tap(kDiaryLabel[3]) + tap(kNeetTab) + "dump @4\n";
    ScenarioResult r = play(lastDiaryPage(), script, 5);
    ASSERT_TRUE(allWritten(r));
    EXPECT_EQ(zukan(r.dumps[0])["diaryIndex"], 14);
    EXPECT_EQ(countNamed(r.dumps[0], "UI_zukan_Ending.png"), 0);

    EXPECT_EQ(zukan(r.dumps[1])["diaryIndex"], 15);
    EXPECT_TRUE(shown(r.dumps[1], "UI_zukan_nikki_text16.png", {381, 675}, 100));
    const json* button = sprite(r.dumps[1], "UI_zukan_Ending.png", kEndingButton, 119);
    ASSERT_NE(button, nullptr);
    // sin(t × 3) × 2.5 + 1 degrees, t the seconds summed frame by frame before each update.
    EXPECT_FLOAT_EQ((*button)["rotation"].get<float>(), 1.0f);
    float t = 0;
    for (int k = 0; k < 30; ++k) t += 1.0f / 60.0f;
    const json* later = sprite(r.dumps[2], "UI_zukan_Ending.png", kEndingButton, 119);
    ASSERT_NE(later, nullptr);
    EXPECT_NEAR((*later)["rotation"].get<float>(), std::sin(t * 3.0f) * 2.5f + 1.0f, 1e-4f);

    EXPECT_EQ(countNamed(r.dumps[3], "UI_zukan_Ending.png"), 0) << "the back button removes it";
    EXPECT_EQ(countNamed(r.dumps[4], "UI_zukan_Ending.png"), 0) << "a tab change removes it";
    EXPECT_EQ(zukan(r.dumps[4])["tab"], 0);
    EXPECT_EQ(zukan(r.dumps[4])["view"], "list");
    EXPECT_FALSE(shown(r.dumps[4], "UI_zukan_nikki_text16.png", {381, 675}, 100));
}

TEST(Diary, TheEndingPictureTakesEveryReleaseAndBlocksTheOtherMenuControls) {
    std::string script = tap(kBookIcon) + tap(kDiaryLabel[3]) + tap(kEndingButton) + "dump @0\n";
    // Each of these only closes the picture; it is shown again before the next.
    const Pt closers[] = {kFoodIcon, kWeaponIcon, kMenuBack, kNeetTab, kBack, kEndingButton};
    for (int i = 0; i < 6; ++i)
        script += tap(closers[i]) + "dump @" + std::to_string(i + 1) + "\n" + tap(kEndingButton);
    // A drag that would be a swipe closes it too; then the food icon works again.
    script += "down 400 600\nmove 300 600\nup 300 600\nframes 1\ndump @7\n" + tap(kFoodIcon) + "dump @8\n";
    ScenarioResult r = play(lastDiaryPage(), script, 9);
    ASSERT_TRUE(allWritten(r));

    const json& up = r.dumps[0];
    EXPECT_EQ(zukan(up)["ending"], true);
    EXPECT_EQ(up["state"]["isEndingSprite"], true);
    EXPECT_TRUE(shown(up, "BG07_ending.png", {320, 568}, 120));
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE("release " + std::to_string(i));
        const json& d = r.dumps[i];
        EXPECT_EQ(d["window"], "zukan");
        EXPECT_EQ(zukan(d), json({{"tab", 1},
                                  {"page", 4},
                                  {"view", "diary"},
                                  {"detailType", nullptr},
                                  {"diaryIndex", 15},
                                  {"ending", false}}));
        EXPECT_EQ(countNamed(d, "BG07_ending.png"), 0);
        EXPECT_EQ(d["audio"]["effects"], json::array());
        EXPECT_EQ(countNamed(d, "UI_esa_title.png") + countNamed(d, "UI_weapon_title.png"), 0);
    }
    EXPECT_EQ(r.dumps[7]["state"]["isEndingSprite"], false);
    EXPECT_EQ(r.dumps[8]["window"], "food");
    EXPECT_EQ(countWithPrefix(r.dumps[8], "UI_zukan_"), 0);
}

TEST(Zukan, TabAndPageSurviveClosingAndReopeningTheWindow) {
    std::string script = tap(kBookIcon) + tap(kRightArrow) + "wait 0.1\n" + tap(kRightArrow) + "wait 0.1\n";
    script += tap(kDiaryTab) + tap(kRightArrow) + "wait 0.1\n" + tap(kMenuBack) + "dump @0\n";
    script += tap(kBookIcon) + "dump @1\n" + tap(kNeetTab) + "dump @2\n";
    ScenarioResult r = play(savedGame({{"diaryNum", 8}}), script, 3);
    ASSERT_TRUE(allWritten(r));
    EXPECT_EQ(r.dumps[0]["window"], "none");
    EXPECT_FALSE(r.dumps[0].contains("zukan"));
    EXPECT_EQ(countWithPrefix(r.dumps[0], "UI_zukan_"), 0);
    EXPECT_EQ(zukan(r.dumps[1])["tab"], 1);
    EXPECT_EQ(zukan(r.dumps[1])["page"], 2);
    EXPECT_EQ(pictureAt(r.dumps[1], kDiaryLabel[0], 100), "UI_zukan_nikki_name05.png");
    EXPECT_EQ(zukan(r.dumps[2])["page"], 3);
    EXPECT_EQ(visibleAt(r.dumps[2], kIcon[0], 100)->at("name"), neetPicture(10));
}

TEST(Zukan, TheMenuBarClosesAnOpenDetailWithTheWindow) {
    // By the menu's back button, and by switching to another window.
    for (Pt leave : {kMenuBack, kFoodIcon}) {
        SCOPED_TRACE(leave.x);
        ScenarioResult r =
            play(savedGame({{"defeat2", 1}}), tap(kBookIcon) + tap(kIcon[1]) + tap(leave) + "dump @0\n", 1);
        ASSERT_TRUE(allWritten(r));
        const json& d = r.dumps[0];
        EXPECT_EQ(d["window"], leave.x == kFoodIcon.x ? "food" : "none");
        EXPECT_EQ(countWithPrefix(d, "UI_zukan_"), 0);
        EXPECT_EQ(countWithPrefix(d, "UI_weapon_star"), 0);
        for (const auto& s : d["sprites"])
            EXPECT_FALSE(s["z"].get<float>() == 100 &&
                         s["name"].get<std::string>().rfind("Cha_neet_", 0) == 0)
                << s["name"];
        EXPECT_EQ(d["state"]["isOpenMenu"], leave.x == kFoodIcon.x);
    }
}

}  // namespace
