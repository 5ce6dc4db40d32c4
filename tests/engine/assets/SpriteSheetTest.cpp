/*
 * Tests sprite sheets in two layers: parseSpriteSheet, which turns plist text into SheetData, and
 * SpriteFrameCache, which loads such a sheet with its texture and hands out frames by name. The
 * parser is given real sheets, small plists put together by helper functions, malformed ones and
 * randomly damaged ones. The cache tests run in a temporary folder on the null backend, with PNGs
 * generated on the spot, and follow texture reference counts to see who holds what. Both layers
 * are held to one rule: a sheet loads whole or leaves nothing behind.
 */
#include <gtest/gtest.h>

#include "tests/SharedTestData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TempFolder.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Ends with a slash so that a file name can be appended directly.
const std::string kSheets = std::string(PELKO_SHARED_DIR) + "/testdata/sheets/";

// A file that cannot be opened gives an empty string, not an error, so a caller that depends on
// the contents has to check for that.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of its statement, so the bytes are on file
// before a test asks the cache to load them.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns a pointer into sheet.frames, good as long as that vector is left alone, or null when no
// frame has the name.
const SheetData::Frame* findFrame(const SheetData& sheet, const std::string& name) {
    for (const auto& f : sheet.frames) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// What a parsed frame should hold. For a rotated frame rect keeps the width and height the sheet
// writes, not swapped: grossini_dance_01.png stays 51 by 109 inside its 85 by 121 source.
struct ExpectedFrame {
    std::string name;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size originalSize;
};

// Uses EXPECT throughout, so one wrong field does not hide the others; the rectangles, offsets and
// sizes are streamed as numbers to make a mismatch readable.
void expectFrame(const SheetData::Frame& f, const ExpectedFrame& e) {
    EXPECT_EQ(f.name, e.name);
    EXPECT_EQ(f.rect, e.rect) << f.rect.origin.x << "," << f.rect.origin.y << " " << f.rect.size.x << "x"
                              << f.rect.size.y;
    EXPECT_EQ(f.rotated, e.rotated);
    EXPECT_EQ(f.offset, e.offset) << f.offset.x << "," << f.offset.y;
    EXPECT_EQ(f.originalSize, e.originalSize) << f.originalSize.width << "x" << f.originalSize.height;
}

// ---- The real-world sheets, read where they live ----

TEST(SpriteSheetRealFiles, Blocks9ssIsFormat2WithRotatedAndTrimmedFrames) {
    SKIP_WITHOUT_SHARED_TESTDATA();
    SheetData sheet;
    std::string error;
    ASSERT_TRUE(parseSpriteSheet(readFile(kSheets + "blocks9ss.plist"), sheet, error)) << error;
    EXPECT_EQ(sheet.format, 2);
    EXPECT_EQ(sheet.textureFileName, "blocks9ss.png");
    EXPECT_EQ(sheet.textureSize, Size(256, 256));

    // Looked up by name below, so the order of this list does not matter.
    const std::vector<ExpectedFrame> expected = {
        {"blocks9.png", Rect(67, 153, 96, 96), false, Vec2(0, 0), Size(96, 96)},
        {"blocks9r.png", Rect(67, 55, 96, 96), true, Vec2(0, 0), Size(96, 96)},
        {"blocks9c.png", Rect(101, 197, 58, 48), false, Vec2(15, -20), Size(96, 96)},
        {"blocks9cr.png", Rect(71, 89, 58, 48), true, Vec2(15, -20), Size(96, 96)},
        {"grossini_dance_01.png", Rect(67, 2, 51, 109), true, Vec2(0, -1), Size(85, 121)},
        {"grossini_dance_02.png", Rect(2, 113, 63, 109), false, Vec2(-6, -1), Size(85, 121)},
        {"grossini_dance_03.png", Rect(2, 2, 63, 109), false, Vec2(-6, -1), Size(85, 121)},
    };
    // Equal counts plus a hit for every one of these distinct names mean that the sheet has no
    // further frames.
    ASSERT_EQ(sheet.frames.size(), expected.size());
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const SheetData::Frame* f = findFrame(sheet, e.name);
        ASSERT_NE(f, nullptr);
        expectFrame(*f, e);
    }
}

// The file also carries each frame's trimmed rectangle inside its source picture
// (sourceColorRect, y down). The offset we read must be that rectangle's centre minus the source
// centre with y turned up, which pins both the meaning and the sign of offset.
TEST(SpriteSheetRealFiles, Blocks9ssOffsetsAgreeWithTheTrimRectangles) {
    SKIP_WITHOUT_SHARED_TESTDATA();
    std::string text = readFile(kSheets + "blocks9ss.plist");
    SheetData sheet;
    std::string error;
    ASSERT_TRUE(parseSpriteSheet(text, sheet, error)) << error;

    // Counts the rectangles compared; without it a search that found no key would let the test
    // pass.
    int checked = 0;
    for (size_t at = text.find("<key>sourceColorRect</key>"); at != std::string::npos;
         at = text.find("<key>sourceColorRect</key>", at + 1)) {
        // The frame's name is the last key before its dictionary opened.
        size_t open = text.rfind("<dict>", at);
        // The nearest <dict> before the key opens the frame's dictionary, and the </key> just
        // before that closes the frame's name. The 5 skips the characters of <key> itself.
        size_t keyEnd = text.rfind("</key>", open);
        size_t keyStart = text.rfind("<key>", keyEnd) + 5;
        std::string name = text.substr(keyStart, keyEnd - keyStart);
        SCOPED_TRACE(name);
        const SheetData::Frame* f = findFrame(sheet, name);
        ASSERT_NE(f, nullptr);
        float cx = 0, cy = 0, cw = 0, ch = 0;
        // The first <string> after the key holds its value; 8 is the length of that tag.
        size_t value = text.find("<string>", at) + 8;
        // A space in the format matches any run of white space, none included, so the text may be
        // spaced either way. All four numbers must convert.
        ASSERT_EQ(std::sscanf(text.c_str() + value, "{{%f ,%f } , {%f ,%f } }", &cx, &cy, &cw, &ch), 4);
        EXPECT_EQ(cw, f->rect.size.x);
        EXPECT_EQ(ch, f->rect.size.y);
        // A 58 by 48 trim at (34, 44) in a 96 by 96 source has its centre at (63, 68). Against the
        // source centre (48, 48) that gives x = 63 - 48 = 15 and, with y turned up, y = 48 - 68 =
        // -20.
        EXPECT_FLOAT_EQ(f->offset.x, cx + cw / 2 - f->originalSize.width / 2);
        EXPECT_FLOAT_EQ(f->offset.y, f->originalSize.height / 2 - (cy + ch / 2));
        ++checked;
    }
    EXPECT_EQ(checked, 7);
}

TEST(SpriteSheetRealFiles, TestRGBA8888IsFormat3WithOneTrimmedFrame) {
    SKIP_WITHOUT_SHARED_TESTDATA();
    SheetData sheet;
    std::string error;
    ASSERT_TRUE(parseSpriteSheet(readFile(kSheets + "test_RGBA8888.plist"), sheet, error)) << error;
    EXPECT_EQ(sheet.format, 3);
    EXPECT_EQ(sheet.textureFileName, "test_RGBA8888.png");
    EXPECT_EQ(sheet.textureSize, Size(79, 113));
    // Empty aliases add nothing.
    ASSERT_EQ(sheet.frames.size(), 1u);
    expectFrame(sheet.frames[0], {"grossini.png", Rect(1, 1, 77, 111), false, Vec2(-1, -1), Size(85, 121)});
    // The trimmed frame fits the texture, with the one-pixel border the packer left.
    EXPECT_LE(sheet.frames[0].rect.getMaxX() + 1, sheet.textureSize.width);
    // 1 + 111 + 1 = 113, exactly the texture's height; across, 1 + 77 + 1 = 79 is exactly its
    // width.
    EXPECT_LE(sheet.frames[0].rect.getMaxY() + 1, sheet.textureSize.height);
}

// ---- Handwritten inputs, one per feature of each format ----

std::string plist(const std::string& frames, const std::string& metadata = "") {
    // The pieces are pasted in as they are, without escaping or checking, so the same helper can
    // build broken sheets as well as good ones.
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "<key>frames</key>\n<dict>\n" +
        frames + "</dict>\n";
    // Empty metadata leaves the key out altogether, which is not the same as an empty dictionary;
    // the format 0 case without metadata relies on it.
    if (!metadata.empty()) s += "<key>metadata</key>\n<dict>\n" + metadata + "</dict>\n";
    return s + "</dict>\n</plist>\n";
}

// type picks the element, so one number can be written as text or as a number: kv("x", "1",
// "integer") gives <key>x</key><integer>1</integer>, and without the last argument the value is a
// <string>.
std::string kv(const std::string& key, const std::string& value, const char* type = "string") {
    return "<key>" + key + "</key><" + type + ">" + value + "</" + type + ">\n";
}

// A plist boolean is an empty element, which kv() cannot write.
std::string flag(const std::string& key, bool on) {
    return "<key>" + key + "</key>" + (on ? "<true/>" : "<false/>") + "\n";
}

// Puts body between the frame's name and the end of its dictionary; joining several results gives
// the frames argument of plist().
std::string frame(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key>\n<dict>\n" + body + "</dict>\n";
}

// A metadata entry, which other entries can be appended to before it goes to plist().
std::string format(int n) {
    return kv("format", std::to_string(n), "integer");
}

// A plist that must parse, with the complete result expected. An empty textureFileName and a
// default Size stand for values the sheet does not give.
struct GoodCase {
    const char* label;
    std::string text;
    int format;
    std::string textureFileName;
    Size textureSize;
    std::vector<ExpectedFrame> frames;  // in the order the sheet lists them, aliases last
};

// Where a source size is absent, the frame's own size is expected: n.png gets 3 by 4. In format 0
// a zero counts as absent too, so b.png, with an originalHeight of 0, stays 30 by 40, while
// c.png's -34.9 loses its sign and its fraction and becomes 34.
std::vector<GoodCase> goodCases() {
    // In format 3 spriteSize beats the size inside textureRect, so g.png is 30 by 40 and not 99 by
    // 99, and its aliases g1.png and g2.png repeat its whole data. In the alias case a.png claims
    // b.png, which is a frame of its own and keeps its rectangle, and both frames claim x.png,
    // which takes the data of b.png, the later one.
    return {
        {"format 0 without metadata",
         plist(frame("a.png", kv("x", "1", "integer") + kv("y", "2", "integer") + kv("width", "30", "real") +
                                  kv("height", "40", "real") + kv("offsetX", "1.5", "real") +
                                  kv("offsetY", "-2", "real") + kv("originalWidth", "34", "integer") +
                                  kv("originalHeight", "44", "integer"))),
         0,
         "",
         Size(),
         {{"a.png", Rect(1, 2, 30, 40), false, Vec2(1.5f, -2), Size(34, 44)}}},
        {"format 0 original sizes: none, zero, negative, fractional, as text",
         plist(
             frame("b.png", kv("x", "0", "integer") + kv("y", "0", "integer") + kv("width", "30", "integer") +
                                kv("height", "40", "integer") + kv("originalHeight", "0", "integer")) +
                 frame("c.png", kv("x", "5") + kv("y", "6") + kv("width", "7") + kv("height", "8") +
                                    kv("originalWidth", "-34.9", "real") + kv("originalHeight", "44")),
             format(0)),
         0,
         "",
         Size(),
         {{"b.png", Rect(0, 0, 30, 40), false, Vec2(), Size(30, 40)},
          {"c.png", Rect(5, 6, 7, 8), false, Vec2(), Size(34, 44)}}},
        {"format 1 has no rotation",
         plist(frame("a.png", kv("frame", "{{5,6},{7,8}}") + kv("offset", "{1,-1}") +
                                  kv("sourceSize", "{9,10}") + flag("rotated", true)),
               format(1)),
         1,
         "",
         Size(),
         {{"a.png", Rect(5, 6, 7, 8), false, Vec2(1, -1), Size(9, 10)}}},
        {"format 2 rotated, and a frame with only its rectangle",
         plist(frame("r.png", kv("frame", "{{1,2},{30,40}}") + kv("offset", "{2,3}") + flag("rotated", true) +
                                  kv("sourceSize", "{34,46}")) +
                   frame("n.png", kv("frame", "{{0,0},{3,4}}")),
               format(2)),
         2,
         "",
         Size(),
         {{"r.png", Rect(1, 2, 30, 40), true, Vec2(2, 3), Size(34, 46)},
          {"n.png", Rect(0, 0, 3, 4), false, Vec2(), Size(3, 4)}}},
        {"spaces, tabs, line breaks, signs and fractions in geometry",
         plist(frame("s.png", kv("frame", "{{ 2, 3 }, {4.5,5}}") + kv("offset", "{ -0.5 ,\t+0.25 }") +
                                  kv("sourceSize", "\n  { 6 , 7.5e0 }\n") + kv("rotated", "1", "integer")),
               format(2) + kv("size", "{ 64 , 32 }")),
         2,
         "",
         Size(64, 32),
         {{"s.png", Rect(2, 3, 4.5f, 5), true, Vec2(-0.5f, 0.25f), Size(6, 7.5f)}}},
        {"format 3: spriteSize over textureRect's size, aliases as frames",
         plist(frame("g.png",
                     "<key>aliases</key><array><string>g1.png</string><string>g2.png</string></array>\n" +
                         kv("spriteOffset", "{2,-3}") + kv("spriteSize", "{30,40}") +
                         kv("spriteSourceSize", "{34,46}") + kv("textureRect", "{{10,20},{99,99}}") +
                         flag("textureRotated", true)),
               format(3)),
         3,
         "",
         Size(),
         {{"g.png", Rect(10, 20, 30, 40), true, Vec2(2, -3), Size(34, 46)},
          {"g1.png", Rect(10, 20, 30, 40), true, Vec2(2, -3), Size(34, 46)},
          {"g2.png", Rect(10, 20, 30, 40), true, Vec2(2, -3), Size(34, 46)}}},
        {"format 3: an alias never hides a frame; the later of two aliases wins",
         plist(
             frame("a.png", "<key>aliases</key><array><string>b.png</string><string>x.png</string></array>" +
                                kv("textureRect", "{{1,1},{2,2}}")) +
                 frame("b.png", "<key>aliases</key><array><string>x.png</string></array>" +
                                    kv("textureRect", "{{5,5},{6,6}}") + kv("spriteOffset", "{1,1}")),
             format(3)),
         3,
         "",
         Size(),
         {{"a.png", Rect(1, 1, 2, 2), false, Vec2(), Size(2, 2)},
          {"b.png", Rect(5, 5, 6, 6), false, Vec2(1, 1), Size(6, 6)},
          {"x.png", Rect(5, 5, 6, 6), false, Vec2(1, 1), Size(6, 6)}}},
        {"metadata: textureFileName over realTextureFileName, and size",
         plist("", format(2) + kv("realTextureFileName", "other.png") +
                       kv("textureFileName", "tex/pack.png") + kv("size", "{512,256}")),
         2,
         "tex/pack.png",
         Size(512, 256),
         {}},
        {"metadata: realTextureFileName alone names no texture",
         plist("", format(2) + kv("realTextureFileName", "other.png")),
         2,
         "",
         Size(),
         {}},
        {"a repeated frame name keeps the later entry",
         plist(frame("a.png", kv("frame", "{{1,1},{2,2}}")) + frame("a.png", kv("frame", "{{3,3},{4,4}}")),
               format(2)),
         2,
         "",
         Size(),
         {{"a.png", Rect(3, 3, 4, 4), false, Vec2(), Size(4, 4)}}},
        {"a root dictionary without the plist element",
         "<dict><key>frames</key><dict>" + frame("a.png", kv("frame", "{{1,2},{3,4}}")) +
             "</dict><key>metadata</key><dict>" + format(1) + "</dict></dict>",
         1,
         "",
         Size(),
         {{"a.png", Rect(1, 2, 3, 4), false, Vec2(), Size(3, 4)}}},
    };
}

TEST(SpriteSheetParse, ReadsEachFormat) {
    for (const GoodCase& c : goodCases()) {
        SCOPED_TRACE(c.label);
        SheetData sheet;
        std::string error;
        ASSERT_TRUE(parseSpriteSheet(c.text, sheet, error)) << error;
        EXPECT_EQ(sheet.format, c.format);
        EXPECT_EQ(sheet.textureFileName, c.textureFileName);
        EXPECT_EQ(sheet.textureSize, c.textureSize);
        // Must stop here on a mismatch, since the loop below indexes both lists.
        ASSERT_EQ(sheet.frames.size(), c.frames.size());
        // Compared by position, so the order counts here: frames as listed, then aliases.
        for (size_t i = 0; i < c.frames.size(); ++i) expectFrame(sheet.frames[i], c.frames[i]);
    }
}

// A plist that must be refused, and a piece of the message that tells which check refused it.
// Without the reason a case could pass because some other check failed first.
struct BadCase {
    const char* label;
    std::string text;
    const char* reason;  // part of the error message
};

// The cases go from the document as a whole, through single fields, to the metadata. Most change
// one thing in a sheet that would otherwise parse, so the expected reason has one cause.
std::vector<BadCase> badCases() {
    // A complete frame body for format 2; cases append one bad field to it.
    const std::string good2 = kv("frame", "{{0,0},{8,8}}");
    // Wraps a body as the single frame a.png of a format 2 sheet.
    auto f2 = [&](const std::string& body) { return plist(frame("a.png", body), format(2)); };
    // The sheet cut short ends after 120 characters, inside the first tag of the frame's body and
    // with its dictionaries still open. 1e50 is a proper number but lies beyond the largest float,
    // about 3.4e38, so it must be refused rather than become infinity. The last case expects the
    // message to name 'c.png', the one frame that is wrong, although the two before it are good.
    return {
        {"empty input", "", "not XML"},
        {"not XML", "frames = {}", "not XML"},
        {"cut short", plist(frame("a.png", good2), format(2)).substr(0, 120), "not XML"},
        {"root is an array", "<plist><array/></plist>", "no root dictionary"},
        {"empty plist", "<plist></plist>", "no root dictionary"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no frames"},
        {"frames is an array", "<plist><dict><key>frames</key><array/></dict></plist>", "not a dictionary"},
        {"a key without value", "<plist><dict><key>frames</key></dict></plist>", "has no value"},
        {"a value where a key belongs", "<plist><dict><string>x</string></dict></plist>", "where a <key>"},
        {"frame is a string", plist("<key>a.png</key><string>{{0,0},{1,1}}</string>", format(2)),
         "not a dictionary"},
        {"empty frame name", plist(frame("", good2), format(2)), "empty name"},
        {"format 2 without frame", f2(kv("offset", "{0,0}")), "frame is missing"},
        {"format 1 without frame", plist(frame("a.png", kv("sourceSize", "{1,1}")), format(1)),
         "frame is missing"},
        {"format 3 without textureRect", plist(frame("a.png", kv("spriteSize", "{1,1}")), format(3)),
         "textureRect is missing"},
        {"format 0 without height",
         plist(
             frame("a.png", kv("x", "0", "integer") + kv("y", "0", "integer") + kv("width", "4", "integer"))),
         "height is missing"},
        {"format 0 width not a number",
         plist(frame("a.png", kv("x", "0", "integer") + kv("y", "0", "integer") + kv("width", "wide") +
                                  kv("height", "4", "integer"))),
         "not a number"},
        {"format 0 negative width",
         plist(frame("a.png", kv("x", "0", "integer") + kv("y", "0", "integer") +
                                  kv("width", "-4", "integer") + kv("height", "4", "integer"))),
         "negative"},
        {"rect with a missing number", f2(kv("frame", "{{1,2},{3}}")), "not a {{x,y},{w,h}}"},
        {"rect with trailing text", f2(kv("frame", "{{1,2},{3,4}}x")), "not a {{x,y},{w,h}}"},
        {"rect written flat", f2(kv("frame", "{1,2,3,4}")), "not a {{x,y},{w,h}}"},
        {"rect with a word", f2(kv("frame", "{{a,2},{3,4}}")), "not a {{x,y},{w,h}}"},
        {"rect with a double sign", f2(kv("frame", "{{+-1,2},{3,4}}")), "not a {{x,y},{w,h}}"},
        {"rect with nan", f2(kv("frame", "{{nan,2},{3,4}}")), "not a {{x,y},{w,h}}"},
        {"rect with infinity", f2(kv("frame", "{{0,0},{inf,4}}")), "not a {{x,y},{w,h}}"},
        {"rect out of float range", f2(kv("frame", "{{0,0},{1e50,4}}")), "not a {{x,y},{w,h}}"},
        {"rect as an integer", f2("<key>frame</key><integer>4</integer>"), "not a string"},
        {"negative rect size", f2(kv("frame", "{{0,0},{-1,4}}")), "negative"},
        {"negative source size", f2(good2 + kv("sourceSize", "{-8,8}")), "negative"},
        {"offset with one number", f2(good2 + kv("offset", "{1}")), "not a {x,y}"},
        {"rotated is a dictionary", f2(good2 + "<key>rotated</key><dict/>"), "not a boolean"},
        {"rotated is a word", f2(good2 + kv("rotated", "maybe")), "not a boolean"},
        {"aliases is a string",
         plist(frame("a.png", kv("textureRect", "{{0,0},{1,1}}") + kv("aliases", "b.png")), format(3)),
         "not an array"},
        {"an alias that is not a name",
         plist(
             frame("a.png", kv("textureRect", "{{0,0},{1,1}}") + "<key>aliases</key><array><dict/></array>"),
             format(3)),
         "aliases"},
        {"format 4", plist(frame("a.png", good2), format(4)), "not 0 to 3"},
        {"format -1", plist(frame("a.png", good2), format(-1)), "not 0 to 3"},
        {"format 2.5", plist(frame("a.png", good2), kv("format", "2.5", "real")), "not 0 to 3"},
        {"format as a word", plist(frame("a.png", good2), kv("format", "two")), "not a number"},
        {"metadata is an array",
         "<plist><dict><key>frames</key><dict/><key>metadata</key><array/></dict></plist>",
         "metadata is not a dictionary"},
        {"metadata size malformed", plist("", format(2) + kv("size", "{256}")), "not a {w,h}"},
        {"textureFileName not a string", plist("", format(2) + kv("textureFileName", "3", "integer")),
         "not a string"},
        // One bad frame among good ones: nothing of the sheet may come back.
        {"a bad frame after good ones",
         plist(frame("a.png", good2) + frame("b.png", good2) + frame("c.png", kv("frame", "{{0,0},{1,}}")),
               format(2)),
         "'c.png'"},
    };
}

TEST(SpriteSheetParse, RejectsMalformedInput) {
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.label);
        SheetData sheet;
        // The output starts out dirty, so a parser that returns false without clearing it is
        // caught by the checks after the call.
        sheet.format = 2;
        sheet.textureFileName = "left over";
        sheet.frames.push_back({"stale.png", Rect(1, 1, 1, 1), true, Vec2(), Size(1, 1)});
        std::string error;
        EXPECT_FALSE(parseSpriteSheet(c.text, sheet, error));
        // The message itself is printed when the expected piece is not in it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error: " << error;
        EXPECT_TRUE(sheet.frames.empty());
        EXPECT_TRUE(sheet.textureFileName.empty());
        // Back to 0, not the 2 set above: failure resets the format along with the name and the
        // frames.
        EXPECT_EQ(sheet.format, 0);
    }
}

// ---- Random damage to the real sheets ----

std::string mutate(std::string s, std::mt19937& rng) {
    // Pieces with a meaning in XML or in geometry, plus numbers too large for their type, such as
    // 1e39 for a float. The NUL is built by length, since a string made from the literal "\0"
    // would be empty.
    static const std::vector<std::string> tokens = {"{",
                                                    "}",
                                                    ",",
                                                    "-",
                                                    "+",
                                                    ".",
                                                    "e",
                                                    "9999999999",
                                                    "1e39",
                                                    "nan",
                                                    "<dict>",
                                                    "</dict>",
                                                    "<array>",
                                                    "</array>",
                                                    "<key>",
                                                    "</key>",
                                                    "<string>",
                                                    "</string>",
                                                    "<true/>",
                                                    "<integer>",
                                                    "&amp;",
                                                    "&#0;",
                                                    "<![CDATA[",
                                                    "]]>",
                                                    "<!--",
                                                    "-->",
                                                    "\"",
                                                    "\xff\xfe",
                                                    std::string(1, '\0')};
    // Both ends are included, so pick(3) gives 0 to 3 and an index into a container needs size() -
    // 1.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
    int edits = 1 + static_cast<int>(pick(3));
    // One to four edits. Erasing or cutting can empty the string, and s.size() - 1 would then wrap
    // round to a huge number, so the loop stops there.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        size_t at = pick(s.size() - 1);
        // Six kinds of damage, equally likely; 5 falls to the default branch.
        switch (pick(5)) {
            case 0:
                s[at] = static_cast<char>(pick(255));
                break;
            case 1:
                // Removes 1 to 16 characters; erase stops at the end of the string by itself when
                // fewer are left.
                s.erase(at, 1 + pick(15));
                break;
            case 2:
                s.insert(at, tokens[pick(tokens.size() - 1)]);
                break;
            case 3: {
                // Copies up to 41 characters from at to another place, which may be the very end
                // because pick(s.size()) includes it. This can repeat keys or unbalance tags.
                size_t len = 1 + pick(40);
                s.insert(pick(s.size()), s.substr(at, len));
                break;
            }
            case 4:
                // Cuts off everything from at on; with at = 0 nothing is left.
                s.resize(at);
                break;
            default:
                // Digits are where most meaning sits: change one.
                for (size_t i = at; i < s.size(); ++i) {
                    // The first digit at or after at is the one changed; if none follows, this
                    // edit does nothing.
                    if (s[i] >= '0' && s[i] <= '9') {
                        // 15 characters to choose from, hence pick(14). The result may be another
                        // number, a number with a misplaced sign, or broken geometry.
                        s[i] = static_cast<char>("0123456789-.,{ "[pick(14)]);
                        break;
                    }
                }
                // The break above leaves the search loop alone; this one leaves the switch.
                break;
        }
    }
    return s;
}

TEST(SpriteSheetParse, SurvivesRandomDamage) {
    SKIP_WITHOUT_SHARED_TESTDATA();
    const std::vector<std::string> seeds = {readFile(kSheets + "blocks9ss.plist"),
                                            readFile(kSheets + "test_RGBA8888.plist")};
    // readFile() gives an empty string for a missing file, and mutate() hands an empty string back
    // untouched, so the loop would test nothing.
    ASSERT_FALSE(seeds[0].empty());
    ASSERT_FALSE(seeds[1].empty());
    // A fixed seed, so that a failing input comes up again on the next run with the same standard
    // library.
    std::mt19937 rng(20240611);
    int accepted = 0, rejected = 0;
    for (int i = 0; i < 4000; ++i) {
        // Even rounds damage the first sheet and odd rounds the second, 2000 inputs for each.
        std::string input = mutate(seeds[static_cast<size_t>(i) % seeds.size()], rng);
        SheetData sheet;
        std::string error;
        // Damage may well leave a readable sheet, for example one with a changed digit, so either
        // answer is fine. What is checked is that an accepted sheet keeps the parser's promises
        // and a refused one leaves nothing.
        if (parseSpriteSheet(input, sheet, error)) {
            ++accepted;
            ASSERT_GE(sheet.format, 0);
            ASSERT_LE(sheet.format, 3);
            std::set<std::string> names;
            for (const auto& f : sheet.frames) {
                ASSERT_FALSE(f.name.empty());
                // insert reports false for a name already in the set, which would mean two frames
                // under one name, although repeated names are to be merged.
                ASSERT_TRUE(names.insert(f.name).second) << "duplicate frame " << f.name;
                ASSERT_TRUE(std::isfinite(f.rect.origin.x) && std::isfinite(f.rect.origin.y));
                ASSERT_TRUE(std::isfinite(f.offset.x) && std::isfinite(f.offset.y));
                // NaN fails these as well, because it compares false with 0. Zero is allowed.
                ASSERT_GE(f.rect.size.x, 0);
                ASSERT_GE(f.rect.size.y, 0);
                ASSERT_GE(f.originalSize.width, 0);
                ASSERT_GE(f.originalSize.height, 0);
            }
        } else {
            ++rejected;
            // A refusal must come with a message and without a partial list of frames.
            ASSERT_FALSE(error.empty());
            ASSERT_TRUE(sheet.frames.empty());
        }
    }
    // Both paths must have been walked, or the loop proves nothing.
    EXPECT_GT(accepted, 100);
    // Out of 4000 rounds; the limit is low so that changes to the parser's strictness do not upset
    // it.
    EXPECT_GT(rejected, 100);
}

// ---- The cache, with textures from the null backend ----

// A valid RGBA PNG of the given size: zlib stream of stored (uncompressed) deflate blocks.
std::string makePng(uint32_t width, uint32_t height) {
    // CRC-32 one bit at a time, as PNG wants it. 0u - (c & 1u) is all ones when the low bit is set
    // and zero otherwise, so the constant is mixed in exactly when a one is shifted out. Starting
    // from all ones and inverting at the end are part of the checksum.
    auto crc32 = [](const std::string& bytes) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // Most significant byte first, as PNG stores its numbers: 64 becomes 00 00 00 40. The casts
    // keep the low eight bits of each shifted value.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // The length counts the data alone, while the checksum also covers the type.
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32(type + data));
    };
    // The bytes before compression: one filter byte per row and four per pixel, so 64 by 32 pixels
    // take 32 * (1 + 256) = 8224 bytes.
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0';  // filter: none
        for (uint32_t x = 0; x < width; ++x) raw += std::string{'\x40', '\x80', '\xc0', '\xff'};
    }
    // The zlib header. Read as one number it must be a multiple of 31: 0x7801 is 30721, or 31 *
    // 991.
    std::string z = "\x78\x01";
    // A stored block has a 16-bit length, so it holds at most 65535 bytes. A 256 by 256 picture is
    // 262400 bytes and takes five blocks, the last with 260. The test for at == 0 writes one empty
    // block when there are no rows, because the stream needs a final block.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n >= raw.size();
        // The lowest bit marks the final block, and the two bits above it are zero for stored
        // data. Such data starts on a byte boundary, so a whole byte can be written here.
        z += static_cast<char>(last ? 1 : 0);
        // The length goes low byte first, unlike the numbers of PNG itself, and is followed by its
        // complement, which a decoder compares with it. For 260 the four bytes are 04 01 FB FE.
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
        if (last) break;
    }
    // The Adler-32 sum over the uncompressed bytes, which ends a zlib stream. a starts at 1 and
    // adds up the bytes, b adds up the values of a, both modulo the prime 65521, so neither can
    // overflow.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // b goes in the upper half, and the sum is stored high byte first, unlike the block lengths.
    z += be32((b << 16) | a);
    // 8 bits per channel, colour type 6 for RGBA, then the standard compression and filter methods
    // and no interlacing. This has to match the rows built above.
    std::string ihdr = be32(width) + be32(height) + std::string{8, 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

// Gives a test its own resource root and null backend, and empties the frame cache before and
// after. The director, the file lookup and the caches are shared by the whole program, so what
// SetUp() changes TearDown() has to put back, or later tests would see it.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        dir_ = temp_.path();
        // The old settings are read before they are replaced. With no search paths left, a name
        // resolves directly under the temporary folder.
        FileUtils* files = FileUtils::getInstance();
        oldRoot_ = files->getResourceRoot();
        oldPaths_ = files->getSearchPaths();
        files->setResourceRoot(dir_.string());
        files->setSearchPaths({});
        oldBackend_ = Director::getInstance()->getBackend();
        Director::getInstance()->setBackend(&backend_);
        // Frames left by earlier tests would count as found, and their plists as already loaded.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        // Keeps the lines tagged "sheet" so tests can count and search them; other tags are
        // dropped.
        setLogSink([this](const std::string& tag, const std::string& line) {
            if (tag == "sheet") sheetLog_.push_back(line);
        });
        // Quiet does not stop the sink: the tests below count collected lines while it is on.
        setLogQuiet(true);
    }
    void TearDown() override {
        setLogQuiet(false);
        // The sink points to this fixture, so it has to go before the fixture does.
        setLogSink(nullptr);
        // Frames and textures are dropped while backend_ is still in place. It is a member and
        // dies with the fixture, so nothing created through it should stay in the shared caches.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        Director::getInstance()->setBackend(oldBackend_);
        FileUtils::getInstance()->setResourceRoot(oldRoot_);
        FileUtils::getInstance()->setSearchPaths(oldPaths_);
    }

    // Frames of one sheet: a.png rotated, b.png trimmed.
    static std::string twoFrames(const std::string& metadata, float ax = 1) {
        // ax moves a.png sideways. to_string writes six decimals, so the default gives
        // {{1.000000,2},{10,20}}, which the parser must read as 1. The metadata passed in follows
        // the format entry.
        return plist(
            frame("a.png", kv("frame", "{{" + std::to_string(ax) + ",2},{10,20}}") + flag("rotated", true)) +
                frame("b.png",
                      kv("frame", "{{20,0},{8,6}}") + kv("offset", "{1,-1}") + kv("sourceSize", "{10,10}")),
            format(2) + metadata);
    }

    // Handed to the director by address, so it has to stay alive until TearDown() puts the old one
    // back.
    NullGraphicsBackend backend_;
    // The backend in place before the test, null if there was none; not owned.
    GraphicsBackend* oldBackend_ = nullptr;
    TempFolder temp_{"pelko-sheets"};
    fs::path dir_;
    std::string oldRoot_;
    std::vector<std::string> oldPaths_;
    // Grows over the whole test; a test that counts the lines of one call clears it first.
    std::vector<std::string> sheetLog_;
};

TEST_F(SpriteFrameCacheTest, TextureIsFoundBesideThePlist) {
    // The texture name has no folder, so it has to be read relative to the plist's folder.
    writeFile(dir_ / "sheets/pack.plist", twoFrames(kv("textureFileName", "pack_tex.png")));
    writeFile(dir_ / "sheets/pack_tex.png", makePng(64, 32));
    // A decoy of the same name at the root must not be taken.
    writeFile(dir_ / "pack_tex.png", makePng(2, 2));
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/pack.plist"));
    EXPECT_TRUE(cache->isPlistLoaded("sheets/pack.plist"));
    // Only the name with its folder counts as loaded; the bare file name must not match.
    EXPECT_FALSE(cache->isPlistLoaded("pack.plist"));

    const SpriteFrame* a = cache->getSpriteFrameByName("a.png");
    const SpriteFrame* b = cache->getSpriteFrameByName("b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->texture, nullptr);
    // Both frames share one texture object instead of loading the file twice.
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_EQ(a->texture->getPath(), (dir_ / "sheets/pack_tex.png").string());
    // 64 by 32 is the picture beside the plist; the decoy would give 2 by 2.
    EXPECT_EQ(a->texture->getPixelsWide(), 64);
    EXPECT_EQ(a->texture->getPixelsHigh(), 32);
    EXPECT_EQ(a->name, "a.png");
    EXPECT_EQ(a->rect, Rect(1, 2, 10, 20));
    EXPECT_TRUE(a->rotated);
    EXPECT_EQ(b->offset, Vec2(1, -1));
    EXPECT_EQ(b->originalSize, Size(10, 10));
    // A load that succeeds writes nothing under this tag.
    EXPECT_TRUE(sheetLog_.empty());
}

TEST_F(SpriteFrameCacheTest, WithoutTextureFileNameThePlistNameGivesThePng) {
    // The second dot matters: replacing the last extension gives pack.v2.png, whereas cutting at
    // the first dot would look for pack.png.
    writeFile(dir_ / "sheets/pack.v2.plist", twoFrames(""));
    writeFile(dir_ / "sheets/pack.v2.png", makePng(40, 24));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/pack.v2.plist"));
    const SpriteFrame* a = SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->texture->getPath(), (dir_ / "sheets/pack.v2.png").string());
}

TEST_F(SpriteFrameCacheTest, FramesHoldTheirTextureUntilRemoved) {
    SKIP_WITHOUT_SHARED_TESTDATA();
    writeFile(dir_ / "blocks.png", makePng(256, 256));
    Texture2D* texture = TextureCache::getInstance()->addImage("blocks.png");
    ASSERT_NE(texture, nullptr);
    // Taken before the sheet is loaded, so the checks below count the references of the frames
    // alone.
    unsigned before = texture->getReferenceCount();

    // The real sheet, read from its place, on a texture of its metadata size.
    auto* cache = SpriteFrameCache::getInstance();
    std::string sheet = kSheets + "blocks9ss.plist";
    // The texture passed in is used instead of the one the metadata names, blocks9ss.png, which is
    // not in the temporary folder.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet, texture));
    // One reference for each of the sheet's seven frames.
    EXPECT_EQ(texture->getReferenceCount(), before + 7);
    const SpriteFrame* f = cache->getSpriteFrameByName("grossini_dance_01.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->texture, texture);
    EXPECT_EQ(f->rect, Rect(67, 2, 51, 109));
    EXPECT_TRUE(f->rotated);
    EXPECT_EQ(f->originalSize, Size(85, 121));

    // A plist already loaded is not read again, whatever texture comes with it.
    writeFile(dir_ / "other.png", makePng(8, 8));
    Texture2D* other = TextureCache::getInstance()->addImage("other.png");
    ASSERT_NE(other, nullptr);
    // Still true: being loaded already counts as success, although the frames stay on the first
    // texture.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet, other));
    EXPECT_EQ(cache->getSpriteFrameByName("grossini_dance_01.png")->texture, texture);
    EXPECT_EQ(texture->getReferenceCount(), before + 7);
    // The one reference is the texture cache's own; no frame took another.
    EXPECT_EQ(other->getReferenceCount(), 1u);

    cache->removeSpriteFrames();
    // The frames gave back exactly what they took; the texture cache still holds its own
    // reference.
    EXPECT_EQ(texture->getReferenceCount(), before);
    EXPECT_EQ(cache->getSpriteFrameByName("grossini_dance_01.png"), nullptr);
    EXPECT_FALSE(cache->isPlistLoaded(sheet));
}

TEST_F(SpriteFrameCacheTest, FramesOutliveTheTextureCache) {
    writeFile(dir_ / "pack.plist", twoFrames(kv("textureFileName", "pack.png")));
    writeFile(dir_ / "pack.png", makePng(32, 32));
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("pack.plist"));
    // A bare pointer that adds no reference, so the count below is that of the frames.
    Texture2D* texture = cache->getSpriteFrameByName("a.png")->texture;
    TextureCache::getInstance()->removeAllTextures();
    // Still alive through the frames: the address sanitizer catches a use after free here.
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    EXPECT_EQ(texture->getPixelsWide(), 32);
    // The last two references go here, so texture must not be used after this line.
    cache->removeSpriteFrames();
}

TEST_F(SpriteFrameCacheTest, LaterSheetReplacesAFrameOfTheSameName) {
    writeFile(dir_ / "one.plist", twoFrames(kv("textureFileName", "one.png"), 1));
    writeFile(dir_ / "one.png", makePng(32, 32));
    writeFile(dir_ / "two.plist", plist(frame("a.png", kv("frame", "{{7,7},{3,3}}")),
                                        format(2) + kv("textureFileName", "two.png")));
    writeFile(dir_ / "two.png", makePng(16, 16));
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("one.plist"));
    Texture2D* one = cache->getSpriteFrameByName("a.png")->texture;
    // Counted after both frames took theirs; the difference after the second load is what matters.
    unsigned oneRefs = one->getReferenceCount();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("two.plist"));

    // Looked up again, since the second sheet replaced the frame behind this name.
    const SpriteFrame* a = cache->getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, Rect(7, 7, 3, 3));
    EXPECT_FALSE(a->rotated);
    // 16 is the width of two.png; one.png is 32 wide.
    EXPECT_EQ(a->texture->getPixelsWide(), 16);
    // b.png stays with the first sheet, which lost a.png's reference.
    EXPECT_EQ(cache->getSpriteFrameByName("b.png")->texture, one);
    // Exactly one fewer: replacing a frame must release the old texture, but leave the reference
    // of b.png.
    EXPECT_EQ(one->getReferenceCount(), oneRefs - 1);
    EXPECT_TRUE(cache->isPlistLoaded("one.plist"));
    EXPECT_TRUE(cache->isPlistLoaded("two.plist"));
}

TEST_F(SpriteFrameCacheTest, AFailedSheetLogsAndLoadsNothing) {
    writeFile(dir_ / "good.plist", twoFrames(kv("textureFileName", "good.png")));
    writeFile(dir_ / "good.png", makePng(32, 32));
    // c.png is good and comes before the broken a.png. A loader that stored frames while still
    // parsing would leave c.png behind.
    writeFile(dir_ / "bad.plist",
              plist(frame("c.png", kv("frame", "{{0,0},{4,4}}")) + frame("a.png", kv("frame", "{{0,0},{4}}")),
                    format(2) + kv("textureFileName", "good.png")));
    // This one parses; it is the texture that cannot be found.
    writeFile(dir_ / "notex.plist", plist(frame("d.png", kv("frame", "{{0,0},{4,4}}")),
                                          format(2) + kv("textureFileName", "absent.png")));
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("good.plist"));
    // A copy, not the pointer, so that a change made to the cached frame would show against it.
    const SpriteFrame before = *cache->getSpriteFrameByName("a.png");

    struct Attempt {
        const char* plist;
        const char* reason;
    };
    // Three different places to fail: reading the geometry, finding the texture, and finding the
    // plist itself.
    for (const Attempt& t : {Attempt{"bad.plist", "not a {{x,y},{w,h}}"},
                             Attempt{"notex.plist", "absent.png"}, Attempt{"nowhere.plist", "not found"}}) {
        SCOPED_TRACE(t.plist);
        sheetLog_.clear();
        EXPECT_FALSE(cache->addSpriteFramesWithFile(t.plist));
        EXPECT_FALSE(cache->isPlistLoaded(t.plist));
        // One line per failure, and it has to name both the plist and the cause. The assertion
        // stops the test before index 0 is read from an empty list.
        ASSERT_EQ(sheetLog_.size(), 1u);
        EXPECT_NE(sheetLog_[0].find(t.plist), std::string::npos) << sheetLog_[0];
        EXPECT_NE(sheetLog_[0].find(t.reason), std::string::npos) << sheetLog_[0];
    }
    EXPECT_EQ(cache->getSpriteFrameByName("c.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("d.png"), nullptr);
    // The good sheet's frame was not touched by the bad one naming it.
    EXPECT_EQ(cache->getSpriteFrameByName("a.png")->rect, before.rect);
    EXPECT_EQ(cache->getSpriteFrameByName("a.png")->texture, before.texture);

    writeFile(dir_ / "other.plist", plist(frame("e.png", kv("frame", "{{0,0},{4,4}}")), format(2)));
    sheetLog_.clear();
    // The plist is readable, but the caller passes no texture. That must fail like the others,
    // with one line logged and no frame kept.
    EXPECT_FALSE(cache->addSpriteFramesWithFile("other.plist", nullptr));
    EXPECT_FALSE(cache->isPlistLoaded("other.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("e.png"), nullptr);
    EXPECT_EQ(sheetLog_.size(), 1u);
}

// Damaged sheets through the cache: every load is all or nothing, and the references add up.
TEST_F(SpriteFrameCacheTest, DamagedSheetsLoadWholeOrNotAtAll) {
    writeFile(dir_ / "tex.png", makePng(256, 256));
    Texture2D* texture = TextureCache::getInstance()->addImage("tex.png");
    ASSERT_NE(texture, nullptr);
    // The count with no frames loaded, to which it has to return after each round.
    unsigned base = texture->getReferenceCount();
    const std::string seed = readFile(kSheets + "blocks9ss.plist");
    // A fixed seed, so the same 300 damaged sheets come up on the next run with the same standard
    // library.
    std::mt19937 rng(77);
    auto* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < 300; ++i) {
        std::string text = mutate(seed, rng);
        std::string name = "m" + std::to_string(i) + ".plist";
        writeFile(dir_ / name, text);
        SheetData expected;
        std::string error;
        // The parser's own answer on the same text is the yardstick: the cache must accept exactly
        // the sheets it accepts.
        bool valid = parseSpriteSheet(text, expected, error);
        // Drops the frames of the round before, so the count starts from base again and no old
        // frame can answer for a missing one.
        cache->removeSpriteFrames();
        ASSERT_EQ(cache->addSpriteFramesWithFile(name, texture), valid) << error;
        // A refused sheet leaves expected.frames empty, so the count must be back at base. An
        // accepted one with seven frames must give base + 7. Both a leaked and a forgotten
        // reference show here.
        EXPECT_EQ(texture->getReferenceCount(), base + expected.frames.size());
        for (const auto& f : expected.frames) {
            // The count alone would not tell whether the right frames went in, so names and
            // rectangles are compared too.
            const SpriteFrame* got = cache->getSpriteFrameByName(f.name);
            ASSERT_NE(got, nullptr) << f.name;
            EXPECT_EQ(got->rect, f.rect);
        }
    }
    cache->removeSpriteFrames();
    EXPECT_EQ(texture->getReferenceCount(), base);
}

}  // namespace
}  // namespace engine
