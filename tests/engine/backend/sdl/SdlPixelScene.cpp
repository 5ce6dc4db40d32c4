/*
 * Supplies the sprite sheet, the scene and the expected colours that the pixel tests share. The
 * sheet has to be written and its plist loaded before the scene is built, because sprites are
 * created by picture name. Positions are design points with y up, and checkProbes turns them into
 * picture pixels with rows counted from the top. Scene and probes describe the same patches, so
 * moving, scaling or tinting a sprite means working out its probes again.
 */
#include "SdlPixelScene.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

using namespace engine;

namespace pelko_test {
namespace {

// The trimmed picture of "trim.png": 20 × 10, four 10 × 5 quadrants.
Rgba trimmedPixel(int x, int y) {
    // x and y count from the top left of the trimmed picture: (12, 3) is green, (12, 7) yellow.
    if (y < 5) return x < 10 ? kRed : kGreen;
    return x < 10 ? kBlue : kYellow;
}

// The position is the sprite's centre, and scale is the size of one texel in design units: the 8 ×
// 8 white picture at scale 10 covers 80 × 80. The sprite is returned so that a caller can set one
// more property on the same line.
Sprite* add(Scene* scene, const std::string& name, float x, float y, float scale) {
    Sprite* s = Sprite::create(name);
    s->setPosition(x, y);
    s->setScale(scale);
    scene->addChild(s);
    return s;
}

// A tint multiplies the texel, so on white it appears unchanged.
Sprite* addWhite(Scene* scene, Color3B tint, float x, float y, float scale) {
    Sprite* s = add(scene, "white.png", x, y, scale);
    s->setColor(tint);
    return s;
}

}  // namespace

// sheet.png, 64 × 64:
//   quad.png  (0,0) 16 × 16: quadrants red | green over blue | white
//   white.png (16,0) 8 × 8
//   trim.png  original 40 × 30, trimmed to 20 × 10 at (4,6) of the original, stored turned 90°
//             clockwise at (32,0) as a 10 × 20 region: picture pixel (x, y) is region (9 - y, x).
void writeSheet(const TempDir& dir) {
    writePng(dir.file("sheet.png"), 64, 64, [](int x, int y) -> Rgba {
        if (x < 16 && y < 16) {
            if (y < 8) return x < 8 ? kRed : kGreen;
            return x < 8 ? kBlue : kWhite;
        }
        if (x >= 16 && x < 24 && y < 8) return kWhite;
        if (x >= 32 && x < 42 && y < 20) {
            // Undoes the quarter turn. The region's top right pixel (9, 0) is picture pixel (0,
            // 0), red; its top left (0, 0) is picture pixel (0, 9), blue.
            int rx = x - 32, ry = y;
            return trimmedPixel(ry, 9 - rx);
        }
        // Whatever belongs to no frame is transparent, so a frame read from the wrong place lets
        // the background through.
        return kClear;
    });
    // The same picture as its untrimmed, unrotated source file.
    writePng(dir.file("trim_source.png"), 40, 30, [](int x, int y) {
        if (x >= 4 && x < 24 && y >= 6 && y < 16) return trimmedPixel(x - 4, y - 6);
        return kClear;
    });
    FILE* f = fopen(dir.file("sheet.plist").c_str(), "w");
    ASSERT_NE(f, nullptr);
    // For trim.png the offset runs from the original's centre to the trimmed part's centre, with y
    // up: (4 + 10) - 20 = -6 and 15 - (6 + 5) = 4. Its frame gives the size before turning, 20 ×
    // 10, although the sheet holds 10 × 20. These numbers must agree with the pixels written
    // above.
    fputs(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>quad.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{16,16}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{16,16}}</string>
      <key>sourceSize</key><string>{16,16}</string>
    </dict>
    <key>white.png</key>
    <dict>
      <key>frame</key><string>{{16,0},{8,8}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{8,8}}</string>
      <key>sourceSize</key><string>{8,8}</string>
    </dict>
    <key>trim.png</key>
    <dict>
      <key>frame</key><string>{{32,0},{20,10}}</string>
      <key>offset</key><string>{-6,4}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{4,6},{20,10}}</string>
      <key>sourceSize</key><string>{40,30}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>size</key><string>{64,64}</string>
    <key>textureFileName</key><string>sheet.png</string>
  </dict>
</dict>
</plist>
)",
          f);
    fclose(f);
}

Scene* buildPixelScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 64, 255}));

    // z-order: blue (z 1) added first, red and green tie at z 0, white (z -1) added last.
    addWhite(scene, {0, 0, 255}, 60, 1000, 10)->setGlobalZOrder(1);
    // Red spans x 80 to 160 and green 120 to 200, so together they hide white, which spans 100 to
    // 180. Any white showing here means the negative z was ignored. Blue ends at x 100 and covers
    // red's left edge.
    addWhite(scene, {255, 0, 0}, 120, 1000, 10);
    addWhite(scene, {0, 255, 0}, 160, 1000, 10);
    addWhite(scene, {255, 255, 255}, 140, 1000, 10)->setGlobalZOrder(-1);

    add(scene, "quad.png", 300, 1000, 4)->setRotation(90);
    add(scene, "quad.png", 420, 1000, 4)->setFlippedX(true);
    // The half side is 32 and the half diagonal about 45, so the turned square reaches y 1036 but
    // leaves (568, 1028) empty, which an unturned one would cover.
    addWhite(scene, {255, 255, 0}, 540, 1000, 8)->setRotation(45);

    // Half-opaque white over blue 64 gives about 128 + 64 × 127 / 255 = 160 in blue. Its probe
    // allows a tolerance of 2 for rounding in the blend.
    addWhite(scene, {255, 255, 255}, 100, 800, 8)->setOpacity(128);
    addWhite(scene, {255, 128, 0}, 220, 800, 8);
    add(scene, "quad.png", 340, 800, 4)->setColor({0, 255, 255});
    addWhite(scene, {255, 0, 0}, 460, 800, 8);
    // Overlaps the red square from x 458 to 492, where the sum is yellow. Beyond it the
    // background's blue 64 stays under the green.
    addWhite(scene, {0, 255, 0}, 490, 800, 8)->setAdditive(true);

    add(scene, "quad.png", 150, 550, 8);  // 128 × 128, sharp texel edges at x 150 and y 550

    // Both cover 160 × 120 and stand 250 apart in y, the distance trimmedFrameDifferences uses to
    // pair their pixels.
    add(scene, "trim.png", 450, 500, 4);
    add(scene, "trim_source.png", 450, 250, 4);
    return scene;
}

const std::vector<Probe>& pixelSceneProbes() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<Probe> probes = {
        {"background", 600, 100, kBackground},
        {"higher global z drawn over earlier order", 90, 1000, kBlue},
        {"tie: later sibling on top", 140, 1000, kGreen},
        {"lower global z under a later-added tie", 110, 1000, kRed},
        {"lower global z under everything", 175, 1000, kGreen},
        {"rotated 90 cw: top left shows bottom left", 284, 1016, kBlue},
        {"rotated 90 cw: top right shows top left", 316, 1016, kRed},
        {"rotated 90 cw: bottom right shows top right", 316, 984, kGreen},
        {"rotated 90 cw: bottom left shows bottom right", 284, 984, kWhite},
        {"flipped: top left shows top right", 404, 1016, kGreen},
        {"flipped: top right shows top left", 436, 1016, kRed},
        {"flipped: bottom left shows bottom right", 404, 984, kWhite},
        {"flipped: bottom right shows bottom left", 436, 984, kBlue},
        {"rotated 45: the top corner reaches up", 540, 1036, kYellow},
        {"rotated 45: the unrotated corner is empty", 568, 1028, kBackground},
        {"rotated 45: the right corner reaches out", 576, 1000, kYellow},
        {"opacity 128 over the background", 100, 800, {128, 128, 160}, 2},
        {"tint of white", 220, 800, {255, 128, 0}},
        {"tint multiplies: red quadrant under cyan", 324, 816, kBlack},
        {"tint multiplies: green quadrant under cyan", 356, 816, kGreen},
        {"tint multiplies: blue quadrant under cyan", 324, 784, kBlue},
        {"tint multiplies: white quadrant under cyan", 356, 784, {0, 255, 255}},
        {"normal blend of the lower one", 440, 800, kRed},
        {"additive over red", 475, 800, kYellow},
        {"additive over the background", 515, 800, {0, 255, 64}},
        {"trimmed, rotated frame: red quadrant", 406, 526, kRed},
        {"trimmed, rotated frame: green quadrant", 446, 526, kGreen},
        {"trimmed, rotated frame: blue quadrant", 406, 506, kBlue},
        {"trimmed, rotated frame: yellow quadrant", 446, 506, kYellow},
        {"trimmed away: right of the picture", 500, 520, kBackground},
        {"trimmed away: below the picture", 400, 480, kBackground},
    };
    return probes;
}

void checkProbes(const ImageData& image, float scale, float originX, float originY) {
    for (const Probe& p : pixelSceneProbes()) {
        // In a 640 × 568 window the scale is 0.5 and the origin (160, 0), so design (90, 1000) is
        // read at pixel (205, 68).
        int x = static_cast<int>(originX + p.x * scale);
        int y = static_cast<int>(originY + (1136 - p.y) * scale);
        Rgba got = pixelAt(image, x, y);
        // EXPECT rather than ASSERT, so one run reports all the wrong patches.
        EXPECT_TRUE(near(got, p.expected, p.tolerance))
            << p.what << " at design (" << p.x << "," << p.y << "), pixel (" << x << "," << y
            << "): " << toString(got) << ", expected " << toString(p.expected);
    }
}

int trimmedFrameDifferences(const ImageData& image) {
    int differing = 0;
    // The ranges are the frame's whole untrimmed area, so the empty margin is compared too. Design
    // row y lies in picture row 1136 - y - 1: y 440 is row 695, and its partner row 945.
    for (int y = 440; y < 560; ++y)
        for (int x = 370; x < 530; ++x)
            if (!(pixelAt(image, x, 1136 - y - 1) == pixelAt(image, x, 1136 - (y - 250) - 1))) ++differing;
    return differing;
}

}  // namespace pelko_test
