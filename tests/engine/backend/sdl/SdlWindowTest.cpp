/*
 * Draws one small scene in an SDL window and checks it by colour at chosen points, first under an
 * X server, then on SDL's offscreen driver. Both tests start the scene, run one frame and look at
 * two outputs: renderToImage gives the scene at its design size of 640 × 1136, while readFrame
 * gives the window's own pixels, scaled and with bars. Each then resizes the window and polls
 * events before it looks at the view again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SdlPixelScene.h"
#include "SdlTestSupport.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/Xvfb.h"

using namespace engine;
using namespace pelko_test;

namespace {

using pelko_test::ScopedEnv;

// The picture is written before Sprite::create asks for it by name, so `dir` has to be the folder
// the running engine loads from.
Scene* windowScene(const TempDir& dir) {
    // 2 × 2 texels: red | green over blue | white.
    writePng(dir.file("quad.png"), 2, 2, [](int x, int y) -> Rgba {
        if (y == 0) return x == 0 ? Rgba{255, 0, 0} : Rgba{0, 255, 0};
        return x == 0 ? Rgba{0, 0, 255} : Rgba{255, 255, 255};
    });
    // Children go in from back to front: the probes expect the additive glow to add to the blue 64
    // of the layer put in first.
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 64, 255}));
    Sprite* quad = Sprite::create("quad.png");
    quad->setPosition(320, 568);
    quad->setScale(200);  // 400 × 400: texel edges at x 320 and y 568
    scene->addChild(quad);
    Sprite* glow = Sprite::create("quad.png");
    glow->setPosition(320, 200);
    glow->setScale(100);
    // The tint multiplies each texel: red and white become (255, 0, 0), green and blue become
    // black. Added to the background, the glow's top left and bottom right quarters show (255, 0,
    // 64) and the other two stay (0, 0, 64).
    glow->setColor({255, 0, 0});
    glow->setAdditive(true);
    scene->addChild(glow);
    return scene;
}

// The design area of the window scene as the screenshot must show it.
void checkDesignShot(const ImageData& shot) {
    // A failed ASSERT leaves only this function; the calling test goes on with its next statement.
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 1136);
    // Points are in design coordinates, y upwards. The pair at x 319 and 320 straddles the quad's
    // texel edge, so a shift of a single pixel to either side fails one of them.
    struct Probe {
        int x, y;
        Rgba expected;
    } probes[] = {
        {20, 1100, {0, 0, 64}},   {220, 668, {255, 0, 0}},     {420, 668, {0, 255, 0}},
        {220, 468, {0, 0, 255}},  {420, 468, {255, 255, 255}}, {319, 700, {255, 0, 0}},
        {320, 700, {0, 255, 0}},  {250, 250, {255, 0, 64}},    {250, 150, {0, 0, 64}},
        {390, 150, {255, 0, 64}},
    };
    for (const Probe& p : probes) {
        // Image rows count from the top: design y 668 is row 467, and y 0 would be the last row,
        // 1135.
        Rgba got = pixelAt(shot, p.x, 1136 - p.y - 1);
        EXPECT_TRUE(near(got, p.expected, 1)) << "design (" << p.x << "," << p.y << "): " << toString(got)
                                              << ", expected " << toString(p.expected);
    }
}

TEST(SdlWindowTest, RealWindowUnderXvfbDrawsAndTakesAScreenshot) {
    useDummyAudio();
    // Declared before the engine so that it is destroyed after it: the window closes while its X
    // server still runs.
    std::unique_ptr<pelko_test::Xvfb> server;
    const std::string display = pelko_test::Xvfb::displayOrStart(server);
    ASSERT_FALSE(display.empty()) << "could not start Xvfb (is the xvfb package installed?)";
    // Both variables must be set before the backend is created, because SDL reads them when it
    // starts its video driver.
    ScopedEnv displayEnv("DISPLAY", display.c_str());
    ScopedEnv driverEnv("SDL_VIDEODRIVER", "x11");

    TempDir dir;
    EngineWithBackend engine(SdlGraphicsBackend::createWindowed(), dir.path());
    SdlGraphicsBackend* backend = engine.backend();
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    EXPECT_FALSE(backend->isSoftwareRenderer())
        << "the default renderer fell back to " << backend->rendererName()
        << ": is Mesa's libgl1-mesa-dri installed?";
    EXPECT_EQ(backend->windowWidth(), 405);
    EXPECT_EQ(backend->windowHeight(), 720);

    Director* director = Director::getInstance();
    director->runWithScene(windowScene(dir));
    director->mainLoop(1.0f / 60.0f);
    backend->pollEvents();

    ImageData shot;
    ASSERT_TRUE(director->renderToImage(shot));
    saveShot(shot, "window_design.png");
    checkDesignShot(shot);

    // A square window: scale 600 / 1136, the design area centred with bars left and right.
    backend->setWindowSize(600, 600);
    backend->pollEvents();
    ASSERT_EQ(backend->windowWidth(), 600);
    EXPECT_EQ(director->getOpenGLView()->getFrameSize(), Size(600, 600));
    director->mainLoop(1.0f / 60.0f);
    ImageData frame;
    ASSERT_TRUE(backend->readFrame(frame));
    saveShot(frame, "window_frame.png");
    ASSERT_EQ(frame.width, 600);
    ASSERT_EQ(frame.height, 600);
    // s is about 0.528, so the design area is 338 pixels wide and starts at ox, about 131. Columns
    // 5 and 594 therefore lie well inside the bars.
    float s = 600.0f / 1136.0f, ox = (600 - 640 * s) / 2;
    // Design point to window pixel: (220, 668) lands on column 247, row 247. Keep y above 0, since
    // y 0 would give row 600, one past the last.
    auto at = [&](float x, float y) {
        return pixelAt(frame, static_cast<int>(ox + x * s), static_cast<int>((1136 - y) * s));
    };
    EXPECT_EQ(pixelAt(frame, 5, 300), (Rgba{0, 0, 0})) << "left bar";
    EXPECT_EQ(pixelAt(frame, 594, 300), (Rgba{0, 0, 0})) << "right bar";
    EXPECT_TRUE(near(at(20, 1100), {0, 0, 64}, 1)) << toString(at(20, 1100));
    EXPECT_TRUE(near(at(220, 668), {255, 0, 0}, 1)) << toString(at(220, 668));
    EXPECT_TRUE(near(at(420, 468), {255, 255, 255}, 1)) << toString(at(420, 468));

    // The screenshot does not depend on the window's size.
    ImageData again;
    ASSERT_TRUE(director->renderToImage(again));
    EXPECT_EQ(again.rgba, shot.rgba);

    // Every drawing property of the software renderer's golden scene, on this renderer.
    writeSheet(dir);
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    director->replaceScene(buildPixelScene());
    director->mainLoop(1.0f / 60.0f);
    ImageData pixelShot;
    ASSERT_TRUE(director->renderToImage(pixelShot));
    saveShot(pixelShot, "window_pixel_scene.png");
    checkProbes(pixelShot, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(trimmedFrameDifferences(pixelShot), 0);
}

// Without a display SDL falls back to its offscreen video driver: the window draws, and a resize
// made by the window system reaches the view through SDL's resize event. (That driver's GL
// surface keeps the size it was made with, so only the view is checked after the resize.)
TEST(SdlWindowTest, OffscreenDriverWindowDrawsAndFollowsResizes) {
    useDummyAudio();
    ScopedEnv driverEnv("SDL_VIDEODRIVER", "offscreen");
    TempDir dir;
    EngineWithBackend engine(SdlGraphicsBackend::createWindowed({300, 500, "", false}), dir.path());
    SdlGraphicsBackend* backend = engine.backend();
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    // The pointer is fetched once and used again after the resize, so the same view object has to
    // take the new size.
    const GLView* view = Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view->getFrameSize(), Size(300, 500));

    Director::getInstance()->runWithScene(windowScene(dir));
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    ImageData shot;
    ASSERT_TRUE(Director::getInstance()->renderToImage(shot));
    checkDesignShot(shot);
    ImageData frame;
    ASSERT_TRUE(backend->readFrame(frame));
    saveShot(frame, "offscreen_driver_frame.png");
    ASSERT_EQ(frame.width, 300);
    ASSERT_EQ(frame.height, 500);
    // Scale 500 / 1136: the design area is 281.7 pixels wide from x 9.2.
    EXPECT_EQ(pixelAt(frame, 4, 250), (Rgba{0, 0, 0}));
    EXPECT_EQ(pixelAt(frame, 295, 250), (Rgba{0, 0, 0}));
    EXPECT_EQ(pixelAt(frame, 20, 20), (Rgba{0, 0, 64}));
    // Pixel (100, 200) is about design point (207, 681), inside the quad's red texel.
    EXPECT_EQ(pixelAt(frame, 100, 200), (Rgba{255, 0, 0}));

    // Calls SDL directly instead of the backend's setWindowSize, so the backend can learn the new
    // size only from the events polled next.
    SDL_SetWindowSize(static_cast<SDL_Window*>(backend->sdlWindow()), 568, 568);
    backend->pollEvents();
    EXPECT_EQ(backend->windowWidth(), 568);
    EXPECT_EQ(view->getFrameSize(), Size(568, 568));
    // SHOW_ALL takes the smaller ratio: 568 / 640 is 0.8875 and 568 / 1136 is 0.5.
    EXPECT_FLOAT_EQ(view->getScale(), 0.5f);
}

}  // namespace
