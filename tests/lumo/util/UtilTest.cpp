/*
 * Tests the helpers that derive sizes, resource folders and ad heights from the screen, and those
 * that keep the high score. The fixture gives the shared Director a view with a 640 × 1136 design
 * and puts a recording host in scope. The helpers read that view, so a test calls frame() first,
 * and registers host answers before asking for a height. The Director, FileUtils, LumoCore and the
 * settings store are shared by the whole process, so what a test changes in them can reach the
 * next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../LumoTestSupport.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/store/SettingsStore.h"
#include "lumo/LumoCore.h"
#include "lumo/util/Util.h"
#include "lumo/util/UtilImpl.h"

namespace {

using lumotest::LogCapture;

constexpr const char* kUtil = "jp/co/vandu/pelko/UtilImpl";

class UtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        director_->setOpenGLView(engine::GLView::create("test"));
        view()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    }
    void TearDown() override { director_->setOpenGLView(nullptr); }
    engine::GLView* view() { return director_->getOpenGLView(); }
    void frame(float w, float h) { view()->setFrameSize(w, h); }

    engine::Director* director_ = engine::Director::getInstance();
    LogCapture log_;
    lumotest::RecordingHost host_;
    // Declared after host_, whose address it takes, so it is also destroyed before it.
    lumotest::HostScope scope_{&host_};
};

TEST_F(UtilTest, ResolutionClassByFrameSize) {
    // Class 0 takes both a width of 540 and a height of 960. The second and third cases each miss
    // one of them by a single pixel and fall to class 1, however large the other side is.
    struct Case {
        float w, h;
        int cls;
        const char* line;
    } cases[] = {
        {540, 960, 0, "Screen resolution is hdpi / Android"},
        {539, 960, 1, "Screen resolution is sdpi / Android"},
        {1080, 959, 1, "Screen resolution is sdpi / Android"},
        {1080, 1920, 0, "Screen resolution is hdpi / Android"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        frame(c.w, c.h);
        EXPECT_EQ(lumo::Util::getCurrentResolution(), c.cls) << c.w << " x " << c.h;
        char size[96];
        // %f prints six decimals, so the first case expects "w=540.000000 h=960.000000".
        std::snprintf(size, sizeof size, "Original visible size w=%f h=%f", c.w, c.h);
        EXPECT_EQ(log.lines(), (std::vector<std::string>{size, c.line}));
    }
}

TEST_F(UtilTest, DesignSizeAndResourceFoldersFollowTheClass) {
    auto* files = engine::FileUtils::getInstance();
    // Kept to be put back at the end, because setResourcePaths replaces the list for the whole
    // process.
    const auto savedPaths = files->getSearchPaths();

    // Class 0: the design becomes 640 × 960, which is not the frame's own size.
    frame(540, 960);
    lumo::Util::setDesignResolutionSize();
    EXPECT_EQ(view()->getDesignResolutionSize(), engine::Size(640, 960));
    lumo::Util::setResourcePaths();
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{"drawable/", "custom-fonts/", "sound/", "txt/"}));
    EXPECT_EQ(files->getSearchResolutionsOrder(), std::vector<std::string>{"hdpi/"});

    // Class 1: both the design size and the resolution folder must change from the values just
    // set, so neither may stick from the first call.
    frame(320, 480);
    lumo::Util::setDesignResolutionSize();
    EXPECT_EQ(view()->getDesignResolutionSize(), engine::Size(320, 480));
    lumo::Util::setResourcePaths();
    EXPECT_EQ(files->getSearchResolutionsOrder(), std::vector<std::string>{"sdpi/"});

    files->setSearchPaths(savedPaths);
    files->setSearchResolutionsOrder({});
}

// Design 640 × 1136 throughout.
TEST_F(UtilTest, LetterboxBand) {
    // The band is one side's share of the leftover, in frame pixels. For 1280 × 2472 the scale is
    // the smaller of 1280/640 = 2 and 2472/1136 ≈ 2.18; the design then covers 2272 pixels of
    // height, and half of the remaining 200 is 100.
    struct Case {
        float w, h, bandW, bandH;
    } cases[] = {
        {640, 1136, 0, 0},   // the design's own ratio
        {1280, 2272, 0, 0},  // the same ratio, scaled
        {640, 1236, 0, 50},  // taller: bands above and below
        {740, 1136, 50, 0},  // wider: bands left and right
        {1280, 2472, 0, 100},
    };
    for (const Case& c : cases) {
        LogCapture log;
        frame(c.w, c.h);
        engine::Size band = lumo::Util::getBlankSize();
        EXPECT_EQ(band, engine::Size(c.bandW, c.bandH)) << c.w << " x " << c.h;
        char line[96];
        std::snprintf(line, sizeof line, "Util::getBlankSize w=%f h=%f", c.bandW, c.bandH);
        EXPECT_EQ(log.lines(), std::vector<std::string>{line});
    }
}

TEST_F(UtilTest, SizeRatesAreTheVisibleSizeOverTheBase) {
    // The visible size equals the design here: 640 / 320 = 2 and, below, 1136 / 284 = 4.
    EXPECT_FLOAT_EQ(lumo::Util::getSizeRateWidth(320), 2.0f);
    EXPECT_FLOAT_EQ(lumo::Util::getSizeRateHeight(284), 4.0f);
    EXPECT_TRUE(log_.has("getSizeRateWidth ret=2.000000 base=320.000000"));
    EXPECT_TRUE(log_.has("getSizeRateHeight ret=4.000000 base=284.000000"));
}

// A 1280 × 2472 frame: scale 0.5, band height 100 pixels.
TEST_F(UtilTest, BannerHeightLosesTheBandAndIsNeverNegative) {
    frame(1280, 2472);
    // The height is (host pixels - band) × scale, raised to 0 if negative: (300 - 100) × 0.5 =
    // 100, and (40 - 100) × 0.5 = -30, which returns 0. The log line shows the value before it is
    // raised, hence -30 in the last case.
    struct Case {
        int hostPixels;
        float height;
        const char* line;
    } cases[] = {
        {300, 100.0f, "Util::getAdBannerHeight=100.000000"},
        {100, 0.0f, "Util::getAdBannerHeight=0.000000"},
        {40, 0.0f, "Util::getAdBannerHeight=-30.000000"},  // below the band
    };
    for (const Case& c : cases) {
        lumotest::RecordingHost host;
        host.answer(kUtil, "getAdBannerHeight", "()I", c.hostPixels);
        // Each of these hosts dies with its round, so every round sets its own before calling, and
        // host_ is set again after the loop.
        engine::HostBridge::set(&host);
        LogCapture log;
        EXPECT_EQ(lumo::Util::getAdBannerHeight(), c.height) << c.hostPixels;
        EXPECT_TRUE(log.has(c.line)) << c.line;
        EXPECT_TRUE(log.has("UtilImpl::getAdBannerHeight out ret=" + std::to_string(c.hostPixels)));
    }
    // A host without the method: 0 pixels, so 0 again.
    engine::HostBridge::set(&host_);
    LogCapture log;
    EXPECT_EQ(lumo::Util::getAdBannerHeight(), 0.0f);
    EXPECT_TRUE(log.has("UtilImpl::getAdBannerHeight out ret=0"));
}

TEST_F(UtilTest, IconHeightIsTheHostsUnscaled) {
    frame(1280, 2472);
    host_.answer(kUtil, "getAdIconHeight", "()I", 77);
    // In this frame the banner's formula would turn 77 into a negative number, and scaling alone
    // would give 38.5. Getting 77 back shows that neither the band nor the scale is applied.
    EXPECT_EQ(lumo::Util::getAdIconHeight(), 77.0f);
}

TEST_F(UtilTest, LumoCoreMeasuresTheHeightsOnce) {
    // The heights are measured once per instance, so a core created earlier in the process would
    // not reflect the answers below.
    ASSERT_EQ(lumo::LumoCore::_instance, nullptr);
    // The design's own size: scale 1 and no band, so the host's 90 pixels come back as 90.
    frame(640, 1136);
    host_.answer(kUtil, "getAdBannerHeight", "()I", 90);
    host_.answer(kUtil, "getAdIconHeight", "()I", 64);
    lumo::LumoCore* core = lumo::LumoCore::getInstance();
    EXPECT_EQ(core->getAdBannerHeight(), 90.0f);
    EXPECT_EQ(core->getAdIconHeight(), 64.0f);

    // A fresh measurement would now give 10, so the 90 below can only be the kept value.
    host_.answer(kUtil, "getAdBannerHeight", "()I", 10);
    EXPECT_EQ(lumo::LumoCore::getInstance(), core);
    EXPECT_EQ(core->getAdBannerHeight(), 90.0f);
}

TEST_F(UtilTest, HighScoreIsStoredAndSurvivesAReopen) {
    // Needs a store in which no score has been saved yet; 0 is the answer for a missing one.
    EXPECT_EQ(lumo::Util::loadHighScore(), 0);
    lumo::Util::saveHighScore(4321);
    EXPECT_EQ(lumo::Util::loadHighScore(), 4321);
    // A second connection sees only what was committed.
    engine::SettingsStore reader(engine::SettingsStore::getInstance()->getPath());
    EXPECT_EQ(reader.getIntegerForKey("highscore"), 4321);
}

TEST_F(UtilTest, NotIosTerminal) {
    EXPECT_EQ(lumo::Util::getiOSTerminal(), 0);
    EXPECT_TRUE(log_.has("Not iOS Terminal"));
}

}  // namespace
