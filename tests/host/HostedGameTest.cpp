#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/TempFolder.h"
#include "tests/support/SavedGameBuilder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using TempDir = engine::TempFolder;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a shell command in dir with its output in dir/out.txt; the exit status.
int RunIn(const std::string& dir, const std::string& command) {
    const std::string line = "cd '" + dir + "' && " + command + " >out.txt 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The JVM with the game library on its library path; a sanitizer build's runtime goes first.
// The launchers that replay a script load the testing library; the others the product.
std::string Java(const std::string& jar) {
    return std::string(PELKO_JAVA_PRELOAD) + " '" + PELKO_JAVA + "' -Xcheck:jni -Djava.library.path='" +
           PELKO_LIB_DIR + "' -cp '" + jar + "'";
}

// A saved game just past its tutorial, as a device has it on disk. Push off: with it on, the
// desktop program alone would schedule a notification when the script goes to the background
// (the phone's host is sent nothing for it).
pelko_test::SavedGameBuilder FinishedTutorial() {
    pelko_test::SavedGameBuilder save = pelko_test::SavedGameBuilder::pastTutorial().set(
        {{"exp", 0}, {"nowSelectFood", 0}, {"equipWeapon", 0}, {"pageType", 0}, {"Push", 0}});
    for (const char* weapon : {"TYPE_B", "TYPE_C", "TYPE_D", "TYPE_E"}) save.set(weapon, 0);
    return save;
}

// Into the house, water bought (the food icon, its first row, the buy button), arrivals for a
// while; then the host's code 1 and its burst of twenty.
constexpr const char* kScript = R"(wait 3.5
tap 320 568
frames 1
tap 320 181
tap 320 833
tap 371 448
wait 12
dump dump0.json
host 1
wait 30
dump dump1.json
background
dump dump2.json
foreground
frames 30
)";

TEST(HostedGame, TheJavaLauncherPlaysTheSameGameAsTheDesktopHarness) {
    TempDir desktop("pelko-hosted-test"), hosted("pelko-hosted-test");
    ASSERT_TRUE(desktop.ok() && hosted.ok());
    for (const TempDir* d : {&desktop, &hosted}) {
        fs::create_directory(d->path() + "/data");
        FinishedTutorial().writeStore(d->path() + "/data");
        std::ofstream(d->path() + "/game.script") << kScript;
    }
    ASSERT_EQ(RunIn(desktop.path(), std::string("'") + PELKO_PROGRAM +
                                        "' --headless --data data --script game.script --dump end.json"),
              0)
        << ReadFile(desktop.path() + "/out.txt");
    ASSERT_EQ(RunIn(hosted.path(), Java(PELKO_HOST_JAR) + " pelko.host.HeadlessLauncher --assets '" +
                                       PELKO_ASSETS + "' --data data --script game.script --dump end.json"),
              0)
        << ReadFile(hosted.path() + "/out.txt");
    const std::string jvmOutput = ReadFile(hosted.path() + "/out.txt");
    EXPECT_EQ(jvmOutput.find("WARNING"), std::string::npos) << jvmOutput;

    for (const char* name : {"dump0.json", "dump1.json", "dump2.json", "end.json"}) {
        const std::string a = ReadFile(desktop.path() + "/" + name);
        ASSERT_FALSE(a.empty()) << name;
        const std::string b = ReadFile(hosted.path() + "/" + name);
        if (a != b) {
            const size_t at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
            const size_t from = at < 80 ? 0 : at - 80;
            ADD_FAILURE() << name << " differs at " << at << ":\n desktop: " << a.substr(from, 160)
                          << "\n  hosted: " << b.substr(from, 160);
        }
    }
    // What the same dumps show: the house with the water served, then the burst.
    const json before = json::parse(ReadFile(hosted.path() + "/dump0.json"));
    const json after = json::parse(ReadFile(hosted.path() + "/dump1.json"));
    EXPECT_EQ(before["scene"], "main");
    EXPECT_TRUE(before["state"]["canCreateNeet"].get<bool>());
    EXPECT_EQ(before["host"], json({"start", "ShowSplash"}));
    EXPECT_EQ(after["host"], json({"ShowVideoOnYes"}));
    EXPECT_GE(after["neets"].size(), before["neets"].size() + 20);
    EXPECT_EQ(after["state"]["createTiming"], 10) << "the twentieth step restores the interval";
}

// The library loads and the game runs with none of the host application's classes: each host
// call is skipped and says so.
TEST(HostedGame, AHostWithoutTheHostClassesSeesEveryCallSkipped) {
    TempDir dir("pelko-hosted-test");
    ASSERT_TRUE(dir.ok());
    ASSERT_EQ(RunIn(dir.path(), Java(PELKO_BARE_JAR) + " pelko.host.BareLauncher '" + PELKO_ASSETS + "' '" +
                                    dir.path() + "' 300"),
              0)
        << ReadFile(dir.path() + "/out.txt");
    const std::string out = ReadFile(dir.path() + "/out.txt");
    EXPECT_NE(out.find("D/Qiv: Qiv ------ C++ call java start faild!"), std::string::npos) << out;
    EXPECT_NE(out.find("D/Qiv: Qiv ------ C++ call java ShowSplash faild!"), std::string::npos) << out;
    EXPECT_NE(out.find("D/host: host class jp/co/vandu/pelko/LumoMainActivity not found: "
                       "java.lang.ClassNotFoundException: jp.co.vandu.pelko.LumoMainActivity"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
}

// Stopping while two Java threads send host codes: under the address sanitizer a code that
// reached a freed manager ends the JVM with the sanitizer's report.
TEST(HostedGame, StoppingWhileJavaThreadsSendHostCodesIsSafe) {
    TempDir dir("pelko-hosted-test");
    ASSERT_TRUE(dir.ok());
    ASSERT_EQ(RunIn(dir.path(), Java(PELKO_HOST_JAR) + " pelko.host.StopLauncher '" + PELKO_ASSETS + "' '" +
                                    dir.path() + "' 4"),
              0)
        << ReadFile(dir.path() + "/out.txt");
    const std::string out = ReadFile(dir.path() + "/out.txt");
    EXPECT_NE(out.find("stop: 4 rounds"), std::string::npos) << out;
    EXPECT_NE(out.find("Qiv ------ C call C++ 99"), std::string::npos) << "codes reach the running game";
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
}

// The library a phone loads exports its load hook and the Java entry points only; the harness's
// hooks are in the testing library alone.
TEST(HostedGame, TheProductLibraryExportsOnlyTheHostsEntryPoints) {
    TempDir dir("pelko-hosted-test");
    ASSERT_TRUE(dir.ok());
    struct Library {
        const char* file;
        bool hooks;
    };
    for (const Library& lib : {Library{"libpelko.so", false}, Library{"libpelko_testing.so", true}}) {
        SCOPED_TRACE(lib.file);
        ASSERT_EQ(RunIn(dir.path(), std::string("nm -D --defined-only --format=posix '") + PELKO_LIB_DIR +
                                        "/" + lib.file + "'"),
                  0);
        std::istringstream symbols(ReadFile(dir.path() + "/out.txt"));
        std::vector<std::string> names;
        for (std::string line; std::getline(symbols, line);) names.push_back(line.substr(0, line.find(' ')));
        for (const std::string& n : names)
            EXPECT_TRUE(n == "JNI_OnLoad" || n.rfind("Java_", 0) == 0) << "exported: " << n;
        auto has = [&](const std::string& n) {
            return std::find(names.begin(), names.end(), n) != names.end();
        };
        for (const char* n : {"JNI_OnLoad", "Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC",
                              "Java_jp_co_vandu_lumobase_Dialog_onConfirmClickListener",
                              "Java_pelko_engine_EngineActivity_nativeFrame"})
            EXPECT_TRUE(has(n)) << n;
        EXPECT_EQ(has("Java_pelko_host_HostedHarness_dump"), lib.hooks);
        EXPECT_EQ(has("Java_pelko_host_HostedHarness_replay"), lib.hooks);
    }
}

// RGBA rows of a PNG, or empty when it cannot be read.
std::vector<uint8_t> PixelsOf(const std::string& path, int& w, int& h) {
    std::vector<uint8_t> out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return out;
    w = s->w;
    h = s->h;
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        out.insert(out.end(), row, row + static_cast<ptrdiff_t>(w) * 4);
    }
    SDL_FreeSurface(s);
    return out;
}

struct Difference {
    bool sameSize = false;
    double mean = 0;         // mean over pixels of the largest channel difference
    double overSixteen = 0;  // share of pixels whose largest channel difference exceeds 16
    int largest = 0;
};

Difference Compare(const std::string& a, const std::string& b) {
    Difference d;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    const std::vector<uint8_t> pa = PixelsOf(a, aw, ah), pb = PixelsOf(b, bw, bh);
    d.sameSize = !pa.empty() && aw == bw && ah == bh && pa.size() == pb.size();
    if (!d.sameSize) return d;
    size_t over = 0;
    double sum = 0;
    for (size_t i = 0; i < pa.size(); i += 4) {
        int m = 0;
        for (size_t c = 0; c < 4; ++c) m = std::max(m, std::abs(int(pa[i + c]) - int(pb[i + c])));
        sum += m;
        over += m > 16;
        d.largest = std::max(d.largest, m);
    }
    const double pixels = static_cast<double>(pa.size()) / 4.0;
    d.mean = sum / pixels;
    d.overSixteen = static_cast<double>(over) / pixels;
    return d;
}

// The title, the house and an open window; the game's capture of the frame after; then the
// context lost and another made, and the frame after that again, screenshot and capture.
constexpr const char* kPictureScript = R"(wait 1
screenshot title.png
wait 2.5
tap 320 568
frames 1
wait 2
screenshot house.png
tap 320 181
frames 30
screenshot window.png
capture capture.png
frames 2
%LOSS%frames 1
screenshot after.png
capture after-capture.png
frames 2
)";

std::string PictureScript(bool loss) {
    std::string s = kPictureScript;
    s.replace(s.find("%LOSS%"), 6, loss ? "lose-context\n" : "");
    return s;
}

// The hosted game draws with OpenGL ES 2 on an EGL pbuffer (Mesa's llvmpipe), the desktop's
// headless run with SDL's software renderer: the same frames, up to how each rasterizes an edge
// and rounds a blend (GL blends premultiplied colour in floats; SDL's software blender straight
// colour in 8 bits), so the pictures match within a tolerance, not bit for bit. A context lost
// and made again draws the next frame exactly as the run that kept its context.
TEST(HostedGame, OnAGlContextTheFramesMatchTheDesktopsAndSurviveALostContext) {
    TempDir desktop("pelko-hosted-test"), kept("pelko-hosted-test"), lost("pelko-hosted-test");
    ASSERT_TRUE(desktop.ok() && kept.ok() && lost.ok());
    for (const TempDir* d : {&desktop, &kept, &lost}) {
        fs::create_directory(d->path() + "/data");
        FinishedTutorial().writeStore(d->path() + "/data");
        std::ofstream(d->path() + "/game.script") << PictureScript(d == &lost);
    }
    ASSERT_EQ(RunIn(desktop.path(),
                    std::string("'") + PELKO_PROGRAM + "' --headless --data data --script game.script"),
              0)
        << ReadFile(desktop.path() + "/out.txt");
    for (const TempDir* d : {&kept, &lost}) {
        ASSERT_EQ(RunIn(d->path(), Java(PELKO_HOST_JAR) + " pelko.host.HeadlessLauncher --gl yes --assets '" +
                                       PELKO_ASSETS + "' --data data --script game.script"),
                  0)
            << ReadFile(d->path() + "/out.txt");
        EXPECT_EQ(ReadFile(d->path() + "/out.txt").find("WARNING"), std::string::npos);
    }
    EXPECT_NE(ReadFile(lost.path() + "/out.txt").find("a new GL context: the textures are uploaded again"),
              std::string::npos);
    for (const char* name :
         {"title.png", "house.png", "window.png", "capture.png", "after.png", "after-capture.png"}) {
        SCOPED_TRACE(name);
        const Difference d = Compare(desktop.path() + "/" + name, kept.path() + "/" + name);
        ASSERT_TRUE(d.sameSize);
        std::printf("%-18s desktop vs GL: mean %.3f, %.3f%% of pixels over 16, largest %d\n", name, d.mean,
                    d.overSixteen * 100, d.largest);
        EXPECT_LT(d.mean, 1.0);
        EXPECT_LT(d.overSixteen, 0.005);
        const Difference again = Compare(kept.path() + "/" + name, lost.path() + "/" + name);
        ASSERT_TRUE(again.sameSize);
        EXPECT_EQ(again.largest, 0) << "the context lost and made again draws the same frame";
    }
    // The pictures differ from one another: a renderer that drew nothing would fail above.
    EXPECT_GT(Compare(kept.path() + "/title.png", kept.path() + "/house.png").mean, 10.0);
    EXPECT_GT(Compare(kept.path() + "/house.png", kept.path() + "/window.png").mean, 1.0);
}

}  // namespace
