// Show-all as on a phone: whatever the scene puts beyond the design area (a NEET half out of the
// field, confetti above the top), the window's bars stay black, and the statistics sit in the
// picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SdlPixelScene.h"
#include "SdlTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

using namespace engine;
using namespace pelko_test;

namespace {

// White 40 × 40 squares centred on the design edges and corners, and turned, additive ones
// further out, over a dark blue field.
Scene* edgeScene(const TempDir& dir) {
    // Big enough that a clipped square keeps whole texels (the software renderer's scaled copy
    // drops a sliver thinner than one).
    writePng(dir.file("white.png"), 40, 40, [](int, int) { return kWhite; });
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 64, 255}));
    const Vec2 standing[] = {{0, 568}, {640, 568}, {320, 0}, {320, 1136}, {0, 0}, {640, 1136}};
    for (Vec2 p : standing) {
        Sprite* s = Sprite::create("white.png");
        s->setPosition(p.x, p.y);
        scene->addChild(s);
    }
    const Vec2 flying[] = {{-30, 900}, {680, 300}, {100, 1170}, {500, -40}};
    for (Vec2 p : flying) {
        Sprite* s = Sprite::create("white.png");
        s->setPosition(p.x, p.y);
        s->setScale(1.5f);
        s->setRotation(30);
        s->setAdditive(true);
        scene->addChild(s);
    }
    return scene;
}

TEST(SdlLetterbox, BarsStayBlackInWideAndTallWindows) {
    useDummyAudio();
    TempDir dir;
    struct Case {
        int w, h;
    } cases[] = {{1000, 500}, {400, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EngineWithBackend engine(SdlGraphicsBackend::createOffscreen(c.w, c.h), dir.path());
        SdlGraphicsBackend* backend = engine.backend();
        ASSERT_NE(backend, nullptr);
        Director* director = Director::getInstance();
        director->setDisplayStats(true);
        director->runWithScene(edgeScene(dir));
        director->mainLoop(1.0f / 60.0f);
        ImageData frame;
        ASSERT_TRUE(backend->readFrame(frame));
        saveShot(frame, "letterbox_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");

        float s = std::min(c.w / 640.0f, c.h / 1136.0f);
        float left = (c.w - 640 * s) / 2, top = (c.h - 1136 * s) / 2;
        float right = left + 640 * s, bottom = top + 1136 * s;
        int inBars = 0, whiteInPicture = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Pixel centres; the one column or row the edge cuts may go either way.
                float px = x + 0.5f, py = y + 0.5f;
                bool outside = px < left - 1 || px > right + 1 || py < top - 1 || py > bottom + 1;
                bool inside = px > left + 1 && px < right - 1 && py > top + 1 && py < bottom - 1;
                Rgba p = pixelAt(frame, x, y);
                if (outside && !(p == kBlack)) ++inBars;
                if (inside && p == kWhite) ++whiteInPicture;
            }
        EXPECT_EQ(inBars, 0) << "pixels drawn in the bars";
        // The squares' inner halves are drawn: clipping cut them, it did not drop them.
        float half = 20 * s;
        EXPECT_EQ(pixelAt(frame, static_cast<int>(left + half / 2), static_cast<int>(top + 568 * s)), kWhite);
        EXPECT_EQ(pixelAt(frame, static_cast<int>(right - half / 2), static_cast<int>(top + 568 * s)),
                  kWhite);
        EXPECT_EQ(pixelAt(frame, static_cast<int>(left + 320 * s), static_cast<int>(top + half / 2)), kWhite);
        EXPECT_GT(whiteInPicture, 0);
        // The statistics panel darkens the picture's bottom-left corner, not the bar beside it.
        Rgba corner = pixelAt(frame, static_cast<int>(left + 2), static_cast<int>(bottom - 2));
        EXPECT_FALSE(corner == kBackground) << toString(corner);
        director->setDisplayStats(false);
    }
}

}  // namespace
