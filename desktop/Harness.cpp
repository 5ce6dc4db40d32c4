#include "desktop/Harness.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include <unistd.h>

#include "desktop/DesktopAds.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopKeys.h"
#include "desktop/DesktopNotifications.h"
#include "desktop/DesktopPush.h"
#include "desktop/DesktopToast.h"
#include "desktop/StateDump.h"
#include "desktop/WindowGeometry.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "jni/NativeEntry.h"
#ifdef PELKO_HAVE_JNI
#include "jni/Exports.h"
#endif
#include "lumo/feed/NotificationController.h"
#include "lumo/util/Util.h"

#ifdef PELKO_HAVE_SDL
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "engine/backend/sdl/SdlGraphicsBackend.h"
#endif

namespace pelko {
namespace fs = std::filesystem;

namespace {

bool parseInt64(const std::string& s, int64_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool readFile(const std::string& path, std::string& out) {
    // A folder opens as a stream and throws on the first read.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    } catch (const std::ios_base::failure&) {
        return false;
    }
}

// The host's numeric callback, through the export when this build has the JNI library.
void hostCode(int code) {
#ifdef PELKO_HAVE_JNI
    Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC(nullptr, nullptr, code);
#else
    pelko_native_host_code(code);
#endif
}

constexpr float kFrameDt = 1.0f / 60.0f;
constexpr int64_t kDefaultEpoch = 1800000000;

}  // namespace

bool parseArguments(const std::vector<std::string>& args, HarnessOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        int64_t n = 0;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--no-save") {
            out.noSave = true;
        } else if (a == "--ads") {
            out.ads = true;
        } else if (a == "--assets" || a == "--data" || a == "--script" || a == "--screenshot" ||
                   a == "--dump") {
            if (!next(v)) return false;
            if (v.empty()) {
                error = a + " needs a non-empty value";
                return false;
            }
            (a == "--assets"       ? out.assets
             : a == "--data"       ? out.data
             : a == "--script"     ? out.script
             : a == "--screenshot" ? out.screenshot
                                   : out.dump) = v;
        } else if (a == "--epoch") {
            if (!next(v)) return false;
            if (!parseInt64(v, n) || n < 0 || n > INT32_MAX) {
                error = "--epoch takes whole seconds from 0 to 2147483647, not '" + v + "'";
                return false;
            }
            out.epoch = n;
        } else if (a == "--seed") {
            if (!next(v)) return false;
            if (!parseInt64(v, n) || n < 0 || n > UINT32_MAX) {
                error = "--seed takes an integer from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            out.seed = static_cast<uint32_t>(n);
        } else if (a == "--load-delay") {
            if (!next(v)) return false;
            if (!parseInt64(v, n) || n < 0 || n > 100000) {
                error = "--load-delay takes a frame count from 0 to 100000, not '" + v + "'";
                return false;
            }
            out.loadDelay = static_cast<int>(n);
        } else if (a == "--frames") {
            if (!next(v)) return false;
            if (!parseInt64(v, n) || n < 0 || n > 100000000) {
                error = "--frames takes a frame count from 0 to 100000000, not '" + v + "'";
                return false;
            }
            out.frames = n;
        } else if (a == "--window") {
            if (!next(v)) return false;
            size_t x = v.find('x');
            int64_t w = 0, h = 0;
            if (x == std::string::npos || !parseInt64(v.substr(0, x), w) || !parseInt64(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--window takes WIDTHxHEIGHT (64 … 8192 each), not '" + v + "'";
                return false;
            }
            out.windowWidth = static_cast<int>(w);
            out.windowHeight = static_cast<int>(h);
            out.windowGiven = true;
        } else if (a == "--fetch-feed") {
            out.fetchFeed = true;
        } else if (a == "--feed-server") {
            if (!next(v)) return false;
            size_t scheme = v.find("://");
            std::string s = scheme == std::string::npos ? "" : v.substr(0, scheme);
            if ((s != "http" && s != "https") || v.size() == scheme + 3) {
                error = "--feed-server takes an http:// or https:// address, not '" + v + "'";
                return false;
            }
            out.feedServer = v;
        } else if (a == "--feed-ca") {
            if (!next(v)) return false;
            std::ifstream probe(v);
            if (v.empty() || !probe) {
                error = "--feed-ca needs a readable certificate file, not '" + v + "'";
                return false;
            }
            out.feedCa = v;
        } else if (a == "--host-code") {
            if (!next(v)) return false;
            if (!parseInt64(v, n) || n < INT32_MIN || n > INT32_MAX) {
                error = "--host-code takes an integer code, not '" + v + "'";
                return false;
            }
            out.hostCodes.push_back(static_cast<int>(n));
        } else if (a == "--answer-quit") {
            if (!next(v)) return false;
            if (v != "yes" && v != "no") {
                error = "--answer-quit takes yes or no, not '" + v + "'";
                return false;
            }
            out.answerQuit = v == "yes";
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    return true;
}

std::string usageText() {
    return "usage: pelko [options]\n"
           "  --assets DIR        play with the asset pack in DIR (default: the generated pack)\n"
           "  --data DIR          keep the saved game in DIR\n"
           "  --headless          no window and no sound; a virtual clock (a replay)\n"
           "  --window WxH        the window's size (otherwise the size it had last time)\n"
           "  --script FILE       run the commands in FILE (see tests/scenarios/prologue.script)\n"
           "  --frames N          run N frames after the script\n"
           "  --screenshot FILE   save the last frame as PNG\n"
           "  --dump FILE         write the game's state as JSON at the end\n"
           "  --epoch SECONDS     a virtual wall clock starting at SECONDS\n"
           "  --seed N            seed the game's random numbers\n"
           "  --load-delay N      asynchronous loads complete after N frames\n"
           "  --no-save           read the saved game, write nothing (progress is not kept)\n"
           "  --host-code CODE    send a host code at launch (repeatable: 98, 99, 100)\n"
           "  --answer-quit yes|no  answer the host's quit question without asking\n"
           "  --fetch-feed        fetch the announcement feed once and print its entries\n"
           "  --feed-server URL   the feed's server;  --feed-ca FILE  one more HTTPS authority\n"
           "  --ads               the ad placeholders on, driven as a demo\n"
           "  --help, --version\n"
           "In the window: the mouse is the finger, Esc the back key, F1 shows the keys,\n"
           "F3 the statistics, F11 full screen, F12 a screenshot, M mutes music and sound effects.\n"
           "Exit status: 0 done, 1 could not do what was asked, 2 bad arguments or script.\n";
}

std::string versionText() {
    return std::string("pelko ") + PELKO_VERSION + "\n";
}

namespace {

// An asset pack holds the game's main sprite sheet at its root; anything else would open a black
// window and play on a store the player cannot see.
bool isAssetPack(const std::string& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec) && fs::is_regular_file(fs::path(dir) / "pelko.plist", ec);
}

// Whether a file can be written at path (made there, or an existing file replaced), checked
// before the run so that a typo fails at once rather than after a long script.
bool canWriteFile(const std::string& path, std::string& why) {
    std::error_code ec;
    fs::path p(path);
    if (fs::exists(p, ec)) {
        if (fs::is_directory(p, ec)) {
            why = "it is a folder";
            return false;
        }
        if (access(path.c_str(), W_OK) != 0) {
            why = "it is not writable";
            return false;
        }
        return true;
    }
    fs::path parent = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    if (!fs::is_directory(parent, ec)) {
        why = "the folder " + parent.string() + " does not exist";
        return false;
    }
    if (access(parent.c_str(), W_OK | X_OK) != 0) {
        why = "the folder " + parent.string() + " is not writable";
        return false;
    }
    return true;
}

class Run {
public:
    explicit Run(const HarnessOptions& o) : opt_(o) {}
    int start();

private:
    void frame();
    bool ended() const { return engine::Director::getInstance()->isEnded(); }
    // The window's renderer is made in the first frame; a window that cannot draw ends the run.
    bool windowFailed() const {
#ifdef PELKO_HAVE_SDL
        if (headless_) return false;
        auto* sdl = dynamic_cast<engine::SdlGraphicsBackend*>(graphics_.get());
        return sdl && sdl->failed();
#else
        return false;
#endif
    }
    bool execute(const ScriptCommand& c);
    void writeDump(const std::string& path);
    void screenshot(const std::string& path);
    void capture(const std::string& path);
    void listenForScreenshotKey();
    void interactive();
#ifdef PELKO_HAVE_SDL
    // The desktop keys the window does not handle itself (M).
    void desktopKey(char key);
#endif
    void rememberWindow();

    const HarnessOptions& opt_;
    bool headless_ = true;
    std::unique_ptr<VirtualClock> clock_;
    std::unique_ptr<engine::GraphicsBackend> graphics_;
    std::unique_ptr<engine::AudioBackend> audio_;
    DesktopHost host_;
    // The push preference's desktop notification (an addition of the desktop program).
    std::unique_ptr<DesktopNotifications> notifications_;
    DesktopPush push_;
    std::unique_ptr<engine::HeadlessShell> shell_;
    std::unique_ptr<DesktopAds> ads_;
    // Messages over the picture in a window; headless it only keeps the text.
    std::unique_ptr<DesktopToast> toast_;
    engine::Application* app_ = nullptr;
    int status_ = 0;
    std::vector<std::string> pendingCaptures_;
    std::chrono::steady_clock::time_point lastFrame_ = std::chrono::steady_clock::now();
};

void Run::frame() {
    if (clock_) clock_->tick();
    if (!headless_) {
        // Closing the window runs the background hook in the backend; then the app ends.
        if (!graphics_->pollEvents()) {
            engine::Director::getInstance()->end();
            return;
        }
        // Logic keeps its fixed step; the window is paced to it in real time.
        auto due = lastFrame_ + std::chrono::microseconds(16667);
        std::this_thread::sleep_until(due);
        lastFrame_ = std::max(due, std::chrono::steady_clock::now() - std::chrono::milliseconds(100));
    }
    engine::Director::getInstance()->mainLoop(kFrameDt);
    if (windowFailed()) {
        engine::Director::getInstance()->end();
        return;
    }
    if (ads_) ads_->update();
    if (toast_) toast_->update();
    push_.update();
    notifications_->poll(engine::Clock::now().seconds);
}

void Run::interactive() {
    while (!ended()) frame();
}

void Run::writeDump(const std::string& path) {
    bool finite = true;
    std::vector<DumpNotification> notifications;
    for (const auto& n : notifications_->entries()) notifications.push_back({n.tag, n.message, n.dueClock});
    std::string json = buildStateDump(host_.takeCommands(), notifications, finite, host_.videoRemaining());
    if (!finite) {
        // A NaN or infinity in the state is a bug: say so rather than write a broken dump.
        std::fprintf(stderr, "pelko: the state holds a NaN or an infinity; dump %s not written\n",
                     path.c_str());
        status_ = 3;
        return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "pelko: cannot write the dump %s\n", path.c_str());
        if (status_ == 0) status_ = 1;
    }
}

void Run::screenshot(const std::string& path) {
    engine::ImageData image;
    if (!engine::Director::getInstance()->renderToImage(image)) {
        std::fprintf(stderr, "pelko: this build cannot render a screenshot (%s)\n", path.c_str());
        if (status_ == 0) status_ = 1;
        return;
    }
    if (!engine::savePNG(image, path)) {
        std::fprintf(stderr, "pelko: cannot write the screenshot %s\n", path.c_str());
        if (status_ == 0) status_ = 1;
    }
}

#ifdef PELKO_HAVE_SDL
void Run::desktopKey(char key) {
    if (key == 'm') toggleMute();
}
#endif

void Run::rememberWindow() {
#ifdef PELKO_HAVE_SDL
    // --no-save writes nothing into the data folder; the remembered place was only read.
    if (opt_.noSave) return;
    auto* sdl = dynamic_cast<engine::SdlGraphicsBackend*>(graphics_.get());
    if (!sdl || !sdl->isWindowed()) return;
    WindowGeometry g;
    if (!sdl->windowedGeometry(g.x, g.y, g.width, g.height)) return;
    std::string error;
    if (!writeWindowGeometry(engine::FileUtils::getInstance()->getWritablePath(), g, error))
        engine::log("desktop", "window size not remembered: %s", error.c_str());
#endif
}

void Run::capture(const std::string& path) {
    // Relative to where the run started, as dump and screenshot files are.
    std::string file = fs::absolute(path).string();
    pendingCaptures_.push_back(file);
    lumo::Util::captureScreen(
        [this, file](bool ok, const std::string&) {
            std::erase(pendingCaptures_, file);
            if (!ok) {
                std::fprintf(stderr, "pelko: capture %s not written\n", file.c_str());
                status_ = 1;
            }
        },
        file);
}

void Run::listenForScreenshotKey() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::KeyCode key, engine::Event*) {
        if (key != engine::KeyCode::KEY_F12) return;
        char stamp[32] = "screenshot";
        std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "screenshot-%Y%m%d-%H%M%S", &local);
        std::string folder = engine::FileUtils::getInstance()->getWritablePath();
        std::string name = std::string(stamp) + ".png";
        for (int n = 2; fs::exists(folder + name); ++n)
            name = std::string(stamp) + "-" + std::to_string(n) + ".png";
        lumo::Util::captureScreen(
            [](bool ok, const std::string& file) {
                if (ok)
                    engine::log("desktop", "screenshot saved to %s", file.c_str());
                else
                    engine::log("desktop", "screenshot not saved (%s)",
                                file.empty() ? "no frame" : file.c_str());
            },
            name);
    };
    // Before the scenes' own listeners, and kept when a scene is replaced.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, -1000);
}

bool Run::execute(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    engine::Director* d = engine::Director::getInstance();
    engine::EventDispatcher* events = d->getEventDispatcher();
    switch (c.kind) {
        case K::Frames:
            for (int64_t i = 0; i < c.count && !ended(); ++i) frame();
            break;
        case K::Wait:
            for (int64_t i = 0, n = framesForWait(c.microseconds); i < n && !ended(); ++i) frame();
            break;
        case K::Tap:
            events->touchBegan(0, {c.x, c.y});
            events->touchEnded(0, {c.x, c.y});
            if (!ended()) frame();
            break;
        case K::Down:
            events->touchBegan(0, {c.x, c.y});
            break;
        case K::Move:
            events->touchMoved(0, {c.x, c.y});
            break;
        case K::Up:
            events->touchEnded(0, {c.x, c.y});
            break;
        case K::Back:
            events->keyReleased(engine::KeyCode::KEY_BACK);
            break;
        case K::Background:
            app_->applicationDidEnterBackground();
            break;
        case K::Foreground:
            app_->applicationWillEnterForeground();
            break;
        case K::Advance:
            if (clock_) clock_->advance(c.microseconds);
            break;
        case K::Host:
            hostCode(static_cast<int>(c.count));
            break;
        case K::Dump:
            writeDump(c.path);
            break;
        case K::Screenshot:
            screenshot(c.path);
            break;
        case K::Capture:
            capture(c.path);
            break;
        case K::Kill:
            std::fflush(nullptr);
            std::raise(SIGKILL);
            break;
        case K::Quit:
            app_->applicationDidEnterBackground();
            d->end();
            break;
    }
    return !ended();
}

int Run::start() {
    std::vector<ScriptCommand> commands;
    if (!opt_.script.empty()) {
        std::string text, error;
        if (!readFile(opt_.script, text)) {
            std::fprintf(stderr, "pelko: cannot read the script %s\n", opt_.script.c_str());
            return 2;
        }
        if (!parseScript(text, commands, error)) {
            std::fprintf(stderr, "pelko: %s: %s\n", opt_.script.c_str(), error.c_str());
            return 2;
        }
    }

    // Everything that would make the run fail is checked before a store is opened or made.
    std::string assets = opt_.assets.empty() ? std::string(PELKO_DEFAULT_ASSETS) : opt_.assets;
    if (!isAssetPack(assets)) {
        std::fprintf(stderr, "pelko: %s is not an asset pack (no pelko.plist in it)\n", assets.c_str());
        return 1;
    }
    std::vector<std::pair<const char*, std::string>> outputs;
    if (!opt_.dump.empty()) outputs.emplace_back("dump", opt_.dump);
    if (!opt_.screenshot.empty()) outputs.emplace_back("screenshot", opt_.screenshot);
    for (const auto& c : commands) {
        if (c.kind == ScriptCommand::Kind::Dump) outputs.emplace_back("dump", c.path);
        if (c.kind == ScriptCommand::Kind::Screenshot) outputs.emplace_back("screenshot", c.path);
    }
    for (const auto& [what, path] : outputs) {
        std::string why;
        if (!canWriteFile(path, why)) {
            std::fprintf(stderr, "pelko: cannot write the %s %s: %s\n", what, path.c_str(), why.c_str());
            return 1;
        }
    }

#ifdef PELKO_HAVE_SDL
    headless_ = opt_.headless;
#else
    headless_ = true;
    if (!opt_.headless) {
        std::fprintf(stderr, "pelko: this build has no window (built without SDL2); run with --headless\n");
        return 1;
    }
#endif

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(assets);
    if (!opt_.data.empty()) files->setWritablePath(opt_.data);

    bool wantsPictures = !opt_.screenshot.empty();
    for (const auto& c : commands)
        wantsPictures = wantsPictures || c.kind == ScriptCommand::Kind::Screenshot ||
                        c.kind == ScriptCommand::Kind::Capture;
#ifdef PELKO_HAVE_SDL
    if (!headless_) {
        engine::SdlGraphicsBackend::WindowOptions window;
        engine::SdlGraphicsBackend::DesktopOptions desktop;
        // The window says it too: a player rarely reads the terminal.
        desktop.title = opt_.noSave ? "pelko (progress is not kept)" : "pelko";
        window.width = opt_.windowWidth;
        window.height = opt_.windowHeight;
        if (!opt_.windowGiven) {
            if (auto g = readWindowGeometry(files->getWritablePath())) {
                window.width = g->width;
                window.height = g->height;
                desktop.x = g->x;
                desktop.y = g->y;
            }
        }
        auto sdl = engine::SdlGraphicsBackend::createWindowed(window, desktop);
        if (!sdl) {
            std::fprintf(stderr,
                         "pelko: cannot open a window (see the lines above); run with --headless to play "
                         "without one\n");
            return 1;
        }
        std::string driver = sdl->videoDriver();
        if (driver == "offscreen" || driver == "dummy") {
            // SDL's stand-in for a missing display: nobody would see the window.
            std::fprintf(stderr,
                         "pelko: there is no display to open a window on; set DISPLAY, or run --headless "
                         "(with --frames N --screenshot FILE to see a frame)\n");
            return 1;
        }
        sdl->setKeyHandler([this](char key) { desktopKey(key); });
        toast_ = std::make_unique<DesktopToast>(
            [raw = sdl.get()](const std::string& text) { raw->setToast(text); });
        graphics_ = std::move(sdl);
        audio_ = std::make_unique<engine::SdlAudioBackend>();
    }
    // Headless screenshots render off-screen with the software renderer; the pictures' sizes
    // are the same as the null backend's, so the run is the same run.
    if (headless_ && wantsPictures) graphics_ = engine::SdlGraphicsBackend::createOffscreen();
#endif

    engine::ShellOptions shell;
    shell.tempPrefix = "pelko-data";
    shell.writablePath = opt_.data;
    if (shell.writablePath.empty() && !headless_) shell.writablePath = files->getWritablePath();
    // Nothing is written with --no-save, not even the data folder.
    shell.createWritablePath = !opt_.noSave;
    if (headless_ || opt_.epoch) {
        clock_ = std::make_unique<VirtualClock>(opt_.epoch.value_or(kDefaultEpoch));
        VirtualClock* clock = clock_.get();
        shell.clock = [clock] { return engine::WallTime{clock->seconds(), clock->microsecondPart()}; };
    }
    if (opt_.seed || headless_) shell.seed = opt_.seed.value_or(1);
    shell.loadDelayFrames = opt_.loadDelay.value_or(headless_ ? 1 : 0);
    shell.host = &host_;

    if (!toast_) toast_ = std::make_unique<DesktopToast>(nullptr);
    shell.graphics = graphics_.get();
    shell.audio = audio_.get();
    shell_ = std::make_unique<engine::HeadlessShell>(shell);
    if (!shell_->ok()) {
        std::fprintf(stderr, "pelko: cannot make a temporary data folder\n");
        return 2;
    }
    // Progress that cannot be kept is said before anything runs, never found out later.
    if (opt_.noSave) engine::SettingsStore::setSharedAccess(engine::SettingsStore::Access::ReadOnly);
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    if (opt_.noSave) {
        std::fprintf(stderr, "pelko: --no-save: the saved game is only read; progress will not be kept\n");
    } else if (!store->isWritable()) {
        std::fprintf(stderr,
                     "pelko: cannot open the saved game %s for writing; --no-save plays it without "
                     "keeping progress\n",
                     store->getPath().c_str());
        return 1;
    }
    notifications_ = std::make_unique<DesktopNotifications>(!headless_);
    host_.useNotifications(notifications_.get());
    host_.setQuitAnswer(opt_.answerQuit);
#ifdef PELKO_HAVE_SDL
    if (auto* sdl = dynamic_cast<engine::SdlGraphicsBackend*>(graphics_.get()); sdl && !headless_)
        host_.setQuitAsker([sdl] { return sdl->askYesNo("pelko", "Quit the game?"); });
#endif

    if (!opt_.feedServer.empty()) lumo::NotificationController::setServerAddress(opt_.feedServer);
    if (!opt_.feedCa.empty()) engine::HttpClient::getInstance()->setSSLVerification(opt_.feedCa);

#ifdef PELKO_HAVE_JNI
    pelko_android_app_init(nullptr, nullptr);
#else
    pelko_native_init();
#endif
    app_ = engine::Application::getInstance();
    shell_->launch(app_);
    if (!headless_) listenForScreenshotKey();
    // As a host that enables features at start; each takes effect in the first frame.
    for (int code : opt_.hostCodes) hostCode(code);
    if (opt_.ads) {
        ads_ = std::make_unique<DesktopAds>(host_);
        ads_->startDemo();
    }

    bool endedItself = false;
    for (const auto& c : commands) {
        const bool running = execute(c);
        push_.update();
        if (!running) {
            endedItself = true;
            break;
        }
    }
    if (!endedItself) {
        for (int64_t i = 0; i < opt_.frames && !ended(); ++i) frame();
        // A window with nothing scripted is played until it is closed.
        if (!headless_ && commands.empty() && opt_.frames == 0) {
            interactive();
        }
        endedItself = ended();
    }
    if (windowFailed()) {
        // Nothing ran: no screenshot, capture or dump to speak of.
        std::fprintf(stderr,
                     "pelko: cannot draw in the window (see the lines above); run with --headless to play "
                     "without one\n");
        status_ = 1;
    } else {
        if (!opt_.screenshot.empty()) screenshot(opt_.screenshot);
        for (const std::string& file : pendingCaptures_) {
            std::fprintf(
                stderr,
                "pelko: capture %s never ran: no frame was drawn after it, or a later capture replaced it\n",
                file.c_str());
            status_ = 1;
        }
        if (!opt_.dump.empty()) writeDump(opt_.dump);
        // The player leaves the app.
        if (!endedItself) app_->applicationDidEnterBackground();
    }

    ads_.reset();
    host_.stopVideo();
    rememberWindow();
    // No answer arrives after the run; then the one teardown order, the backends after it.
    engine::HttpClient::destroyInstance();
    shell_.reset();
    return status_;
}

}  // namespace

int runHarness(const HarnessOptions& options) {
    if (options.fetchFeed) return runFetchFeed(options);
    Run run(options);
    return run.start();
}

}  // namespace pelko
