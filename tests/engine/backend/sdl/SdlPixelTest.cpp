// Golden pixels on the software renderer: the expected colours are worked out from the scene by
// hand (design origin bottom left, image rows from the top), never copied from a run.
#include <gtest/gtest.h>

#include "SdlPixelScene.h"
#include "SdlTestSupport.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Director.h"

using namespace engine;
using namespace pelko_test;

namespace {

// Each test starts with the scene drawn once on the software renderer, in a window half as high as
// the design area and therefore with bars at the sides.
class SdlPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        useDummyAudio();
        // The order matters: the files must exist before the plist is read, the engine must have
        // its resource root to find them, and the frames must be cached before the scene asks for
        // them by name.
        writeSheet(dir_);
        engine_ =
            std::make_unique<EngineWithBackend>(SdlGraphicsBackend::createOffscreen(640, 568), dir_.path());
        backend_ = engine_->backend();
        ASSERT_NE(backend_, nullptr);
        // The exact colours are worked out for the software renderer, so another one stops the
        // test here.
        ASSERT_TRUE(backend_->isSoftwareRenderer());
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
        Director::getInstance()->runWithScene(buildPixelScene());
        // Draws one frame, which readFrame can then return as the picture without statistics or
        // toast.
        Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    // Declared first and so destroyed last, after the engine that reads from it.
    TempDir dir_;
    std::unique_ptr<EngineWithBackend> engine_;
    SdlGraphicsBackend* backend_ = nullptr;
};

TEST_F(SdlPixelTest, ScreenshotShowsEveryDrawingProperty) {
    ImageData shot;
    ASSERT_TRUE(Director::getInstance()->renderToImage(shot));
    // The screenshot has the design size whatever the window's, so the probes apply at scale 1
    // with no offset.
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 1136);
    saveShot(shot, "pixel_design.png");
    checkProbes(shot, 1.0f, 0.0f, 0.0f);
}

TEST_F(SdlPixelTest, ScaledTexelsKeepHardEdges) {
    ImageData shot;
    ASSERT_TRUE(Director::getInstance()->renderToImage(shot));
    // Across the red | green edge at x 150 (row of y 580) and the red / blue edge at y 550
    // (column of x 120): every pixel is exactly one texel's colour, switching once, at the edge.
    auto checkRun = [&](const char* what, Rgba first, Rgba second, int edge, auto pixel) {
        int switches = 0;
        Rgba prev = pixel(edge - 10);
        EXPECT_EQ(prev, first) << what;
        // Looks at 20 pixels around the edge. The first one is compared with itself, so it adds no
        // switch.
        for (int i = edge - 10; i < edge + 10; ++i) {
            Rgba c = pixel(i);
            EXPECT_TRUE(c == first || c == second) << what << " at " << i << ": " << toString(c);
            if (!(c == prev)) ++switches;
            prev = c;
        }
        EXPECT_EQ(switches, 1) << what;
        // With a single switch, these two checks pin it to within one pixel of the edge: a blended
        // or shifted edge fails.
        EXPECT_EQ(pixel(edge - 2), first) << what;
        EXPECT_EQ(pixel(edge + 1), second) << what;
    };
    checkRun("columns across x 150", kRed, kGreen, 150, [&](int x) { return pixelAt(shot, x, 1136 - 580); });
    // Rows count downwards, so y 550 becomes row 586 and the red upper half comes first.
    checkRun("rows across y 550", kRed, kBlue, 1136 - 550, [&](int row) { return pixelAt(shot, 120, row); });
}

TEST_F(SdlPixelTest, TrimmedRotatedFrameLandsWhereItsSourcePictureWould) {
    ImageData shot;
    ASSERT_TRUE(Director::getInstance()->renderToImage(shot));
    EXPECT_EQ(trimmedFrameDifferences(shot), 0)
        << "pixels where the sheet frame and its source picture differ";
}

// The window shows the design area show-all: scaled to fit, centred, black bars elsewhere.
TEST_F(SdlPixelTest, WindowIsLetterboxedAtEverySize) {
    struct WindowCase {
        int w, h;
        float scale, originX, originY;
        std::vector<std::pair<int, int>> barPixels;
    };
    // The scale is the smaller of w / 640 and h / 1136. For 400 × 1000 that is 0.625, making the
    // picture 710 high and leaving (1000 - 710) / 2 = 145 above it. Rows 144 and 856 therefore
    // test the bars close to the picture's edges.
    const std::vector<WindowCase> cases = {
        {640, 568, 0.5f, 160, 0, {{10, 10}, {159, 300}, {481, 300}, {630, 560}}},
        {400, 1000, 0.625f, 0, 145, {{10, 10}, {200, 144}, {200, 856}, {390, 990}}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        backend_->setWindowSize(c.w, c.h);
        const GLView* view = Director::getInstance()->getOpenGLView();
        // The view must know the new size at once, before a frame is drawn.
        EXPECT_EQ(view->getFrameSize(), Size(c.w, c.h));
        // Draws again, so that the frame read below has the new size.
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        ImageData frame;
        ASSERT_TRUE(backend_->readFrame(frame));
        ASSERT_EQ(frame.width, c.w);
        ASSERT_EQ(frame.height, c.h);
        saveShot(frame, "pixel_window_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
        for (auto [x, y] : c.barPixels) EXPECT_EQ(pixelAt(frame, x, y), kBlack) << "bar at " << x << "," << y;
        checkProbes(frame, c.scale, c.originX, c.originY);
    }
}

TEST_F(SdlPixelTest, StatisticsShowInTheWindowOnly) {
    // The baseline is the frame drawn in SetUp. The scene has no motion, so a later difference
    // comes from the statistics.
    ImageData plainShot, plainFrame;
    ASSERT_TRUE(Director::getInstance()->renderToImage(plainShot));
    ASSERT_TRUE(backend_->readFrame(plainFrame));

    // Stays on to the end of the test; the EngineWithBackend destructor switches it off in the
    // shared director.
    Director::getInstance()->setDisplayStats(true);
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    ImageData statsShot, statsFrame;
    ASSERT_TRUE(Director::getInstance()->renderToImage(statsShot));
    ASSERT_TRUE(backend_->readFrame(statsFrame));
    saveShot(statsFrame, "pixel_stats.png");

    EXPECT_EQ(statsShot.rgba, plainShot.rgba) << "statistics leaked into the screenshot";
    ASSERT_EQ(statsFrame.width, plainFrame.width);
    // The 640 x 568 window shows the picture at half size from x 160: the statistics sit in the
    // picture's bottom-left corner, never in the bars.
    int changedInCorner = 0, changedElsewhere = 0;
    for (int y = 0; y < statsFrame.height; ++y)
        for (int x = 0; x < statsFrame.width; ++x) {
            // 120 × 60 window pixels at the picture's bottom left, which is 240 × 120 in design
            // units at half size.
            bool corner = x >= 160 && x < 280 && y >= statsFrame.height - 60;
            if (!(pixelAt(statsFrame, x, y) == pixelAt(plainFrame, x, y)))
                ++(corner ? changedInCorner : changedElsewhere);
        }
    EXPECT_GT(changedInCorner, 50) << "no statistics drawn in the picture's bottom-left corner";
    EXPECT_EQ(changedElsewhere, 0);
}

}  // namespace

namespace {

// readFrame gives the window with the toast and readViewFrame the picture without it, so both are
// taken before and after.
TEST_F(SdlPixelTest, ToastShowsInThePictureButNotInCaptures) {
    ImageData plainFrame, plainView;
    ASSERT_TRUE(backend_->readFrame(plainFrame));
    ASSERT_TRUE(backend_->readViewFrame(plainView));
    backend_->setToast("progress could not be saved: disk full (/tmp/x_y/settings.sqlite)");
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    ImageData toastFrame, toastView;
    ASSERT_TRUE(backend_->readFrame(toastFrame));
    ASSERT_TRUE(backend_->readViewFrame(toastView));
    saveShot(toastFrame, "pixel_toast.png");
    EXPECT_EQ(toastView.rgba, plainView.rgba) << "the toast leaked into a capture";
    // The picture spans x 160 … 480 of the 640 x 568 window; the bars stay black.
    int inPicture = 0, inBars = 0;
    for (int y = 0; y < toastFrame.height; ++y)
        for (int x = 0; x < toastFrame.width; ++x)
            if (!(pixelAt(toastFrame, x, y) == pixelAt(plainFrame, x, y)))
                ++(x >= 160 && x < 480 ? inPicture : inBars);
    // Asks for a good number of changed pixels, so that a stray few do not pass for readable text.
    EXPECT_GT(inPicture, 500);
    EXPECT_EQ(inBars, 0);
    backend_->setToast("");
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    ImageData after;
    ASSERT_TRUE(backend_->readFrame(after));
    // After the second setToast and another frame the window must equal the first one byte for
    // byte, with no trace of the toast left.
    EXPECT_EQ(after.rgba, plainFrame.rgba);
}

}  // namespace
