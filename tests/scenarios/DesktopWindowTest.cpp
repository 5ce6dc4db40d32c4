// The pelko program in a real window on an X server of its own, driven as a player would: keys
// typed through the server (xdotool), the screen read back (xwd). Window runs are paced in real
// time, so each takes seconds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Scenario.h"
#include "tests/support/SavedGameBuilder.h"
#include "tests/support/Xvfb.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr long long kEpoch = 1800000000;
constexpr int kScreenW = pelko_test::Xvfb::kScreenWidth, kScreenH = pelko_test::Xvfb::kScreenHeight;

// A shell command's standard output, run on the display.
std::string onDisplay(const std::string& display, const std::string& command) {
    std::string cmd = "DISPLAY=" + display + " " + command;
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool black() const { return r == 0 && g == 0 && b == 0; }
};

// The whole screen as the X server shows it.
struct Screen {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    Rgb at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// The whole screen, or one window of it (its inside, bars included).
std::optional<Screen> grab(const std::string& display, const std::string& window = "") {
    std::string source = window.empty() ? "-root" : "-id " + window;
    std::string ppm = onDisplay(display, "xwd " + source + " -silent | xwdtopnm 2>/dev/null");
    std::istringstream in(ppm);
    std::string magic;
    int maxval = 0;
    Screen s;
    in >> magic >> s.w >> s.h >> maxval;
    in.get();
    // Windows of another depth on the screen make xwdtopnm write 16 bits a channel.
    if (magic != "P6" || (maxval != 255 && maxval != 65535) || s.w <= 0 || s.h <= 0) return std::nullopt;
    size_t bytes = maxval == 255 ? 1 : 2;
    std::string raw(static_cast<size_t>(s.w) * s.h * 3 * bytes, '\0');
    in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
    if (!in) return std::nullopt;
    s.rgb.resize(static_cast<size_t>(s.w) * s.h * 3);
    for (size_t i = 0; i < s.rgb.size(); ++i) s.rgb[i] = static_cast<unsigned char>(raw[i * bytes]);
    return s;
}

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    return out << g.w << "x" << g.h << "+" << g.x << "+" << g.y;
}

// Where the tests' remembered window is ("450x650+100+80" in window.txt).
constexpr Geometry kRemembered{100, 80, 450, 650};

// The pelko program with a window, in the background.
class WindowRun {
public:
    WindowRun(const std::string& display, const std::vector<std::string>& args) : display_(display) {
        errPath_ = work_.path() + "/stderr.txt";
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            FILE* err = std::freopen(errPath_.c_str(), "w", stderr);
            (void)err;
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(PELKO_PROGRAM));
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(PELKO_PROGRAM, argv.data());
            _exit(127);
        }
    }
    ~WindowRun() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The window's X id once it is mapped; "" when it never came.
    std::string window() {
        if (window_.empty()) {
            std::string out =
                onDisplay(display_, "timeout 20 xdotool search --sync --onlyvisible --name '^pelko( |$)'");
            window_ = out.substr(0, out.find('\n'));
        }
        return window_;
    }
    Geometry geometry() {
        std::map<std::string, int> v;
        std::istringstream in(onDisplay(display_, "xdotool getwindowgeometry --shell " + window()));
        for (std::string line; std::getline(in, line);) {
            size_t eq = line.find('=');
            if (eq != std::string::npos) v[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        }
        return {v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]};
    }
    // Keys typed with the pointer over the window (no window manager: focus follows it).
    void type(const std::string& keys) {
        onDisplay(display_, "xdotool mousemove --window " + window() + " 5 5 key --delay 50 " + keys);
    }
    // Closes the window as a player would (SDL turns the signal into a quit): the run saves and
    // ends by itself.
    void close() {
        if (!exited_) kill(pid_, SIGTERM);
    }
    bool running() {
        if (exited_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
        exited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    // The exit status, waiting up to the limit.
    int wait(std::chrono::seconds limit = 60s) {
        if (exited_) return status_;
        auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }
    std::string stderrText() const { return readAll(errPath_); }

private:
    std::string display_;
    TempDir work_;
    std::string errPath_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
    std::string window_;
};

// A house in progress with the tutorial done. Busy: forty NEETs back from 100 s of neglect (some
// run off across the field's edges) and enough experience saved at level 98 for a level-up, and
// its confetti, the moment the house loads. Quiet: level 1 and nobody home, so nothing moves.
void writeHouse(const std::string& dir, bool busy, bool bgm = true) {
    const int neets = busy ? 40 : 0;
    pelko_test::SavedGameBuilder save =
        pelko_test::SavedGameBuilder::pastTutorial().set({{"exp", busy ? 10000 : 0},
                                                          {"socialReturnLevel", busy ? 98 : 1},
                                                          {"equipWeapon", 0},
                                                          {"Bgm", bgm},
                                                          {"canCreateNeet", 0},
                                                          {"createStartTime", kEpoch - 100},
                                                          {"createTimeMax", 0},
                                                          {"saveTime", kEpoch - 60},
                                                          {"neetNum", neets},
                                                          {"saveNeetNum", neets}});
    for (int i = 1; i <= neets; ++i) save.neet(i - 1, 3);
    save.writeStore(dir);
}

// Waits until the script has written its "ready" dump (the house is on screen).
bool waitForFile(const std::string& path, std::chrono::seconds limit = 60s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(50ms);
    }
    // Written whole before the next frame; give the frame after it time to be shown.
    std::this_thread::sleep_for(300ms);
    return true;
}

std::string writeScript(const std::string& dir, const std::string& body) {
    std::string path = dir + "/run.script";
    std::ofstream(path) << readAll(std::string(PELKO_SCENARIO_DIR) + "/prologue.script") << body;
    return path;
}

std::map<std::string, long long> storedInts(const std::string& dir) {
    std::map<std::string, long long> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dir + "/settings.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return out;
}

// Sprites of a dump whose box reaches beyond the 640 × 1136 design area, by name prefix.
int spritesBeyondTheEdges(const nlohmann::json& dump, const std::string& prefix) {
    int n = 0;
    for (const auto& s : dump["sprites"]) {
        if (!s["visible"].get<bool>() || s["name"].get<std::string>().rfind(prefix, 0) != 0) continue;
        double hw = s["w"].get<double>() * std::abs(s["scaleX"].get<double>()) / 2;
        double hh = s["h"].get<double>() * std::abs(s["scaleY"].get<double>()) / 2;
        double x = s["x"], y = s["y"];
        n += x - hw < 0 || x + hw > 640 || y - hh < 0 || y + hh > 1136;
    }
    return n;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display().empty()) << "Xvfb did not start (scripts/setup.sh installs xvfb)";
        for (const char* tool : {"xdotool", "xwd", "xwdtopnm", "xprop", "xwininfo"})
            ASSERT_EQ(std::system((std::string("command -v ") + tool + " >/dev/null").c_str()), 0)
                << tool << " is missing (scripts/setup.sh installs it)";
    }
    // The program's one server: each test leaves no window of its own behind.
    static const std::string& display() { return pelko_test::Xvfb::shared(); }
};

TEST_F(DesktopWindow, WideAndTallWindowsKeepTheBarsBlackWhileNeetsLeaveAndConfettiFlies) {
    // The same replay headless first: NEETs and confetti do cross the design area's edges.
    {
        TempDir data;
        writeHouse(data.path(), true);
        Scenario s;
        s.dataDir = data.path();
        s.script = "wait 1\ndump @0\nwait 2\ndump @1\n";
        s.dumpsInScript = 2;
        ScenarioResult r = runScenario(s);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        for (const auto& d : r.dumps) {
            EXPECT_GT(spritesBeyondTheEdges(d, "effect_LevelUP"), 0);
            EXPECT_GT(spritesBeyondTheEdges(d, "Cha_neet_"), 0);
        }
    }
    // Both windows at once, the second on a server of its own so that neither covers the other:
    // each run is paced in real time, so side by side they take half as long.
    pelko_test::Xvfb secondServer;
    ASSERT_FALSE(secondServer.display().empty()) << "Xvfb did not start (scripts/setup.sh installs xvfb)";
    struct Case {
        Case(int width, int height, std::string on) : w(width), h(height), display(std::move(on)) {}
        int w, h;
        std::string display;
        TempDir data;
        std::optional<WindowRun> run;
        int looks = 0, housesSeen = 0;
    } cases[] = {{1000, 500, display()}, {400, 1000, secondServer.display()}};
    for (Case& c : cases) {
        writeHouse(c.data.path(), true);
        std::string script = writeScript(c.data.path(), "wait 4\n");
        c.run.emplace(c.display, std::vector<std::string>{"--data", c.data.path(), "--seed", "1", "--epoch",
                                                          std::to_string(kEpoch), "--window",
                                                          std::to_string(c.w) + "x" + std::to_string(c.h),
                                                          "--script", script});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ASSERT_FALSE(c.run->window().empty()) << c.run->stderrText();
        Geometry g = c.run->geometry();
        ASSERT_EQ(g.w, c.w);
        ASSERT_EQ(g.h, c.h);
    }
    // Look at each window again and again until its run ends: the prologue takes about 4 s,
    // then NEETs run off and confetti falls. A busy machine slows the run, never the check.
    auto look = [](Case& c) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        std::optional<Screen> screen = grab(c.display, c.run->window());
        if (!screen) return;  // the window went while it was read
        ASSERT_EQ(screen->w, c.w);
        ASSERT_EQ(screen->h, c.h);
        ++c.looks;
        float s = std::min(c.w / 640.0f, c.h / 1136.0f);
        float left = (c.w - 640 * s) / 2, top = (c.h - 1136 * s) / 2;
        float right = left + 640 * s, bottom = top + 1136 * s;
        int inBars = 0, lit = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                Rgb p = screen->at(x, y);
                if (px < left - 1 || px > right + 1 || py < top - 1 || py > bottom + 1)
                    inBars += !p.black();
                else
                    lit += !p.black();
            }
        EXPECT_EQ(inBars, 0) << "look " << c.looks;
        c.housesSeen += lit > 1000;
    };
    for (bool anyRunning = true; anyRunning;) {
        anyRunning = false;
        for (Case& c : cases) {
            if (!c.run->running()) continue;
            anyRunning = true;
            look(c);
            if (HasFatalFailure()) return;
        }
        std::this_thread::sleep_for(200ms);
    }
    for (Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_GE(c.housesSeen, 5) << "the picture itself was seen in only " << c.housesSeen << " of "
                                   << c.looks;
        EXPECT_EQ(c.run->wait(), 0) << c.run->stderrText();
    }
}

TEST_F(DesktopWindow, F11FillsTheScreenAndComesBackMMutesAndF3HidesTheStatistics) {
    TempDir data;
    writeHouse(data.path(), false);
    std::string ready = data.path() + "/ready.json";
    // Open-ended: the test closes the window when it is done.
    std::string script = writeScript(data.path(), "dump " + ready + "\nwait 600\n");
    WindowRun run(display(), {"--data", data.path(), "--window", "400x700", "--script", script});
    ASSERT_FALSE(run.window().empty()) << run.stderrText();
    const Geometry windowed = run.geometry();
    ASSERT_EQ(windowed.w, 400);
    // Titled "pelko" (the search above) and with an icon of its own.
    EXPECT_NE(onDisplay(display(), "xprop -id " + run.window() + " _NET_WM_ICON").find("Icon (32 x 32)"),
              std::string::npos);

    // The statistics panel: the picture's bottom-left corner, where the menu bar stands still.
    float s = 700.0f / 1136;
    int left = windowed.x + static_cast<int>((400 - 640 * s) / 2), bottom = windowed.y + 700;
    auto corner = [&](const Screen& screen) {
        std::vector<int> px;
        for (int y = bottom - 30; y < bottom - 2; ++y)
            for (int x = left + 2; x < left + 60; ++x) {
                Rgb p = screen.at(x, y);
                px.push_back(p.r * 65536 + p.g * 256 + p.b);
            }
        return px;
    };
    auto differ = [](const std::vector<int>& a, const std::vector<int>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    // Pixels of the corner that the panel's shade darkens in `shaded` against `plain`: most of
    // the corner, where changing digits alone would touch a few dozen.
    auto darkened = [](const std::vector<int>& shaded, const std::vector<int>& plain) {
        auto sum = [](int c) { return (c >> 16) + ((c >> 8) & 255) + (c & 255); };
        int n = 0;
        for (size_t i = 0; i < shaded.size(); ++i) n += sum(plain[i]) - sum(shaded[i]) > 60;
        return n;
    };
    ASSERT_TRUE(waitForFile(ready)) << run.stderrText();
    std::optional<Screen> withStats = grab(display());
    ASSERT_TRUE(withStats);
    // The screen after a key, once the corner has changed from `before` (or as it is after 5 s).
    auto afterKey = [&](const char* key, const Screen& before) {
        run.type(key);
        std::optional<Screen> now;
        for (int i = 0; i < 50; ++i) {
            now = grab(display());
            if (now && differ(corner(before), corner(*now)) > 400) break;
            std::this_thread::sleep_for(100ms);
        }
        return now;
    };
    std::optional<Screen> without = afterKey("F3", *withStats);
    std::this_thread::sleep_for(300ms);
    std::optional<Screen> withoutAgain = grab(display());
    ASSERT_TRUE(without && withoutAgain);
    std::optional<Screen> back = afterKey("F3", *without);
    ASSERT_TRUE(back);
    const int cornerSize = static_cast<int>(corner(*withStats).size());
    EXPECT_GT(darkened(corner(*withStats), corner(*without)), cornerSize / 2)
        << "F3 did not hide the statistics";
    EXPECT_LT(differ(corner(*without), corner(*withoutAgain)), 20) << "the corner is not still";
    EXPECT_GT(darkened(corner(*back), corner(*without)), cornerSize / 2)
        << "F3 did not bring the statistics back";

    // The program handles keys between frames: give a loaded machine time.
    auto settle = [&](const Geometry& want) {
        auto same = [&](const Geometry& g) {
            return g.x == want.x && g.y == want.y && g.w == want.w && g.h == want.h;
        };
        Geometry g = run.geometry();
        for (int i = 0; i < 100 && !same(g); ++i) {
            std::this_thread::sleep_for(100ms);
            g = run.geometry();
        }
        std::this_thread::sleep_for(300ms);
        return g;
    };
    run.type("F11");
    Geometry full = settle({0, 0, kScreenW, kScreenH});
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    EXPECT_EQ(full.w, kScreenW);
    EXPECT_EQ(full.h, kScreenH);
    std::optional<Screen> fullScreen = grab(display());
    ASSERT_TRUE(fullScreen);
    // The picture fills the screen's height now: its middle column is lit at the top and bottom.
    EXPECT_FALSE(fullScreen->at(kScreenW / 2, 3).black());
    EXPECT_FALSE(fullScreen->at(kScreenW / 2, kScreenH - 3).black());
    EXPECT_TRUE(fullScreen->at(5, kScreenH / 2).black()) << "left bar";
    run.type("F11");
    Geometry again = settle(windowed);
    EXPECT_EQ(again.w, windowed.w);
    EXPECT_EQ(again.h, windowed.h);
    EXPECT_EQ(again.x, windowed.x);
    EXPECT_EQ(again.y, windowed.y);

    // M flips both settings off, as the options window's switches would, and they are kept.
    run.type("m");
    for (int i = 0; i < 100 && run.stderrText().find("sound effects muted") == std::string::npos; ++i)
        std::this_thread::sleep_for(100ms);
    run.close();
    EXPECT_EQ(run.wait(), 0) << run.stderrText();
    EXPECT_NE(run.stderrText().find("music and sound effects muted"), std::string::npos) << run.stderrText();
    std::map<std::string, long long> stored = storedInts(data.path());
    EXPECT_EQ(stored["Bgm"], 0);
    EXPECT_EQ(stored["Se"], 0);
}

TEST_F(DesktopWindow, MSilencesWhatStillSoundsThenBringsBothBack) {
    TempDir data;
    // Music off, effects on.
    writeHouse(data.path(), false, /*bgm=*/false);
    std::string ready = data.path() + "/ready.json";
    std::string script = writeScript(data.path(), "dump " + ready + "\nwait 600\n");
    std::string dump = data.path() + "/end.json";
    WindowRun run(display(), {"--data", data.path(), "--script", script, "--dump", dump});
    ASSERT_FALSE(run.window().empty()) << run.stderrText();
    ASSERT_TRUE(waitForFile(ready)) << run.stderrText();
    run.type("m");
    for (int i = 0; i < 100 && run.stderrText().find("sound effects muted") == std::string::npos; ++i)
        std::this_thread::sleep_for(50ms);
    run.type("m");
    for (int i = 0; i < 100 && run.stderrText().find("sound effects on") == std::string::npos; ++i)
        std::this_thread::sleep_for(100ms);
    run.close();
    ASSERT_EQ(run.wait(), 0) << run.stderrText();
    std::string err = run.stderrText();
    size_t muted = err.find("music and sound effects muted");
    size_t on = err.find("music and sound effects on");
    ASSERT_NE(muted, std::string::npos) << err;
    ASSERT_NE(on, std::string::npos) << err;
    EXPECT_LT(muted, on);
    std::map<std::string, long long> stored = storedInts(data.path());
    EXPECT_EQ(stored["Bgm"], 1);
    EXPECT_EQ(stored["Se"], 1);
    // The game's settings and the volumes went with them.
    nlohmann::json end = nlohmann::json::parse(readAll(dump));
    EXPECT_EQ(end["state"]["bgm"], true);
    EXPECT_EQ(end["state"]["se"], true);
    EXPECT_FLOAT_EQ(end["audio"]["musicVolume"].get<float>(), 0.45f);
    EXPECT_FLOAT_EQ(end["audio"]["effectsVolume"].get<float>(), 0.405f);
}

TEST_F(DesktopWindow, TheWindowComesBackAtItsSizeAndPlaceAndNeverLargerThanTheScreen) {
    TempDir data;
    {
        WindowRun first(display(), {"--data", data.path(), "--window", "500x700", "--frames", "120"});
        ASSERT_FALSE(first.window().empty()) << first.stderrText();
        ASSERT_EQ(first.wait(), 0) << first.stderrText();
    }
    std::string remembered = readAll(data.path() + "/window.txt");
    EXPECT_EQ(remembered.rfind("500x700+", 0), 0u) << remembered;

    // Moved by the player before closing: written as the next run must find it.
    std::ofstream(data.path() + "/window.txt") << "450x650+100+80\n";
    {
        WindowRun second(display(), {"--data", data.path(), "--frames", "36000"});
        ASSERT_FALSE(second.window().empty()) << second.stderrText();
        EXPECT_EQ(second.geometry(), kRemembered);
        second.close();
        ASSERT_EQ(second.wait(), 0) << second.stderrText();
    }
    EXPECT_EQ(readAll(data.path() + "/window.txt"), "450x650+100+80\n");

    // A size from a bigger screen, and a place on no screen at all.
    std::ofstream(data.path() + "/window.txt") << "3000x2500+9000+9000\n";
    {
        WindowRun third(display(), {"--data", data.path(), "--frames", "36000"});
        ASSERT_FALSE(third.window().empty()) << third.stderrText();
        Geometry g = third.geometry();
        EXPECT_LE(g.w, kScreenW);
        EXPECT_LE(g.h, kScreenH);
        EXPECT_GE(g.x, 0);
        EXPECT_GE(g.y, 0);
        EXPECT_LE(g.x + g.w, kScreenW);
        EXPECT_LE(g.y + g.h, kScreenH);
        third.close();
        ASSERT_EQ(third.wait(), 0) << third.stderrText();
    }
    // --window wins over what was remembered.
    {
        WindowRun fourth(display(), {"--data", data.path(), "--window", "300x600", "--frames", "36000"});
        ASSERT_FALSE(fourth.window().empty()) << fourth.stderrText();
        EXPECT_EQ(fourth.geometry().w, 300);
        fourth.close();
        ASSERT_EQ(fourth.wait(), 0) << fourth.stderrText();
    }
}

// --no-save still places the window where the last run left it, and keeps nothing of this run:
// not even a size of its own is remembered.
TEST_F(DesktopWindow, ANoSaveRunReadsTheRememberedPlaceAndWritesNothing) {
    TempDir data;
    std::ofstream(data.path() + "/window.txt") << "450x650+100+80\n";
    {
        WindowRun run(display(), {"--data", data.path(), "--no-save", "--frames", "36000"});
        ASSERT_FALSE(run.window().empty()) << run.stderrText();
        // The player is told in the window, not only on the terminal.
        EXPECT_EQ(onDisplay(display(), "xdotool getwindowname " + run.window()),
                  "pelko (progress is not kept)\n");
        EXPECT_EQ(run.geometry(), kRemembered);
        run.close();
        ASSERT_EQ(run.wait(), 0) << run.stderrText();
    }
    {
        WindowRun run(display(),
                      {"--data", data.path(), "--no-save", "--window", "300x600", "--frames", "120"});
        ASSERT_FALSE(run.window().empty()) << run.stderrText();
        ASSERT_EQ(run.wait(), 0) << run.stderrText();
    }
    EXPECT_EQ(readAll(data.path() + "/window.txt"), "450x650+100+80\n");
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(data.path())) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"window.txt"});
}

// The host's own quit question (host code 99) in a window is a message box a player answers:
// Escape is "No" and the game goes on, Return is "Yes" and the game saves and ends.
TEST_F(DesktopWindow, TheHostsQuitQuestionIsAMessageBoxWhoseYesSavesAndEnds) {
    TempDir data;
    writeHouse(data.path(), false);
    const std::string ready = data.path() + "/ready.json";
    const std::string script = writeScript(data.path(), "dump " + ready + "\nwait 600\n");
    const long long started =
        static_cast<long long>(std::time(nullptr));  // the run's clock is the wall clock
    WindowRun run(display(),
                  {"--data", data.path(), "--window", "320x568", "--host-code", "99", "--script", script});
    ASSERT_FALSE(run.window().empty()) << run.stderrText();
    ASSERT_TRUE(waitForFile(ready)) << run.stderrText();
    // The box is the other top-level window with the program's title (xdotool's search does not
    // list it, so the window tree is read).
    auto box = [&] {
        for (int i = 0; i < 100; ++i) {
            std::istringstream tree(onDisplay(display(), "xwininfo -root -children"));
            for (std::string line; std::getline(tree, line);) {
                const size_t hex = line.find("0x");
                if (hex == std::string::npos || line.find("\"pelko\"", hex) == std::string::npos) continue;
                const std::string id = std::to_string(std::stoul(line.substr(hex), nullptr, 16));
                if (id != run.window()) return id;
            }
            std::this_thread::sleep_for(100ms);
        }
        return std::string();
    };
    auto answer = [&](const std::string& key) {
        const std::string id = box();
        if (id.empty()) return false;
        // The program's own window holds the focus: the box is given it first.
        onDisplay(display(), "xdotool windowfocus " + id + " key " + key);
        return true;
    };
    run.type("Escape");
    ASSERT_TRUE(answer("Escape")) << "no quit question shown\n" << run.stderrText();
    // Answered when the log says so; the second question below shows the game went on.
    for (int i = 0; i < 200 && run.stderrText().find("Quit answered no") == std::string::npos; ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(run.running()) << "\"No\" ended the game\n" << run.stderrText();
    run.type("Escape");
    ASSERT_TRUE(answer("Return")) << "no second quit question\n" << run.stderrText();
    ASSERT_EQ(run.wait(), 0) << run.stderrText();
    const std::string err = run.stderrText();
    const size_t no = err.find("Quit answered no"), yes = err.find("Quit answered yes");
    EXPECT_NE(no, std::string::npos) << err;
    EXPECT_NE(yes, std::string::npos) << err;
    EXPECT_LT(no, yes) << err;
    EXPECT_GE(storedInts(data.path())["saveTime"], started) << "saved on the way out";
}

// F12 in the program itself: the game's own capture writes a picture of the window into the data
// folder and the log names it.
TEST_F(DesktopWindow, F12SavesAScreenshotIntoTheDataFolder) {
    TempDir data;
    writeHouse(data.path(), false);
    std::string ready = data.path() + "/ready.json";
    std::string script = writeScript(data.path(), "dump " + ready + "\nwait 600\n");
    WindowRun run(display(), {"--data", data.path(), "--window", "320x568", "--script", script});
    ASSERT_FALSE(run.window().empty()) << run.stderrText();
    ASSERT_TRUE(waitForFile(ready)) << run.stderrText();
    run.type("F12");
    const std::string said = "screenshot saved to ";
    for (int i = 0; i < 100 && run.stderrText().find(said) == std::string::npos; ++i)
        std::this_thread::sleep_for(100ms);
    run.close();
    ASSERT_EQ(run.wait(), 0) << run.stderrText();
    std::string err = run.stderrText();
    size_t at = err.find(said);
    ASSERT_NE(at, std::string::npos) << err;
    fs::path file = err.substr(at + said.size(), err.find('\n', at) - at - said.size());
    EXPECT_EQ(fs::canonical(file.parent_path()), fs::canonical(data.path()));
    EXPECT_EQ(file.filename().string().rfind("screenshot-", 0), 0u) << file;
    // A PNG of the window's picture: its signature and a header of the window's size.
    std::string png = readAll(file.string());
    ASSERT_GE(png.size(), 24u) << file;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    auto be32 = [&](size_t i) {
        return (static_cast<unsigned char>(png[i]) << 24) | (static_cast<unsigned char>(png[i + 1]) << 16) |
               (static_cast<unsigned char>(png[i + 2]) << 8) | static_cast<unsigned char>(png[i + 3]);
    };
    EXPECT_EQ(be32(16), 320u);
    EXPECT_EQ(be32(20), 568u);
}

}  // namespace
