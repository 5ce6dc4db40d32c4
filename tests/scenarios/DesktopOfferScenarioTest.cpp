// The whole reward loop in the real window, under an X server of our own: the offer button, the
// prompt, the desktop host's stand-in video with its countdown, the burst of arrivals, then the
// host's quit. The quit's message box is answered from the command line here; a person gets the
// native box.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"
#include "tests/support/Xvfb.h"

namespace {

using nlohmann::json;
using pelko_test::SavedGameBuilder;

struct Rgb {
    int r, g, b;
};

// The pixel at a design point of a 640 × 1136 screenshot.
std::optional<Rgb> pixelAt(const std::string& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    std::optional<Rgb> out;
    if (s->w == 640 && s->h == 1136) {
        SDL_LockSurface(s);
        const auto* p = static_cast<const unsigned char*>(s->pixels) + (1136 - 1 - y) * s->pitch + x * 4;
        out = Rgb{p[0], p[1], p[2]};
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    return out;
}

bool near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A house with the offer due at once and an arrival window open whose next normal arrival is far
// off.
SavedGameBuilder offerDue() {
    const long long epoch = 1800000000;
    return SavedGameBuilder::newGame()
        .set("canCreateNeet", 1)
        .set("createStartTime", epoch - 60)
        .set("createTimeMax", 3600)
        .set("createNeetCount", 100)
        .set("saveTime", epoch - 1)
        .set("GameTime", 1)
        .set("StarCDtime", epoch - 400);
}

TEST(DesktopOffer, TheOfferPlaysThroughTheStandInVideoToTheBurstInTheRealWindow) {
    const std::string display = pelko_test::Xvfb::displayOrShared();
    ASSERT_FALSE(display.empty()) << "could not start Xvfb (is the xvfb package installed?)";
    TempDir data, work;
    offerDue().writeStore(data.path());
    const std::string& w = work.path();
    // Real time: the window paces its frames to the clock, about ten seconds in all.
    const std::string script = readAll(std::string(PELKO_SCENARIO_DIR) + "/prologue.script") +
                               "dump /dev/null\n"
                               "wait 0.5\ntap 630 840\nscreenshot " +
                               w +
                               "/prompt.png\n"
                               "tap 180 568\ndump " +
                               w +
                               "/yes.json\n"
                               "wait 2\nscreenshot " +
                               w +
                               "/video.png\n"
                               "wait 3.1\nframes 20\ndump " +
                               w +
                               "/burst.json\n"
                               "back\nframes 2\ndump " +
                               w + "/not-reached.json\n";
    std::ofstream(w + "/run.script") << script;

    const std::string cmd = "DISPLAY=" + display + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy '" +
                            std::string(PELKO_PROGRAM) + "' --data '" + data.path() +
                            "' --epoch 1800000000 --host-code 99 --answer-quit yes --script '" + w +
                            "/run.script' --dump '" + w + "/end.json' 2>'" + w + "/stderr.txt'";
    const int status = std::system(cmd.c_str());
    const std::string err = readAll(w + "/stderr.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    ASSERT_EQ(err.find("running headless"), std::string::npos) << "no window: " << err;
    ASSERT_EQ(err.find("no display"), std::string::npos) << err;

    // The prompt over the house: its yes button shows its placeholder green.
    auto yesButton = pixelAt(w + "/prompt.png", 180, 568);
    ASSERT_TRUE(yesButton) << "prompt screenshot not written\n" << err;
    EXPECT_TRUE(near(*yesButton, {0x66, 0xbb, 0x6a}))
        << yesButton->r << "," << yesButton->g << "," << yesButton->b;

    const json yes = json::parse(readAll(w + "/yes.json"));
    EXPECT_EQ(yes["host"], json::array({"ShowVideo"}));
    ASSERT_TRUE(yes["video"].is_object());

    // Two seconds in: a "3" over the game and the bar at three fifths.
    struct Probe {
        const char* what;
        int x, y;
        Rgb colour;
    } probes[] = {
        {"the bar's played part", 130, 452, {255, 64, 129}},
        {"the bar's rest", 500, 452, {70, 70, 80}},
        {"the digit's top stroke", 320, 752, {240, 240, 240}},
        {"the digit's middle stroke", 320, 660, {240, 240, 240}},
        {"no lower left stroke in a 3", 278, 600, {12, 12, 16}},
    };
    for (const Probe& p : probes) {
        auto got = pixelAt(w + "/video.png", p.x, p.y);
        ASSERT_TRUE(got) << "video screenshot not written";
        EXPECT_TRUE(near(*got, p.colour, 20)) << p.what << ": " << got->r << "," << got->g << "," << got->b;
    }

    // The video's code 1 came back through the export: twenty arrivals, then the normal interval.
    const json burst = json::parse(readAll(w + "/burst.json"));
    EXPECT_TRUE(burst["video"].is_null());
    EXPECT_EQ(burst["host"], json::array({"ShowVideoOnYes"}));
    EXPECT_EQ(burst["neets"].size(), 20u);
    EXPECT_EQ(burst["state"]["createTiming"], 10);
    EXPECT_EQ(burst["missing"], json::array());

    // The back key asked the host, which was answered yes: saved and ended before the next dump.
    EXPECT_FALSE(std::filesystem::exists(w + "/not-reached.json"));
    const json end = json::parse(readAll(w + "/end.json"));
    EXPECT_EQ(end["host"], json::array({"Quit"}));
    EXPECT_EQ(end["store"]["saveNeetNum"], 20) << "the quit saved the house";
}

}  // namespace
