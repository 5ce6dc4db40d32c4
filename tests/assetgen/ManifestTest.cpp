/*
 * Feeds manifest text to parseManifest and checks what comes out, first with small texts written
 * here and then with the project's own manifest. The small texts cover one accepted example of
 * each kind of line and a table of rejected ones, each with part of the message it must give. The
 * project manifest is then compared with names rebuilt from numbering patterns, and its colours
 * and tunes are checked for duplicates. Each test parses into its own Manifest, so none depends on
 * another having run.
 */
#include "tools/assetgen/Manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace assetgen {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string rather than an error, so callers have to check the text or the parse result.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A valid strings section to append to other text, so that the line under test is the only fault.
// The raw string opens with a newline, which ends an unfinished last line before the section
// header. It holds only jp and us, which the missing-language case relies on.
const char* const kStrings = R"(
[strings localize_{lang}/Localizable.strings]
jp LOCALIZE = JP
us LOCALIZE = US
)";

TEST(Manifest, ReadsEveryKindOfLine) {
    std::string text = R"(# comment
[files]
localize_{lang}/zukan/page.png  400x90   #fffdf3    description  of a page
"UI_ review_yes.png"            220x90   #66bb6a    prompt: yes
UI_common_list_GrayOut.png      540x110  #20202099  nolabel
UI_common_wh07.png              20x28    #24313d    big 7
logobgnew.jpg                   640x1136 #f4efe6    logo
SE/SYS_007.mp3  tone 523,659.5,784  0.60s  level up
[sheet Texture1.plist Texture1.png format=2]
Cha_neet_02_02.png  90x110  #e06565  pad=6,2,6,10 pose=2/3 big 02|two
[strings localize_{lang}/Localizable.strings]
jp LOCALIZE = JP
jp SNS_TEXT_ANDROID = ニートを家から追い出そう！\r#pelko
us LOCALIZE = US
)";
    Manifest m;
    std::string error;
    ASSERT_TRUE(parseManifest(text, "jp", m, error)) << error;

    // ASSERT rather than EXPECT, because the lines below index into the list and must not run on a
    // shorter one.
    ASSERT_EQ(m.pictures.size(), 5u);
    EXPECT_EQ(m.pictures[0].name, "localize_jp/zukan/page.png");
    EXPECT_EQ(m.pictures[0].width, 400);
    EXPECT_EQ(m.pictures[0].height, 90);
    // Six hex digits mean an opaque colour, so alpha is filled in as 0xff. The GrayOut line has
    // eight, and its last two, 99, become the alpha.
    EXPECT_EQ(m.pictures[0].colour, (Colour{0xff, 0xfd, 0xf3, 0xff}));
    // The double space inside the label survives, while the spaces that separate it from the
    // colour are dropped.
    EXPECT_EQ(m.pictures[0].label, "description  of a page");
    EXPECT_EQ(m.pictures[0].line, 3);
    EXPECT_EQ(m.pictures[1].name, "UI_ review_yes.png");
    EXPECT_EQ(m.pictures[2].colour, (Colour{0x20, 0x20, 0x20, 0x99}));
    EXPECT_TRUE(m.pictures[2].noLabel);
    EXPECT_TRUE(m.pictures[3].big);
    // The word big sets a flag and is taken off the label, leaving only "7".
    EXPECT_EQ(m.pictures[3].label, "7");

    ASSERT_EQ(m.sounds.size(), 1u);
    EXPECT_EQ(m.sounds[0].notes, (std::vector<double>{523, 659.5, 784}));
    EXPECT_DOUBLE_EQ(m.sounds[0].seconds, 0.6);
    EXPECT_EQ(m.sounds[0].label, "level up");

    ASSERT_EQ(m.sheets.size(), 1u);
    EXPECT_EQ(m.sheets[0].plist, "Texture1.plist");
    EXPECT_EQ(m.sheets[0].texture, "Texture1.png");
    EXPECT_EQ(m.sheets[0].format, 2);
    ASSERT_EQ(m.sheets[0].frames.size(), 1u);
    const Picture& f = m.sheets[0].frames[0];
    // The order is left, top, right, bottom. On this 90x110 frame, 6,2,6,10 leaves a picture of
    // 78x98.
    EXPECT_EQ(f.pad, (Padding{6, 2, 6, 10}));
    EXPECT_EQ(f.pose, 2);
    EXPECT_EQ(f.poseCount, 3);
    // The bar stays in the label; the parser does not split on it.
    EXPECT_EQ(f.label, "02|two");

    // Only the chosen language's strings, in file order.
    EXPECT_EQ(m.stringsPath, "localize_jp/Localizable.strings");
    // The us entry is left out of the list, not kept beside the jp ones.
    ASSERT_EQ(m.strings.size(), 2u);
    EXPECT_EQ(m.strings[0].key, "LOCALIZE");
    EXPECT_EQ(m.strings[0].value, "JP");
    // A # starts a comment only at the start of a line, so the one inside this value is kept.
    EXPECT_EQ(m.strings[1].value, "ニートを家から追い出そう！\\r#pelko");
}

TEST(Manifest, RejectsBadLinesNamingTheLine) {
    struct Case {
        // The fault must be on the last line of the body, since the expected line number is worked
        // out from the body's length.
        const char* body;  // lines after "[files]" on line 1
        const char* reason;
    };
    const Case cases[] = {
        {"a.png 0x10 #000000 x", "bad size"},
        {"a.png 10x #000000 x", "bad size"},
        {"a.png 5000x10 #000000 x", "bad size"},
        {"a.png 10x10 #12345 x", "bad colour"},
        {"a.png 10x10 #gg0000 x", "bad colour"},
        {"a.gif 10x10 #000000 x", ".png or .jpg"},
        {"a.jpg 10x10 #00000080 x", "JPEG cannot be see-through"},
        {"a.png 10x10 #000000 pad=1,1,1,1 x", "pad= is for sheet frames"},
        {"a.png 10x10 #000000 pose=4/3 x", "bad pose"},
        {"a.png 10x10 #000000 pose=0/3 x", "bad pose"},
        {"a.png 10x10 #000000 big", "big needs a label"},
        {"\"a.png 10x10 #000000 x", "unclosed quote"},
        {"../a.png 10x10 #000000 x", "bad name"},
        {"/a.png 10x10 #000000 x", "bad name"},
        {"a.png 10x10 #000000 x\na.png 10x10 #000000 y", "named twice"},
        // The game finds files by bare name through every folder: one name, one file.
        {"zukan/a.png 10x10 #000000 x\nneet/a.png 10x10 #000000 y", "used twice"},
        {"a.mp3 tone 440 0.2s x\nSE/a.mp3 tone 880 0.2s y", "used twice"},
        {"a.wav tone 440 0.2s x", ".mp3 or .ogg"},
        {"a.mp3 tone 10 0.2s x", "bad note"},
        {"a.mp3 tone 440,abc 0.2s x", "bad note"},
        {"a.mp3 tone 440 0.2 x", "bad length"},
        {"a.mp3 tone 440 0s x", "bad length"},
        {"a.mp3 tone", "notes and a length"},
        {"[sheet a.plist a.png format=4]", "format=2 or format=3"},
        {"[sheet a.plist a.jpg format=2]", ".plist with a .png"},
        {"[sheet sub/a.plist a.png format=2]", "root of the pack"},
        {"[sheet a.plist a.png format=2]\nf.jpg 10x10 #000000 x", "a frame is a .png"},
        {"[sheet a.plist a.png format=2]\nneet/f.png 10x10 #000000 x", "no folder"},
        {"[sheet a.plist a.png format=2]\nf.png 10x10 #000000 pad=5,0,5,0 x", "leaves nothing"},
        {"[sheet a.plist a.png format=2]\nf.png 10x10 #000000 pad=1,1,1 x", "L,T,R,B"},
        {"[sheet a.plist a.png format=2]\nf.mp3 tone 440 0.2s x", "a sound in a sheet"},
        // A frame is looked up before a file, so a loose picture of the same name is unreachable.
        {"f.png 10x10 #000000 x\n[sheet a.plist a.png format=2]\nf.png 10x10 #000000 x", "used twice"},
        {"[nonsense]", "unknown section"},
        {"[files", "without ']'"},
    };
    for (const Case& c : cases) {
        // The valid strings section follows every body, so a case cannot fail merely because that
        // section is absent.
        std::string text = std::string("[files]\n") + c.body + "\n" + kStrings;
        Manifest m;
        std::string error;
        EXPECT_FALSE(parseManifest(text, "jp", m, error)) << c.body;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.body << " -> " << error;
        size_t lines = 1 + std::count(c.body, c.body + std::strlen(c.body), '\n');
        // rfind with position 0 matches only at the very start, so the message has to begin with
        // "line ".
        EXPECT_EQ(error.rfind("line ", 0), 0u) << c.body << " -> " << error;
        EXPECT_NE(error.find("line " + std::to_string(1 + lines)), std::string::npos)
            << c.body << " -> " << error;
    }
}

// These faults lie in the manifest as a whole or in its strings, so the cases carry complete texts
// and their own language, and only the reason is checked, not a line number.
TEST(Manifest, RejectsBadStringsAndMissingParts) {
    struct Case {
        std::string text;
        std::string lang;
        const char* reason;
    };
    const std::string files = "[files]\na.png 10x10 #000000 x\n";
    // A language that is well formed but absent, kr, gets a message listing the languages the
    // manifest does have, while upper-case JP is refused as a code. Cases can append straight
    // after kStrings because it ends with a newline.
    const Case cases[] = {
        {"a.png 10x10 #000000 x\n" + std::string(kStrings), "jp", "before any section"},
        {files + kStrings, "kr", "no strings for language 'kr' (the manifest has: jp us)"},
        {files + kStrings, "JP", "bad language code"},
        {files, "jp", "no [strings] section"},
        {files + kStrings + "[strings other.strings]\n", "jp", "second [strings]"},
        {files + kStrings + "jp LOCALIZE = again\n", "jp", "twice for jp"},
        // The strings format has no escapes: a ';' would end the entry, quotes would vanish.
        {files + kStrings + "jp A = x; y\n", "jp", "no ';'"},
        {files + kStrings + "jp A = say \"hi\"\n", "jp", "no ';'"},
        {files + kStrings + "jp A B\n", "jp", "LANG KEY = TEXT"},
        {files + "[sheet s.plist s.png format=2]\n" + kStrings, "jp", "has no frames"},
        // A sheet texture is found by bare name like any picture.
        {files + "[sheet a.plist a.png format=2]\n" + kStrings, "jp", "named twice"},
    };
    for (const Case& c : cases) {
        Manifest m;
        std::string error;
        EXPECT_FALSE(parseManifest(c.text, c.lang, m, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << " -> " << error;
    }
}

// The committed manifest, for every language a pack can be generated in.
TEST(Manifest, TheProjectManifestParsesInEveryLanguage) {
    const std::string text = readText(PELKO_ASSET_MANIFEST);
    ASSERT_FALSE(text.empty());
    // A fresh Manifest for each language keeps one parse's entries from hiding a gap in the next.
    for (const char* lang : {"jp", "cn", "tw", "kr", "us"}) {
        Manifest m;
        std::string error;
        ASSERT_TRUE(parseManifest(text, lang, m, error)) << lang << ": " << error;
        EXPECT_EQ(m.stringsPath, std::string("localize_") + lang + "/Localizable.strings");
        std::map<std::string, std::string> strings;
        // Plain assignment is enough, as the parser refuses a key given twice for one language.
        for (const StringEntry& e : m.strings) strings[e.key] = e.value;
        std::string code = lang;
        for (char& ch : code) ch = char(std::toupper(ch));
        // Japanese is the language any value other than the four codes selects; JP says so plainly.
        EXPECT_EQ(strings["LOCALIZE"], code) << lang;
        // operator[] creates an empty string for an absent key, so this fails both for a missing
        // entry and for a blank one.
        EXPECT_FALSE(strings["SNS_TEXT_ANDROID"].empty()) << lang;
        EXPECT_FALSE(strings["STORE_URL_ANDROID"].empty()) << lang;
    }
}

// Every name the game builds from its naming rules is in the manifest, pictures of the
// animation and effect tables as sheet frames, and nothing else lands in a sheet by accident.
TEST(Manifest, HoldsEveryNameTheGameBuilds) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(parseManifest(readText(PELKO_ASSET_MANIFEST), "jp", m, error)) << error;
    // Loose files are kept by base name, without their folder, because that is how the game looks
    // them up. Frame names have no folder to strip.
    std::set<std::string> loose, frames;
    for (const Picture& p : m.pictures) loose.insert(baseName(p.name));
    for (const Sound& s : m.sounds) loose.insert(baseName(s.name));
    for (const Sheet& s : m.sheets) {
        for (const Picture& f : s.frames) frames.insert(f.name);
    }
    // Patterns with a single number ignore b, as printf allows surplus arguments.
    auto fmt = [](const char* pattern, int a, int b = 0) {
        char buf[96];
        std::snprintf(buf, sizeof buf, pattern, a, b);
        return std::string(buf);
    };

    std::set<std::string> wantFrames;
    for (int t = 1; t <= 40; ++t) {
        // Type 1 has one frame and the other 39 have three each, which makes 1 + 39 * 3 = 118
        // names.
        for (int f = 1; f <= (t == 1 ? 1 : 3); ++f) wantFrames.insert(fmt("Cha_neet_%02d_%02d.png", t, f));
    }
    // The mother: wait 01-06 and walk 40-46 for every weapon, the attack frames of each
    // weapon's animation, the approach pictures and the first picture she is created with.
    const std::map<int, std::vector<int>> attack = {{1, {32, 33, 34, 31}},
                                                    {2, {32, 33, 34, 31}},
                                                    {3, {31, 32, 33, 34}},
                                                    {4, {30, 31, 32, 33, 34}},
                                                    {5, {32, 33, 34}}};
    for (int p = 1; p <= 5; ++p) {
        for (int f : {1, 2, 3, 4, 5, 6, 40, 41, 42, 43, 44, 45, 46})
            wantFrames.insert(fmt("Cha_Player_%02d_%02d.png", p, f));
        for (int f : attack.at(p)) wantFrames.insert(fmt("Cha_Player_%02d_%02d.png", p, f));
    }
    // Only these three weapons have a frame 20. Adding one for weapon 3 or 4 to a sheet would fail
    // the comparison below until this list changes too.
    for (int p : {1, 2, 5}) wantFrames.insert(fmt("Cha_Player_%02d_20.png", p));
    wantFrames.insert("Cha_Player_01_30.png");
    for (int i = 1; i <= 4; ++i) wantFrames.insert(fmt("effect_attack%02d.png", i));
    // The cleaner frames start at 03, so a frame 01 or 02 in a sheet would count as unexpected.
    for (int i = 3; i <= 6; ++i) wantFrames.insert(fmt("effect_cleaner%02d.png", i));
    for (int i = 1; i <= 6; ++i) wantFrames.insert(fmt("effect_passing%02d.png", i));
    for (int i = 1; i <= 5; ++i) wantFrames.insert(fmt("effect_runout%02d.png", i));
    for (int i = 1; i <= 3; ++i) wantFrames.insert(fmt("effect_LevelUP%02d.png", i));
    for (int i = 1; i <= 3; ++i) wantFrames.insert(fmt("Cha_weapon_03_%02d.png", i));
    for (int i = 1; i <= 10; ++i) wantFrames.insert(fmt("UI_fukidasi_%02d.png", i));
    for (const char* n : {"UI_common_BG01.png", "UI_zukan_BG01.png", "Tutorial04_prologue.png",
                          "Tutorial01.png", "Tutorial02.png", "Tutorial03.png"}) {
        wantFrames.insert(n);
    }
    // Equality works both ways: a frame the game needs but no sheet holds fails, and so does a
    // frame in a sheet that is not listed above. A new frame therefore needs a matching entry
    // here.
    EXPECT_EQ(frames, wantFrames);

    std::vector<std::string> wantLoose;
    for (int d = 0; d <= 9; ++d) wantLoose.push_back(fmt("UI_common_bl%02d.png", d));
    for (int d = 0; d <= 11; ++d) wantLoose.push_back(fmt("UI_common_wh%02d.png", d));
    for (int t = 0; t <= 40; ++t) {
        wantLoose.push_back(fmt("UI_zukan_neet_text%02d_1.png", t));
        wantLoose.push_back(fmt("UI_zukan_neet_text%02d_2.png", t));
        // Number 0 has the first two texts but no third, so only 1 to 40 add one.
        if (t > 0) wantLoose.push_back(fmt("UI_zukan_neet_text%02d_3.png", t));
    }
    for (int i = 1; i <= 6; ++i) wantLoose.push_back(fmt("UI_zukan_neet_text_hint%02d.png", i));
    for (int i = 1; i <= 16; ++i) {
        wantLoose.push_back(fmt("UI_zukan_nikki_name%02d.png", i));
        wantLoose.push_back(fmt("UI_zukan_nikki_text%02d.png", i));
    }
    for (int i = 1; i <= 5; ++i) {
        for (const char* p :
             {"BG%02d.png", "UI_esa_list%02d.png", "UI_esa_tab%02d.png", "UI_esa_tab_explanation%02d.png",
              "UI_esa_tab_icon%02d_on.png", "UI_esa_tab_icon%02d_off.png", "UI_weapon_list%02d.png",
              "UI_weapon_tab%02d.png", "UI_weapon_tab_explanation%02d.png"}) {
            // Nine patterns for each of five numbers, 45 names in all.
            wantLoose.push_back(fmt(p, i));
        }
    }
    for (int i = 1; i <= 4; ++i) wantLoose.push_back(fmt("UI_config_list%02d.png", i));
    // The sound table in file-number order, and the sounds named outside it.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 19, 20, 21, 22, 23, 24, 15, 16}) {
        wantLoose.push_back(fmt("SYS_%03d.mp3", i));
    }
    // Number 18 is skipped in the list above because it comes as four files with their own suffix,
    // 00 to 03.
    for (int i = 0; i <= 3; ++i) wantLoose.push_back(fmt("SYS_018_NeetVoice%02d.mp3", i));
    for (const char* n : {"VanduCI.mp3", "BGM1.ogg", "logobgnew.jpg", "QivBGR.jpg", "BG07_ending.png"}) {
        wantLoose.push_back(n);
    }
    // Unlike the frames, this goes one way only: a loose file that is not listed here passes. A
    // picture moved into a sheet fails, since only files outside the sheets were collected.
    for (const std::string& n : wantLoose) EXPECT_TRUE(loose.count(n)) << n << " is not a loose file";

    std::vector<std::string> sheets;
    // Joining each plist to its texture checks the pairing, and comparing vectors checks the order
    // of the sheets in the manifest too.
    for (const Sheet& s : m.sheets) sheets.push_back(s.plist + " " + s.texture);
    EXPECT_EQ(sheets, (std::vector<std::string>{"pelko.plist pelko.png", "Texture1.plist Texture1.png",
                                                "Texture2.plist Texture2.png"}));
}

// A NEET's type shows in its colour: the frames of a type share one, no two types do.
TEST(Manifest, EachNeetTypeHasAColourOfItsOwn) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(parseManifest(readText(PELKO_ASSET_MANIFEST), "jp", m, error)) << error;
    std::map<std::string, Colour> byType;
    for (const Sheet& s : m.sheets) {
        for (const Picture& f : s.frames) {
            if (f.name.rfind("Cha_neet_", 0) != 0) continue;
            // "Cha_neet_" is nine characters long, so the two digits after it are the type:
            // "Cha_neet_02_03.png" gives "02".
            std::string type = f.name.substr(9, 2);
            // emplace keeps an entry that already exists, so the first frame met for a type sets
            // the colour its later frames are compared with.
            auto [it, fresh] = byType.emplace(type, f.colour);
            EXPECT_EQ(it->second, f.colour) << f.name;
        }
    }
    // Without this count, a type with no frames at all would slip through, as the pairs below
    // cover only the types that were found.
    EXPECT_EQ(byType.size(), 40u);
    for (auto a = byType.begin(); a != byType.end(); ++a) {
        // Starting after a compares each pair once and never a type with itself; 40 types make 780
        // pairs.
        for (auto b = std::next(a); b != byType.end(); ++b) {
            EXPECT_NE(a->second, b->second) << "types " << a->first << " and " << b->first;
        }
    }
}

// So that a listener can tell every sound apart.
TEST(Manifest, EverySoundHasATuneOfItsOwn) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(parseManifest(readText(PELKO_ASSET_MANIFEST), "jp", m, error)) << error;
    std::map<std::vector<double>, std::string> seen;
    for (const Sound& s : m.sounds) {
        // The key is the sequence of notes alone. Two sounds with the same notes but different
        // lengths count as the same tune, while the same notes in another order do not.
        auto [it, fresh] = seen.emplace(s.notes, s.name);
        EXPECT_TRUE(fresh) << s.name << " plays the same notes as " << it->second;
        // An .ogg may last up to 30 seconds, any other sound at most one.
        EXPECT_LE(s.seconds, endsWith(s.name, ".ogg") ? 30.0 : 1.0) << s.name;
    }
}

}  // namespace
}  // namespace assetgen
