// Off-screen pictures of the house and of each window: wherever an element that must be seen is
// the topmost drawing, its pixels show the placeholder colour of its picture. Not a golden file:
// the expected colours come from the asset manifest, the rectangles from the dump.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
// Sample 8% inside each corner: the pictures keep a 15% margin of plain colour.
constexpr float kInset = 0.08f;
constexpr float kMargin = 0.15f;
constexpr int kTolerance = 3;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

// Picture name (without its folder) → fill colour, from the manifest the pack is made from.
std::map<std::string, Rgba> readManifest() {
    std::map<std::string, Rgba> out;
    std::ifstream in(std::string(PELKO_SOURCE_DIR) + "/tools/assetgen/manifest");
    std::string line;
    bool pictures = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            pictures = line.rfind("[files]", 0) == 0 || line.rfind("[sheet", 0) == 0;
            continue;
        }
        if (!pictures) continue;
        std::istringstream words(line);
        std::string name, size, colour;
        words >> name >> size >> colour;
        if (colour.size() != 7 && colour.size() != 9) continue;
        if (colour[0] != '#') continue;
        auto hex = [&](size_t at) { return std::stoi(colour.substr(at, 2), nullptr, 16); };
        Rgba c{hex(1), hex(3), hex(5), colour.size() == 9 ? hex(7) : 255};
        out[name.substr(name.rfind('/') + 1)] = c;
    }
    return out;
}

const std::map<std::string, Rgba>& manifest() {
    static const std::map<std::string, Rgba> m = readManifest();
    return m;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    Rgba at(int col, int row) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(row) * w + col) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

std::optional<Picture> readPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    Picture p;
    p.w = s->w;
    p.h = s->h;
    p.rgba.resize(static_cast<size_t>(p.w) * p.h * 4);
    SDL_LockSurface(s);
    for (int row = 0; row < p.h; ++row)
        std::memcpy(&p.rgba[static_cast<size_t>(row) * p.w * 4],
                    static_cast<unsigned char*>(s->pixels) + row * s->pitch, static_cast<size_t>(p.w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

// --- where the dump says each sprite is drawn ---

struct Box {
    float cx, cy, hw, hh;
    bool rotated;
};

Box boxOf(const json& s) {
    const float hw = s["w"].get<float>() * std::abs(s["scaleX"].get<float>()) / 2;
    const float hh = s["h"].get<float>() * std::abs(s["scaleY"].get<float>()) / 2;
    const bool rotated = s["rotation"].get<float>() != 0.0f;
    // A turned sprite may reach as far as its half diagonal.
    const float reach = std::sqrt(hw * hw + hh * hh);
    return {s["x"].get<float>(), s["y"].get<float>(), rotated ? reach : hw, rotated ? reach : hh, rotated};
}

bool drawn(const json& s) {
    return s["visible"].get<bool>() && s["opacity"].get<int>() > 0 && !s["missing"].get<bool>();
}

bool covers(const json& s, float x, float y) {
    const Box b = boxOf(s);
    return drawn(s) && std::abs(x - b.cx) <= b.hw + 1 && std::abs(y - b.cy) <= b.hh + 1;
}

// The last sprite drawn over (x, y) below draw position `below`; -1 when none.
int topmostAt(const json& sprites, float x, float y, int below) {
    for (int i = below - 1; i >= 0; --i)
        if (covers(sprites[i], x, y)) return i;
    return -1;
}

// The colour the picture should have at (x, y) when sprite i is the topmost there: its fill,
// over what lies beneath when it is see-through or dimmed. Nothing when the point is not in the
// plain margin of every picture that shows through, or a picture there has no known fill.
std::optional<Rgba> expectedAt(const json& sprites, int i, float x, float y) {
    const json& s = sprites[i];
    const auto found = manifest().find(s["name"].get<std::string>());
    if (found == manifest().end() || s["additive"].get<bool>()) return std::nullopt;
    const Box b = boxOf(s);
    if (b.rotated) return std::nullopt;
    const bool inMargin =
        std::abs(x - b.cx) >= b.hw * (1 - 2 * kMargin) || std::abs(y - b.cy) >= b.hh * (1 - 2 * kMargin);
    if (!inMargin) return std::nullopt;
    Rgba c = found->second;
    // A tint multiplies the picture's colour.
    if (s.contains("color")) {
        auto tint = [&](int fill, int channel) {
            return static_cast<int>(std::lround(fill * s["color"][channel].get<int>() / 255.0));
        };
        c = {tint(c.r, 0), tint(c.g, 1), tint(c.b, 2), c.a};
    }
    const float alpha = (c.a / 255.0f) * (s["opacity"].get<int>() / 255.0f);
    if (alpha >= 1.0f) return Rgba{c.r, c.g, c.b, 255};
    const int under = topmostAt(sprites, x, y, i);
    if (under < 0) return std::nullopt;
    const std::optional<Rgba> d = expectedAt(sprites, under, x, y);
    if (!d) return std::nullopt;
    auto mix = [&](int src, int dst) {
        return static_cast<int>(std::lround(src * alpha + dst * (1 - alpha)));
    };
    return Rgba{mix(c.r, d->r), mix(c.g, d->g), mix(c.b, d->b), 255};
}

std::string show(Rgba c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

struct Sample {
    float x, y;
    Rgba expected, actual;
};

// Samples of every drawn sprite with this picture at the corners where it is the topmost.
std::vector<Sample> samplesOf(const json& dump, const Picture& pic, const std::string& name) {
    const json& sprites = dump["sprites"];
    std::vector<Sample> out;
    for (int i = 0; i < static_cast<int>(sprites.size()); ++i) {
        const json& s = sprites[i];
        if (s["name"] != name || !drawn(s)) continue;
        const Box b = boxOf(s);
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const float x = b.cx + sx * b.hw * (1 - 2 * kInset);
                const float y = b.cy + sy * b.hh * (1 - 2 * kInset);
                if (x < 0 || x >= kWidth || y <= 0 || y > kHeight) continue;
                if (topmostAt(sprites, x, y, static_cast<int>(sprites.size())) != i) continue;
                const std::optional<Rgba> e = expectedAt(sprites, i, x, y);
                if (!e) continue;
                // Design y runs up from the bottom; the picture's rows run down from the top.
                const int col = static_cast<int>(std::floor(x));
                const int row = static_cast<int>(std::floor(kHeight - y));
                out.push_back({x, y, *e, pic.at(col, row)});
            }
    }
    return out;
}

bool close(Rgba a, Rgba b) {
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
           std::abs(a.b - b.b) <= kTolerance;
}

// Each listed picture is seen somewhere, and everywhere it is sampled it shows its colour.
void expectShown(const json& dump, const Picture& pic, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        ASSERT_TRUE(manifest().count(name)) << name << " is not in the manifest";
        const std::vector<Sample> samples = samplesOf(dump, pic, name);
        EXPECT_FALSE(samples.empty()) << name << " is nowhere the topmost drawing";
        for (const Sample& s : samples)
            EXPECT_TRUE(close(s.actual, s.expected))
                << name << " at (" << s.x << ", " << s.y << "): " << show(s.actual) << ", expected "
                << show(s.expected);
    }
}

// --- the run ---

// Past the tutorial with some experience and drink being served (opened as the clock starts,
// so nobody has arrived yet), and two waters chosen last time; one NEET type met and one diary
// entry unlocked.
pelko_test::SavedGameBuilder savedGame() {
    return pelko_test::SavedGameBuilder::newGame()
        .without({"pageType", "noNewNeetCount"})
        .set({{"exp", 3},
              {"water", 2},
              {"nowSelectFood", 2},
              {"canCreateNeet", 1},
              {"createStartTime", 1800000000},
              {"createTimeMax", 3600},
              {"defeat2", 1},
              {"diaryNum", 1}});
}

const json* only(const json& d, const std::string& name) {
    const json* found = nullptr;
    for (const auto& s : d["sprites"])
        if (s["name"] == name) {
            if (found) return nullptr;
            found = &s;
        }
    return found;
}

enum Shot { HOUSE, FOOD, QUANTITY, WEAPON, PANEL, ZUKAN, NEET_DETAIL, DIARY, SHOTS };
const char* kShotNames[SHOTS] = {"house", "food", "quantity", "weapon", "panel", "zukan", "detail", "diary"};
// The encyclopedia's controls stand where the window puts them: the book icon, the met type's
// picture (page 1, entry 1), the diary tab and the first diary entry.
const char* const kBookIcon = "tap 480 181\n";
const char* const kMetEntry = "tap 316 712\n";
const char* const kDiaryEntry = "tap 65.5 718\ntap 356 788\n";

struct Shots {
    std::string error;
    json dumps[SHOTS];
    std::optional<Picture> pictures[SHOTS];
};

// One run: the house, then each window and sub-window in turn, a dump and a picture of each.
// Tap points come from the dumps of two short runs before it. The pictures are read from this
// process's own folder and then kept, for a person to look at, in the build's "screenshots".
Shots take() {
    Shots out;
    TempDir own;
    const fs::path dir = own.path();
    const fs::path kept = fs::path(PELKO_BINARY_DIR) / "screenshots";
    std::error_code ec;
    fs::create_directories(kept, ec);
    auto run = [&](const std::string& script, int dumps) {
        TempDir data;
        savedGame().writeStore(data.path());
        Scenario s;
        s.dataDir = data.path();
        s.script = script;
        s.dumpsInScript = dumps;
        return runScenario(s);
    };
    ScenarioResult first = run("dump @0\n", 1);
    if (first.exitCode != 0 || first.dumps[0].is_null()) return out.error = first.stderrText, out;
    const json* food = only(first.dumps[0], "UI_common_icon_feed_off.png");
    const json* weapon = only(first.dumps[0], "UI_common_icon_weapon_off.png");
    if (!food || !weapon) return out.error = "no menu icons in the house", out;
    auto tap = [](const json& s) {
        return "tap " + num(s["x"].get<float>()) + " " + num(s["y"].get<float>()) + "\n";
    };

    // The rows and the first weapon's button, from a second look.
    ScenarioResult second = run(tap(*food) + "dump @0\n" + tap(*weapon) + "dump @1\n", 2);
    if (second.exitCode != 0 || second.dumps[1].is_null()) return out.error = second.stderrText, out;
    const json* water = only(second.dumps[0], "UI_esa_list01.png");
    const json* firstRow = only(second.dumps[1], "UI_weapon_list01.png");
    const json* button = nullptr;
    for (const auto& s : second.dumps[1]["sprites"])
        if (firstRow && s["name"] == "UI_weapon_button01_equip_off.png" &&
            std::abs(s["y"].get<float>() - (*firstRow)["y"].get<float>()) < 10)
            button = &s;
    if (!water || !button) return out.error = "no water row or no equip button", out;

    std::string script;
    const std::string steps[SHOTS] = {"",           tap(*food), tap(*water), tap(*weapon),
                                      tap(*button), kBookIcon,  kMetEntry,   kDiaryEntry};
    // Let the help text's first blink pass, so the list is seen as a player mostly sees it.
    for (int i = 0; i < SHOTS; ++i) {
        const std::string png = (dir / (std::string(kShotNames[i]) + ".png")).string();
        script += steps[i] + (i == WEAPON ? "wait 0.5\n" : "") + "dump @" + std::to_string(i) +
                  "\nscreenshot " + png + "\n";
    }
    ScenarioResult shots = run(script, SHOTS);
    if (shots.exitCode != 0) return out.error = shots.stderrText, out;
    for (int i = 0; i < SHOTS; ++i) {
        out.dumps[i] = shots.dumps[i];
        const std::string name = std::string(kShotNames[i]) + ".png";
        out.pictures[i] = readPng((dir / name).string());
        // Tests run in parallel processes take the same pictures: each replaces the kept copy whole.
        const fs::path partial = kept / (name + "." + std::to_string(::getpid()));
        if (fs::copy_file(dir / name, partial, fs::copy_options::overwrite_existing, ec))
            fs::rename(partial, kept / name, ec);
    }
    return out;
}

class Screenshot : public ::testing::Test {
protected:
    static const Shots& shots() {
        static const Shots s = take();
        return s;
    }
    // The picture of one screen, checked for size, with its dump.
    void look(Shot shot) {
        ASSERT_TRUE(shots().error.empty()) << shots().error;
        dump_ = &shots().dumps[shot];
        ASSERT_FALSE(dump_->is_null()) << kShotNames[shot] << ": no dump";
        EXPECT_EQ((*dump_)["missing"], json::array());
        ASSERT_TRUE(shots().pictures[shot].has_value()) << kShotNames[shot] << ": no readable picture";
        pic_ = &*shots().pictures[shot];
        ASSERT_EQ(pic_->w, kWidth);
        ASSERT_EQ(pic_->h, kHeight);
    }
    const json* dump_ = nullptr;
    const Picture* pic_ = nullptr;
};

// The HUD's white digits and the menu bar, shared by the house shot.
const std::vector<std::string> kHud = {
    "UI_common_BG02.png", "UI_common_wh01.png", "UI_common_wh03.png",
    "UI_common_wh10.png", "UI_common_wh05.png", "UI_common_wh00.png",
    "UI_graph_EXP.png",   "UI_graph_TIME.png",  "UI_esa_tab_icon03_on.png",
};
const std::vector<std::string> kMenuBar = {"UI_common_icon_weapon_off.png", "UI_common_icon_feed_off.png",
                                           "UI_common_icon_book_off.png", "UI_common_icon_config.png"};

TEST_F(Screenshot, TheHouseWithTheHud) {
    look(HOUSE);
    if (HasFatalFailure()) return;
    EXPECT_EQ((*dump_)["window"], "none");
    expectShown(*dump_, *pic_, {"BG01.png"});
    expectShown(*dump_, *pic_, kHud);
    expectShown(*dump_, *pic_, kMenuBar);
    EXPECT_TRUE(samplesOf(*dump_, *pic_, "UI_common_button01.png").empty()) << "the back button is hidden";
}

// An open window covers the house, the HUD bar and the options icon, and shows the money black.
void expectWindowCovers(const json& dump, const Picture& pic) {
    for (const char* covered : {"BG01.png", "UI_common_BG02.png", "UI_common_icon_config.png"})
        EXPECT_TRUE(samplesOf(dump, pic, covered).empty()) << covered << " shows through the window";
    expectShown(dump, pic,
                {"UI_common_BG01.png", "UI_common_icon_spirit.png", "UI_common_bl05.png",
                 "UI_common_bl00.png", "UI_common_button01.png", "UI_common_icon_book_off.png"});
}

TEST_F(Screenshot, TheFoodList) {
    look(FOOD);
    if (HasFatalFailure()) return;
    EXPECT_EQ((*dump_)["window"], "food");
    expectWindowCovers(*dump_, *pic_);
    expectShown(*dump_, *pic_,
                {"UI_esa_title.png", "UI_esa_list01.png", "UI_esa_list02.png", "UI_esa_list03.png",
                 "UI_esa_list04.png", "UI_esa_list05.png", "UI_common_icon_feed_on.png",
                 "UI_common_icon_weapon_off.png"});
}

TEST_F(Screenshot, TheQuantityWindowOfWater) {
    look(QUANTITY);
    if (HasFatalFailure()) return;
    expectWindowCovers(*dump_, *pic_);
    // The other rows are dimmed over the window's background; the expected colour blends them.
    expectShown(*dump_, *pic_,
                {"UI_common_TabBG02.png", "UI_esa_tab_explanation01.png", "UI_esa_tab_explanation06.png",
                 "UI_esa_tab_button01_off.png", "UI_esa_tab_button02_off.png", "UI_common_tab_button_off.png",
                 "UI_esa_tab_button03_off.png", "UI_esa_tab_icon01_on.png", "UI_esa_tab_icon03_off.png",
                 "UI_esa_tab_explanation07.png", "UI_common_list_selected.png", "UI_esa_tab01.png",
                 "UI_esa_list05.png"});
}

TEST_F(Screenshot, TheWeaponList) {
    look(WEAPON);
    if (HasFatalFailure()) return;
    EXPECT_EQ((*dump_)["window"], "weapon");
    expectWindowCovers(*dump_, *pic_);
    // The rows of weapons not owned show through their see-through gray-outs.
    expectShown(
        *dump_, *pic_,
        {"UI_weapon_title.png", "UI_weapon_list01.png", "UI_common_list_GrayOut.png", "UI_weapon_star01.png",
         "UI_weapon_star02.png", "UI_weapon_button01_equip_off.png", "UI_weapon_button03_buy_off.png",
         "UI_weapon_list_equip.png", "UI_weapon_helptext.png", "UI_common_icon_weapon_on.png"});
}

TEST_F(Screenshot, TheUpgradePanelOfTheFirstWeapon) {
    look(PANEL);
    if (HasFatalFailure()) return;
    expectWindowCovers(*dump_, *pic_);
    expectShown(
        *dump_, *pic_,
        {"UI_common_TabBG02.png", "UI_weapon_tab_explanation01.png", "UI_weapon_tab_explanation06.png",
         "UI_weapon_tab_button01_off.png", "UI_common_tab_button_off.png", "UI_weapon_star01.png",
         "UI_weapon_star02.png", "UI_common_list_selected.png", "UI_weapon_tab01.png"});
    EXPECT_TRUE(samplesOf(*dump_, *pic_, "UI_weapon_helptext.png").empty()) << "no help text under a panel";
}

// The encyclopedia covers the house, the HUD bar and the options icon with its own background.
void expectZukanCovers(const json& dump, const Picture& pic) {
    for (const char* covered : {"BG01.png", "UI_common_BG02.png", "UI_common_icon_config.png"})
        EXPECT_TRUE(samplesOf(dump, pic, covered).empty()) << covered << " shows through the window";
    expectShown(
        dump, pic,
        {"UI_zukan_BG01.png", "UI_zukan_tab01.png", "UI_zukan_tab02.png", "UI_common_list_selected.png",
         "UI_common_button01.png", "UI_common_icon_book_on.png", "UI_common_icon_weapon_off.png"});
}

TEST_F(Screenshot, TheEncyclopediaListWithAMetTypeAmongSilhouettes) {
    look(ZUKAN);
    if (HasFatalFailure()) return;
    EXPECT_EQ((*dump_)["window"], "zukan");
    expectZukanCovers(*dump_, *pic_);
    // The NEET pictures are characters on a clear ground, so their corners show what lies under
    // them; their tints are checked through the dump.
    expectShown(*dump_, *pic_,
                {"UI_zukan_neetBG01.png", "UI_zukan_neet_text00_1.png", "UI_zukan_neet_text02_1.png",
                 "UI_zukan_New.png", "UI_zukan_New01.png", "UI_zukan_New02.png", "UI_zukan_pagemark.png",
                 "UI_common_bl01.png"});
    EXPECT_TRUE(samplesOf(*dump_, *pic_, "UI_zukan_neet_button01_off.png").empty())
        << "no back button on the list";
}

TEST_F(Screenshot, TheDetailOfTheMetType) {
    look(NEET_DETAIL);
    if (HasFatalFailure()) return;
    expectZukanCovers(*dump_, *pic_);
    expectShown(*dump_, *pic_,
                {"UI_zukan_neetBG02.png", "UI_zukan_neet_text02_1.png", "UI_zukan_neet_text02_2.png",
                 "UI_zukan_neet_text02_3.png", "UI_weapon_star01.png", "UI_weapon_star02.png",
                 "UI_common_bl01.png", "UI_zukan_neet_button01_off.png"});
    for (const char* gone : {"UI_zukan_neet_text00_1.png", "UI_zukan_New.png", "UI_zukan_pagemark.png"})
        EXPECT_TRUE(samplesOf(*dump_, *pic_, gone).empty()) << gone << " shows under the detail";
}

TEST_F(Screenshot, TheFirstDiaryEntry) {
    look(DIARY);
    if (HasFatalFailure()) return;
    expectZukanCovers(*dump_, *pic_);
    expectShown(*dump_, *pic_,
                {"UI_zukan_nikkiBG02.png", "UI_zukan_nikki_text01.png", "UI_zukan_nikki_button01_off.png"});
    for (const char* gone : {"Cha_neet_02_01.png", "UI_zukan_neet_text02_2.png", "UI_zukan_nikki_name01.png"})
        EXPECT_TRUE(samplesOf(*dump_, *pic_, gone).empty()) << gone << " shows over the diary";
}

}  // namespace
