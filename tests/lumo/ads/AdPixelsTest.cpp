/*
 * Checks the conversion of ad positions from design units, counted from the bottom, to frame
 * pixels, counted from the top.
 */
#include <gtest/gtest.h>

#include "lumo/ads/AdPixels.h"

namespace {

using lumo::AdPixels;

TEST(AdPixelsTest, TriggerRectangleScalesByWidthAndFlipsBelowTheBand) {
    struct Case {
        const char* what;
        engine::Size window, frame;
        int x, y, w, h;
        AdPixels::Rect px;
    };
    // For 1080 x 1920 the scale is 1080 / 640 = 1.6875, the design is 1917 high and the band 1.5.
    // Then y is (1136 - 750) * 1.6875 + 1.5 = 652.875, cut to 652.
    const Case cases[] = {
        {"design ratio: no band", {640, 1136}, {320, 568}, 460, 750, 128, 128, {230, 193, 64, 64}},
        {"1080 x 1920: a band of 1.5", {640, 1136}, {1080, 1920}, 460, 750, 128, 128, {776, 652, 216, 216}},
        {"wider frame: a negative band", {640, 1136}, {1280, 1136}, 0, 1136, 10, 10, {0, -568, 20, 20}},
        {"the bottom edge", {640, 1136}, {640, 1136}, 639, 0, 1, 1, {639, 1136, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AdPixels::Rect r = AdPixels::triggerRect(c.x, c.y, c.w, c.h, c.window, c.frame);
        EXPECT_EQ(r.x, c.px.x);
        EXPECT_EQ(r.y, c.px.y);
        EXPECT_EQ(r.width, c.px.width);
        EXPECT_EQ(r.height, c.px.height);
    }
}

TEST(AdPixelsTest, IconRowHeightCountsFromTheTopOfTheFrame) {
    EXPECT_FLOAT_EQ(AdPixels::iconRowY(0, {640, 1136}, {1080, 1920}), 1920);
    EXPECT_FLOAT_EQ(AdPixels::iconRowY(1136, {640, 1136}, {1080, 1920}), 0);
    // No band enters here: 284 is a quarter of 1136, leaving three quarters of 1920.
    EXPECT_FLOAT_EQ(AdPixels::iconRowY(284, {640, 1136}, {1080, 1920}), 1440);
}

}  // namespace
