// The script's capture command: the game's own capture of the frame drawn after it, headless
// from the same off-screen frame the screenshots use.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "Scenario.h"

namespace {

// RGB rows of a PNG, or empty when it cannot be read.
std::vector<uint8_t> rgbOf(const std::string& path, int& w, int& h) {
    std::vector<uint8_t> out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    // Both pictures are brought to three bytes a pixel, so an alpha channel or another layout in
    // one PNG cannot count as a difference.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!s) return out;
    w = s->w;
    h = s->h;
    for (int y = 0; y < h; ++y) {
        // Rows start pitch bytes apart, which can be more than w * 3; copying row by row keeps
        // that padding out of the result.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + w * 3);
    }
    SDL_FreeSurface(s);
    return out;
}

TEST(CaptureScenarioTest, ACaptureSavesTheNextFrameAsTheScreenshotShowsIt) {
    TempDir dir;
    std::string captured = dir.path() + "/capture.png", shot = dir.path() + "/shot.png";
    Scenario s;
    // The capture is asked for before the frame it takes, the screenshot after it, so both should
    // show the same one.
    s.script = "capture " + captured + "\nframes 1\nscreenshot " + shot + "\n";
    ScenarioResult r = runScenario(s);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    int cw = 0, ch = 0, sw = 0, sh = 0;
    std::vector<uint8_t> a = rgbOf(captured, cw, ch), b = rgbOf(shot, sw, sh);
    // Two unreadable files would give two empty vectors, which compare equal.
    ASSERT_FALSE(a.empty()) << r.stderrText;
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(cw, 640);
    EXPECT_EQ(ch, 1136);
    // The loop indexes b by a's size: 640 * 1136 * 3 = 2181120 bytes each.
    ASSERT_EQ(a.size(), b.size());
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    EXPECT_EQ(differing, 0u) << "the captured frame is the frame the screenshot renders";
}

TEST(CaptureScenarioTest, ACaptureThatNeverRunsIsAFailedRun) {
    TempDir dir;
    std::string captured = dir.path() + "/capture.png";
    Scenario s;
    // No frame follows the command, so the capture has nothing to take.
    s.script = "capture " + captured + "\n";
    ScenarioResult r = runScenario(s);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.stderrText.find("never ran"), std::string::npos) << r.stderrText;
    EXPECT_FALSE(std::filesystem::exists(captured));

    Scenario bad;
    bad.prologue = false;
    // A capture without a path ends with 2, not the 1 of a capture that failed.
    bad.script = "capture\n";
    EXPECT_EQ(runScenario(bad).exitCode, 2);
}

TEST(CaptureScenarioTest, AnUnwritableCaptureIsAFailedRun) {
    Scenario s;
    // The frame lets the capture run, so what fails is the writing.
    s.script = "capture /nonexistent-pelko-folder/capture.png\nframes 1\n";
    ScenarioResult r = runScenario(s);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.stderrText.find("not written"), std::string::npos) << r.stderrText;
}

}  // namespace
