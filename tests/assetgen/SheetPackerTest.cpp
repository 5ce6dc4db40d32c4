/*
 * Checks the packing and layout arithmetic behind a sprite sheet, from the choice of frames to
 * turn to the text the engine reads back. The packer receives bare widths and heights, writes a
 * position into each rectangle and reports the texture size it used, so the tests judge its result
 * by geometry and not by exact coordinates. Offsets are checked against worked cases, and the last
 * test sends whole frame records through the writer and the engine's own parser.
 */
#include "tools/assetgen/SheetPacker.h"

#include <gtest/gtest.h>

#include "engine/assets/SpriteFrameCache.h"

namespace assetgen {
namespace {

// True when two rectangles come closer than gap on both axes at once. With gap 2, a rectangle
// ending at x 10 clears one starting at 12 but clashes with one starting at 11.
bool overlap(const PackRect& a, const PackRect& b, int gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

TEST(SheetPacker, TurnsEverySecondTallFrame) {
    // Wide and square frames stay; the tall ones alternate, counted among themselves.
    std::vector<std::pair<int, int>> sizes = {{10, 20}, {30, 10}, {10, 20}, {15, 15}, {10, 21}, {9, 40}};
    // Indexes 0, 2, 4 and 5 are tall, so the second and fourth of them turn: 2 and 5. The wide and
    // square frames between them do not advance the count.
    EXPECT_EQ(chooseRotations(sizes), (std::vector<bool>{false, false, true, false, false, true}));
}

TEST(SheetPacker, PlacesEveryRectangleApartInsideTheTexture) {
    // A spread of shapes like a sheet's: many small frames, a few large ones.
    std::vector<PackRect> rects;
    uint32_t seed = 12345;
    auto next = [&](int lo, int hi) {
        // Unsigned arithmetic wraps without undefined behaviour, and the fixed seed gives the same
        // shapes on every run, so a failure can be reproduced. The low eight bits are dropped
        // because they repeat quickly in this kind of generator.
        seed = seed * 1103515245u + 12345u;
        return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
    };
    for (int i = 0; i < 200; ++i) rects.push_back({next(8, 140), next(8, 140)});
    rects.push_back({640, 1136});
    rects.push_back({1136, 640});
    const int gap = 2;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(packShelves(rects, 4096, gap, w, h, error)) << error;
    EXPECT_LE(w, 4096);
    EXPECT_LE(h, 4096);
    long area = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const PackRect& r = rects[i];
        // Summed without the gaps, so the fill ratio below counts the spacing as waste too.
        area += long(r.w) * r.h;
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, w) << i;
        EXPECT_LE(r.y + r.h, h) << i;
        // Starting at i + 1 tests each pair once and never a rectangle against itself.
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlap(r, rects[j], gap)) << i << " and " << j;
    }
    // Shelves waste some room, but not most of it.
    EXPECT_GT(double(area) / (double(w) * h), 0.6);
}

TEST(SheetPacker, FailsWhenTheFramesDoNotFit) {
    struct Case {
        std::vector<PackRect> rects;
        const char* reason;
    };
    // A single frame too wide for the texture has its own message. In the second case a row takes
    // two squares of 100 (202 with the gap, while three need 304), so at most four of the twenty
    // fit.
    const Case cases[] = {
        {{{300, 10}}, "wider than 256"},
        {std::vector<PackRect>(20, PackRect{100, 100}), "do not fit 256x256"},
    };
    for (const Case& c : cases) {
        // The packer writes into the list it is given, so it gets a copy of the constant case.
        std::vector<PackRect> rects = c.rects;
        int w = 0, h = 0;
        std::string error;
        EXPECT_FALSE(packShelves(rects, 256, 2, w, h, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Source y grows downwards and the offset's y grows upwards. For trim 8,8 and size 78x98 in
// 90x110, x is 8 + 39 - 45 = 2 and y is 55 - (8 + 49) = -2.
TEST(SheetPacker, OffsetIsTrimmedCentreMinusOriginalCentreWithYUp) {
    struct Case {
        int trimX, trimY, w, h, sourceW, sourceH;
        double x, y;
    };
    const Case cases[] = {
        {6, 6, 78, 98, 90, 110, 0, 0},   // centred
        {6, 2, 78, 98, 90, 110, 0, 4},   // more border below: the picture sits high
        {8, 8, 78, 98, 90, 110, 2, -2},  // right and low
        {0, 0, 5, 4, 10, 10, -2.5, 3},   // half points where the border is odd
        {0, 0, 640, 1136, 640, 1136, 0, 0},
    };
    for (const Case& c : cases) {
        FrameRecord f{"f.png", 0, 0, c.w, c.h, false, c.trimX, c.trimY, c.sourceW, c.sourceH};
        EXPECT_DOUBLE_EQ(frameOffsetX(f), c.x) << c.trimX << "," << c.trimY;
        EXPECT_DOUBLE_EQ(frameOffsetY(f), c.y) << c.trimX << "," << c.trimY;
    }
}

// What the writer puts down is what the engine's reader takes up, in both formats.
TEST(SheetPacker, PlistReadsBackThroughTheEngineReader) {
    // The names are in reverse order to show the sorting, and the ampersand must survive being
    // written as markup and read back.
    std::vector<FrameRecord> frames = {
        {"b_&_tall.png", 100, 4, 78, 98, true, 6, 2, 90, 110},
        {"a.png", 0, 0, 5, 4, false, 0, 0, 10, 10},
    };
    for (int format : {2, 3}) {
        engine::SheetData sheet;
        std::string error;
        ASSERT_TRUE(
            engine::parseSpriteSheet(writePlist(format, frames, "Texture9.png", 212, 300), sheet, error))
            << format << ": " << error;
        EXPECT_EQ(sheet.format, format);
        EXPECT_EQ(sheet.textureFileName, "Texture9.png");
        EXPECT_EQ(sheet.textureSize, engine::Size(212, 300));
        // Fatal on a wrong count, because the two references below index the list.
        ASSERT_EQ(sheet.frames.size(), 2u);
        // Sorted by name, whatever the packing order.
        const engine::SheetData::Frame& a = sheet.frames[0];
        const engine::SheetData::Frame& b = sheet.frames[1];
        EXPECT_EQ(a.name, "a.png");
        EXPECT_EQ(a.rect, engine::Rect(0, 0, 5, 4));
        EXPECT_FALSE(a.rotated);
        EXPECT_EQ(a.offset, engine::Vec2(-2.5f, 3.0f));
        EXPECT_EQ(a.originalSize, engine::Size(10, 10));
        EXPECT_EQ(b.name, "b_&_tall.png");
        // A turned frame keeps its upright width and height here; only the flag says that it lies
        // on its side in the texture.
        EXPECT_EQ(b.rect, engine::Rect(100, 4, 78, 98));
        EXPECT_TRUE(b.rotated);
        EXPECT_EQ(b.offset, engine::Vec2(0.0f, 4.0f));
        EXPECT_EQ(b.originalSize, engine::Size(90, 110));
    }
}

}  // namespace
}  // namespace assetgen
