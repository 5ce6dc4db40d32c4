/*
 * Checks how a sprite picks its picture by name, and the sizes, corners and texture coordinates it
 * then draws with. The fixture writes a few small files; a test may load the sheet into the frame
 * cache, then makes sprites or changes their pictures by name. The drawing tests add sprites to
 * the running scene, run a frame and read the director's last commands. Order counts: the sheet
 * has to be loaded before a sprite can find its frames.
 */
#include <string>
#include <vector>

#include "../assets/AssetTestSupport.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Sprite.h"

namespace asset_test {
namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// A format 2 sheet on a 256 × 128 texture: a rotated, trimmed frame and a plain one.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>hero.png</key>
    <dict>
      <key>frame</key><string>{{10,20},{30,40}}</string>
      <key>offset</key><string>{2,-3}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{50,60}</string>
    </dict>
    <key>plain.png</key>
    <dict>
      <key>frame</key><string>{{100,0},{16,8}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{16,8}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
  </dict>
</dict>
</plist>
)";

class SpriteTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        write("sheets/sheet.plist", kSheet);
        write("sheets/sheet.png", pngHeader(256, 128));
        write("hero.png", pngHeader(10, 10));  // a loose file with a frame's name
        write("loose.png", pngHeader(20, 10));
        write("pics/a.png", pngHeader(45, 31));
        write("pics/b.jpg", jpegHeader(300, 200));
        // The tests ask for a.png, b.jpg, sheet.plist and sheet.png by bare name, so both
        // subfolders have to be searched. hero.png and loose.png lie outside them.
        engine::FileUtils::getInstance()->setSearchPaths({"pics", "sheets"});
    }
    // A test calls this at the point where hero.png should stop meaning the loose file. The frames
    // are registered with this texture, so a frame's sprite returns the same pointer.
    engine::Texture2D* loadSheet() {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("sheet.png");
        EXPECT_NE(texture, nullptr);
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist", texture));
        return texture;
    }
    // Made and run on first use. After a purge scene_ has to be set to null first, or the next
    // call would hand back the old pointer.
    engine::Scene* scene() {
        if (!scene_) {
            scene_ = engine::Scene::create();
            engine::Director::getInstance()->runWithScene(scene_);
        }
        return scene_;
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(SpriteTest, ASheetFrameWinsOverALooseFileOfTheSameName) {
    Sprite* before = Sprite::create("hero.png");
    // This sprite gets no parent to keep it, so the test holds its own reference until the release
    // at the end.
    before->retain();
    EXPECT_FALSE(before->isSheetFrame());
    EXPECT_EQ(before->getContentSize(), Size(10, 10));

    engine::Texture2D* sheet = loadSheet();
    Sprite* s = Sprite::create("hero.png");
    EXPECT_TRUE(s->isSheetFrame());
    EXPECT_FALSE(s->isMissing());
    EXPECT_EQ(s->getTexture(), sheet);
    EXPECT_EQ(s->getPictureName(), "hero.png");
    EXPECT_EQ(s->getContentSize(), Size(50, 60)) << "the frame's original size";
    EXPECT_EQ(s->getTrimmedSize(), Size(30, 40));
    EXPECT_EQ(s->getOffset(), Vec2(2, -3));
    EXPECT_TRUE(s->isTextureRectRotated());
    // The plist's 30 × 40 frame lies on its side in the texture and covers 40 × 30 from (10, 20);
    // the trimmed size stays upright.
    EXPECT_EQ(s->getTextureRect(), Rect(10, 20, 40, 30)) << "stored turned: the region is 40 wide";

    // Changing the picture by name looks at the frames first too.
    before->setTexture("hero.png");
    EXPECT_TRUE(before->isSheetFrame());
    EXPECT_EQ(before->getContentSize(), Size(50, 60));
    // Going from a frame to a file must clear what the frame left behind: the turn, the offset (2,
    // -3) and the 50 × 60 size.
    before->setTexture("loose.png");
    EXPECT_FALSE(before->isSheetFrame());
    EXPECT_FALSE(before->isTextureRectRotated());
    EXPECT_EQ(before->getContentSize(), Size(20, 10));
    EXPECT_EQ(before->getTextureRect(), Rect(0, 0, 20, 10));
    EXPECT_EQ(before->getOffset(), Vec2());
    before->release();
}

TEST_F(SpriteTest, QuadsPlaceTrimmedRotatedAndFlippedPicturesInTheirContentBox) {
    struct Case {
        const char* name;
        bool flipped;
        Vec2 pos[4];  // bottom left, bottom right, top right, top left
        Vec2 uv[4];
    };
    const float W = 256, H = 128;
    // The content box starts at (100 - 25, 100 - 30) = (75, 70); adding (12, 7) gives hero.png's
    // first corner, (87, 77). Flipping negates the x offset, so the left edge becomes 75 + 10 - 2
    // = 83. As the frame is stored turned, mirroring it swaps the v values 20 and 50 and leaves u
    // alone. v grows downwards: plain.png has 8 / 128 at its bottom corners and 0 at its top ones.
    const Case cases[] = {
        // Content 50 × 60 centred on (100, 100); trimmed 30 × 40 at (10 + 2, 10 - 3) inside it.
        {"hero.png",
         false,
         {{87, 77}, {117, 77}, {117, 117}, {87, 117}},
         {{10 / W, 20 / H}, {10 / W, 50 / H}, {50 / W, 50 / H}, {50 / W, 20 / H}}},
        // Mirrored: the trimmed box moves to the other side and the picture turns over.
        {"hero.png",
         true,
         {{83, 77}, {113, 77}, {113, 117}, {83, 117}},
         {{10 / W, 50 / H}, {10 / W, 20 / H}, {50 / W, 20 / H}, {50 / W, 50 / H}}},
        {"plain.png",
         false,
         {{92, 96}, {108, 96}, {108, 104}, {92, 104}},
         {{100 / W, 8 / H}, {116 / W, 8 / H}, {116 / W, 0}, {100 / W, 0}}},
        {"loose.png", false, {{90, 95}, {110, 95}, {110, 105}, {90, 105}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.flipped ? " flipped" : ""));
        // Each case gets a scene of its own, so its one sprite accounts for the one command
        // expected below. The sheet is loaded again after the purge, before the sprite looks for
        // its frame.
        engine::Director::getInstance()->purge();
        loadSheet();
        scene_ = nullptr;
        Sprite* s = Sprite::create(c.name);
        s->setPosition(100, 100);
        s->setFlippedX(c.flipped);
        s->setAdditive(true);
        s->setColor(engine::Color3B{1, 2, 3});
        s->setOpacity(77);
        scene()->addChild(s);
        frame();
        const auto& cmds = engine::Director::getInstance()->getLastCommands();
        // Ends the test on a wrong count, since the loop below reads cmds[0].
        ASSERT_EQ(cmds.size(), 1u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(cmds[0].pos[i].x, c.pos[i].x, 1e-4) << "corner " << i;
            EXPECT_NEAR(cmds[0].pos[i].y, c.pos[i].y, 1e-4) << "corner " << i;
            EXPECT_NEAR(cmds[0].uv[i].x, c.uv[i].x, 1e-6) << "uv " << i;
            EXPECT_NEAR(cmds[0].uv[i].y, c.uv[i].y, 1e-6) << "uv " << i;
        }
        EXPECT_TRUE(cmds[0].additive);
        EXPECT_EQ(cmds[0].color.r, 1);
        EXPECT_EQ(cmds[0].color.b, 3);
        EXPECT_EQ(cmds[0].color.a, 77);
    }
}

TEST_F(SpriteTest, AMissingPictureGivesAnEmptySpriteAndIsReportedOnce) {
    loadSheet();
    std::vector<Sprite*> sprites = {Sprite::create("ghost.png"), Sprite::create("ghost.png"),
                                    Sprite::createWithSpriteFrameName("ghost.png"),
                                    Sprite::create("loose.png")};
    sprites[3]->setTexture("ghost.png");  // a picture that goes missing on change
    for (Sprite* s : sprites) {
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isMissing());
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        EXPECT_EQ(s->getPictureName(), "ghost.png");
        s->setPosition(100, 100);
        scene()->addChild(s);
    }
    Sprite* fine = Sprite::create("plain.png");
    fine->setName("fine");
    scene()->addChild(fine);
    frame();
    ASSERT_EQ(engine::Director::getInstance()->getLastCommands().size(), 1u)
        << "missing pictures draw nothing";
    EXPECT_EQ(engine::Director::getInstance()->getLastCommands()[0].node, fine);
    // Four sprites wanted this name, yet it gives one log line and one entry. The total is checked
    // here because the frame-only lookup below reports a second name.
    EXPECT_EQ(logCount("ghost.png"), 1u);
    EXPECT_EQ(missingCount("ghost.png"), 1u);
    EXPECT_EQ(engine::missingAssets().size(), 1u);

    // A frame name asked for as a frame only never falls back to a file.
    Sprite* frameOnly = Sprite::createWithSpriteFrameName("loose.png");
    EXPECT_TRUE(frameOnly->isMissing());
    EXPECT_EQ(missingCount("loose.png"), 1u);
    // Back to a real picture.
    sprites[3]->setTexture("loose.png");
    EXPECT_FALSE(sprites[3]->isMissing());
    EXPECT_EQ(sprites[3]->getContentSize(), Size(20, 10));
}

TEST_F(SpriteTest, ChangingThePictureReusesTheTextureCacheAndTheRealSizes) {
    Sprite* s = Sprite::create("a.png");
    engine::Texture2D* a = s->getTexture();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(45, 31));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setPosition(100, 100);
    // With the anchor in the centre, the corner is 100 - 45 / 2 = 77.5 and 100 - 31 / 2 = 84.5.
    EXPECT_EQ(s->getBoundingBox(), Rect(77.5f, 84.5f, 45, 31));
    s->setTexture("b.jpg");
    EXPECT_EQ(s->getContentSize(), Size(300, 200));
    EXPECT_NE(s->getTexture(), a);
    s->setTexture("a.png");
    // The cache's reference kept the first texture alive while the sprite showed b.jpg, so the
    // same pointer comes back.
    EXPECT_EQ(s->getTexture(), a);
    EXPECT_EQ(Sprite::create("a.png")->getTexture(), a);
    // The second sprite is the one made on the line above, which is still alive here.
    EXPECT_EQ(a->getReferenceCount(), 3u) << "the cache and two sprites";
}

}  // namespace
}  // namespace asset_test
