/*
 * Checks that a requested capture is taken from the next frame, saved as a PNG and reported
 * through a callback. The tests set up an engine with an offscreen, null or windowed backend, run
 * a scene of two colours, ask for a capture and then drive the main loop by hand. Saved pictures
 * are decoded again and compared at chosen pixels, which shows orientation, bands and content. The
 * object that receives the callback must stay alive until that frame has run.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "../../support/Xvfb.h"
#include "../FrameworkTestSupport.h"
#include "../LumoEngine.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/backend/sdl/SdlGraphicsBackend.h"
#include "engine/core/Scene.h"
#include "engine/ui/ControlButton.h"
#include "lumo/util/Util.h"
#include "tests/support/ScopedEnv.h"

namespace {

using pelko_test::ScopedEnv;

using engine::Color4B;
using pelko_test::LumoEngine;

// Alpha is left out, so comparisons look at colour alone.
struct Px {
    int r, g, b;
    bool operator==(const Px&) const = default;
};
// Lets a failed comparison print the colours instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << ")";
}

// Rows count from the top, four bytes to a pixel. There is no range check, so a test must make
// sure of the picture's size before it reads from it.
Px at(const engine::ImageData& img, int x, int y) {
    const uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * img.width + x) * 4;
    return {p[0], p[1], p[2]};
}

// Blue below the design centre, `top` above it.
engine::LayerColor* runTwoColourScene(const Color4B& top) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(Color4B{0, 0, 255, 255}, 640, 1136));
    // Half the design's height, added after the blue layer and so drawn over its upper half.
    engine::LayerColor* upper = engine::LayerColor::create(top, 640, 568);
    upper->setPosition(0, 568);
    scene->addChild(upper);
    engine::Director::getInstance()->runWithScene(scene);
    // Handed back so that a test can change its colour between two frames.
    return upper;
}

struct Captured {
    // Counting, rather than setting a flag, tells a callback that never came from one that came
    // twice.
    int calls = 0;
    bool ok = false;
    std::string path;
    std::function<void(bool, const std::string&)> callback() {
        // Holds a pointer to this object, so the object must not be moved or destroyed before the
        // capture has run.
        return [this](bool s, const std::string& p) {
            ++calls;
            ok = s;
            path = p;
        };
    }
};

// The PNG's colour type: 2 is RGB, 6 RGBA.
int pngColourType(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[26] = {};
    // Byte 25 follows the 8-byte signature, the chunk's length and type (8), width and height (8)
    // and the bit depth (1). A file too short to fill the buffer fails the read and gives -1.
    in.read(head, sizeof head);
    return in ? static_cast<unsigned char>(head[25]) : -1;
}

TEST(CaptureScreenTest, TheNextFrameIsSavedUprightWithItsLetterboxBands) {
    // 100 pixels taller than the design: 50-pixel bands above and below it.
    LumoEngine engine(engine::SdlGraphicsBackend::createOffscreen(640, 1236));
    ASSERT_NE(engine.backend(), nullptr);
    engine::Director* director = engine::Director::getInstance();
    engine::LayerColor* upper = runTwoColourScene(Color4B{255, 0, 0, 255});
    // This frame shows red on top. If the capture used it instead of the next one, the green
    // checks below would fail.
    director->mainLoop(1.0f / 60);

    Captured captured;
    lumo::Util::captureScreen(captured.callback(), "shot.png");
    EXPECT_EQ(captured.calls, 0) << "between frames nothing is captured yet";
    // What the next frame draws is what is saved.
    upper->setColor({0, 255, 0});
    director->mainLoop(1.0f / 60);
    ASSERT_EQ(captured.calls, 1);
    EXPECT_TRUE(captured.ok);
    // A bare file name is resolved against the writable folder, and the callback gets the full
    // path.
    EXPECT_EQ(captured.path, engine.writable() + "shot.png");

    engine::ImageData png;
    ASSERT_TRUE(engine.backend()->decodeImage(captured.path, png));
    // The sizes are asserted, not merely expected, because the pixel reads below depend on them.
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 1236);
    EXPECT_EQ(pngColourType(captured.path), 2) << "saved without its alpha channel";
    EXPECT_EQ(at(png, 320, 0), (Px{0, 0, 0})) << "first row: the band at the top of the screen";
    EXPECT_EQ(at(png, 320, 49), (Px{0, 0, 0}));
    EXPECT_EQ(at(png, 320, 50), (Px{0, 255, 0})) << "then the top of the design area";
    // The design starts at row 50 and its colours meet at 50 + 568 = 618, so rows 617 and 619 lie
    // on either side of the seam.
    EXPECT_EQ(at(png, 5, 617), (Px{0, 255, 0}));
    EXPECT_EQ(at(png, 5, 619), (Px{0, 0, 255}));
    EXPECT_EQ(at(png, 320, 1185), (Px{0, 0, 255}));
    // The design ends with row 50 + 1136 - 1 = 1185, which makes 1186 the first row of the lower
    // band.
    EXPECT_EQ(at(png, 320, 1186), (Px{0, 0, 0})) << "last rows: the band at the bottom";

    director->mainLoop(1.0f / 60);
    EXPECT_EQ(captured.calls, 1) << "a capture runs once";
}

TEST(CaptureScreenTest, ALaterRequestBeforeTheFrameReplacesTheEarlierOne) {
    LumoEngine engine(engine::SdlGraphicsBackend::createOffscreen(640, 1136));
    ASSERT_NE(engine.backend(), nullptr);
    runTwoColourScene(Color4B{255, 0, 0, 255});
    Captured first, second;
    lumo::Util::captureScreen(first.callback(), "first.png");
    // Only one request can wait at a time: the first is dropped without a callback and without a
    // file.
    lumo::Util::captureScreen(second.callback(), "second.png");
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.ok);
    EXPECT_FALSE(std::filesystem::exists(engine.writable() + "first.png"));
}

TEST(CaptureScreenTest, AFailedSaveStillCallsBackWithFalse) {
    LumoEngine engine(engine::SdlGraphicsBackend::createOffscreen(640, 1136));
    ASSERT_NE(engine.backend(), nullptr);
    runTwoColourScene(Color4B{255, 0, 0, 255});
    // A save fails in three ways here: a missing folder below the writable one, a missing absolute
    // folder, and the name ending in .bmp. In all three the callback still learns the full path
    // that was tried.
    struct Case {
        std::string name;
        std::string path;  // what the callback is told
        bool assertLogged;
    } cases[] = {
        // A folder part in a relative name is not created: logged, then the save fails.
        {"no-such-folder/shot.png", engine.writable() + "no-such-folder/shot.png", true},
        {"/nonexistent-pelko-folder/shot.png", "/nonexistent-pelko-folder/shot.png", false},
        {"shot.bmp", engine.writable() + "shot.bmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that a line logged by the first can't satisfy or spoil
        // the next.
        pelko_test::LogCapture log;
        Captured captured;
        lumo::Util::captureScreen(captured.callback(), c.name);
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        EXPECT_EQ(captured.calls, 1);
        EXPECT_FALSE(captured.ok);
        EXPECT_EQ(captured.path, c.path);
        // Compared with the expected flag, so the line must also be absent in the cases that do
        // not call for it.
        EXPECT_EQ(log.hasLine("Assert failed: The existence of a relative path is not guaranteed!"),
                  c.assertLogged)
            << log.all();
    }
}

TEST(CaptureScreenTest, WithoutAFrameToReadTheCallbackGetsFalseAndNoPath) {
    LumoEngine engine(std::make_unique<engine::NullGraphicsBackend>());
    runTwoColourScene(Color4B{255, 0, 0, 255});
    Captured captured;
    lumo::Util::captureScreen(captured.callback(), "shot.png");
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(captured.calls, 1);
    EXPECT_FALSE(captured.ok);
    // An empty path sets this apart from a failed save, where the path is filled in.
    EXPECT_EQ(captured.path, "");
    EXPECT_FALSE(std::filesystem::exists(engine.writable() + "shot.png"));
}

TEST(CaptureScreenTest, AWindowIsCapturedWholeWithItsSideBands) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared ahead of the engine so that the display server outlasts the window that uses it.
    std::unique_ptr<pelko_test::Xvfb> server;
    const std::string display = pelko_test::Xvfb::displayOrStart(server);
    ASSERT_FALSE(display.empty()) << "could not start Xvfb (is the xvfb package installed?)";
    // Both variables must be in place before the window is created, because SDL picks its video
    // driver and display when it starts up.
    ScopedEnv displayEnv("DISPLAY", display.c_str());
    ScopedEnv driverEnv("SDL_VIDEODRIVER", "x11");
    engine::SdlGraphicsBackend::WindowOptions options;
    // Wider in proportion than the design, so the bands fall at the sides rather than above and
    // below.
    options.width = 500;
    options.height = 720;
    auto backend = engine::SdlGraphicsBackend::createWindowed(options);
    ASSERT_NE(backend, nullptr);
    // The backend moves into the engine here; from now on it is reached through engine.backend().
    LumoEngine engine(std::move(backend));
    // The statistics display is drawn in the window but is no part of a capture.
    engine::Director::getInstance()->setDisplayStats(true);
    runTwoColourScene(Color4B{255, 0, 0, 255});
    // A text button low on the screen: its label must show in the window too.
    ASSERT_TRUE(engine.packLoaded());
    engine::ControlButton* button = lumo::Util::createButtonWithString("MWMW", 64, 400, 160);
    // The button is centred on its position: 320 ± 200 across and 300 ± 80 up give the rectangle
    // searched below.
    button->setPosition(320, 300);
    engine::Director::getInstance()->getRunningScene()->addChild(button);
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    Captured captured;
    lumo::Util::captureScreen(captured.callback(), "window.png");
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    // Switched off before the asserts, since a failing one would leave the test with the setting
    // still on in the shared director.
    engine::Director::getInstance()->setDisplayStats(false);
    ASSERT_EQ(captured.calls, 1);
    ASSERT_TRUE(captured.ok);
    engine::ImageData png;
    ASSERT_TRUE(engine.backend()->decodeImage(captured.path, png));
    // For a person to look at.
    std::filesystem::create_directories(std::string(PELKO_BINARY_DIR) + "/lumo-shots");
    // Copied ahead of the pixel checks, so the picture is there even when they fail; overwriting
    // lets the test run again.
    std::filesystem::copy_file(captured.path,
                               std::string(PELKO_BINARY_DIR) + "/lumo-shots/window-capture.png",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(png.width, 500);
    ASSERT_EQ(png.height, 720);
    // 720 / 1136 scale: the design is 405.6 pixels wide, centred; bands of 47 on each side.
    EXPECT_EQ(at(png, 20, 100), (Px{0, 0, 0}));
    EXPECT_EQ(at(png, 480, 700), (Px{0, 0, 0}));
    EXPECT_EQ(at(png, 250, 100), (Px{255, 0, 0})) << "upright: the top half is at the top";
    EXPECT_EQ(at(png, 250, 650), (Px{0, 0, 255}));
    // The label's grey glyphs over the button's colour, where the button lands in the window:
    // design (120 … 520, 220 … 380) at 720 / 1136 scale, centred.
    float scale = 720.0f / 1136, left = (500 - 640 * scale) / 2;
    int glyph = 0, face = 0;
    // Design heights count upwards and picture rows downwards, so the button's top at 380 is row
    // 720 - 380 * 0.634 = 479. Moving in by 2 pixels on every side keeps blended edges out, which
    // leaves rows 481 to 578 and columns 125 to 374.
    for (int y = static_cast<int>(720 - 380 * scale) + 2; y < 720 - 220 * scale - 2; ++y) {
        for (int x = static_cast<int>(left + 120 * scale) + 2; x < left + 520 * scale - 2; ++x) {
            Px p = at(png, x, y);
            // The glyph colour may be off by 3 per channel, while the face must match exactly;
            // each comparison adds 0 or 1.
            glyph += std::abs(p.r - 100) <= 3 && std::abs(p.g - 100) <= 3 && std::abs(p.b - 100) <= 3;
            face += p == Px{0xd7, 0xcc, 0xc8};
        }
    }
    EXPECT_GT(glyph, 200) << "the label is drawn in the window";
    EXPECT_GT(face, 2000);
    // The statistics' text would be white in the band at the bottom left.
    int lit = 0;
    // These 40 columns lie inside the 47-pixel band, where the scene itself draws nothing.
    for (int y = 680; y < 720; ++y)
        for (int x = 0; x < 40; ++x) lit += at(png, x, y) == Px{0, 0, 0} ? 0 : 1;
    EXPECT_EQ(lit, 0) << "no statistics in a capture";

    // F12, the desktop's screenshot key, arrives as its own key; other keys stay unnamed.
    std::vector<engine::KeyCode> released;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::KeyCode k, engine::Event*) { released.push_back(k); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    for (SDL_Keycode sym : {SDLK_F12, SDLK_F11}) {
        // Zeroed first, then given just a type and a key symbol. SDL_PushEvent returns 1 when the
        // event was queued, 0 when it was filtered out and a negative number on error.
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Drains SDL's queue into the listener without running a frame. Both keys were released, but
    // F12 alone may reach the list.
    engine::Director::getInstance()->getBackend()->pollEvents();
    EXPECT_EQ(released, std::vector<engine::KeyCode>{engine::KeyCode::KEY_F12});
}

}  // namespace
