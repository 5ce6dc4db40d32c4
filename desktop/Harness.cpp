// The pelko program's run from start to end: its inputs checked before anything is opened, the
// window or the headless backends, the shell and the app, the script played, and the teardown.
#include "desktop/Harness.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>

#include "desktop/HarnessRun.h"
#include "desktop/WindowGeometry.h"
#include "engine/assets/FileUtils.h"
#ifdef PELKO_HAVE_SDL
#include "engine/backend/sdl/SdlAudioBackend.h"
#endif
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/store/SettingsStore.h"
#include "jni/NativeEntry.h"
#ifdef PELKO_HAVE_JNI
#include "jni/Exports.h"
#endif
#include "lumo/feed/NotificationController.h"

namespace pelko {
namespace fs = std::filesystem;

namespace {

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

}  // namespace

// 0 when the script reads and parses, the asset pack is one and every output can be written;
// else the run's exit status. Checked before a store is opened or made.
int Run::checkInputs(std::vector<ScriptCommand>& commands, std::string& assets) {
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
    assets = opt_.assets.empty() ? std::string(PELKO_DEFAULT_ASSETS) : opt_.assets;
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
    return 0;
}

// The window and its sound, or off-screen pictures for a headless run that takes them; 0 or the
// run's exit status.
int Run::openWindow(bool wantsPictures) {
#ifndef PELKO_HAVE_SDL
    // A phone's build (no window backend): headless only, and no renderer for pictures.
    (void)wantsPictures;
    if (headless_) return 0;
    std::fprintf(stderr, "pelko: this build has no window (built without SDL2); run with --headless\n");
    return 1;
#else
    if (headless_) {
        // Headless screenshots render off-screen with the software renderer; the pictures' sizes
        // are the same as the null backend's, so the run is the same run.
        if (wantsPictures) graphics_ = engine::SdlGraphicsBackend::createOffscreen();
        return 0;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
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
    toast_ =
        std::make_unique<DesktopToast>([raw = sdl.get()](const std::string& text) { raw->setToast(text); });
    graphics_ = std::move(sdl);
    audio_ = std::make_unique<engine::SdlAudioBackend>();
    return 0;
#endif
}

// The shell on the backends, and the saved game opened; 0 or the run's exit status.
int Run::makeShell() {
    engine::ShellOptions shell;
    shell.tempPrefix = "pelko-data";
    shell.writablePath = opt_.data;
    if (shell.writablePath.empty() && !headless_)
        shell.writablePath = engine::FileUtils::getInstance()->getWritablePath();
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
    return 0;
}

// The desktop's additions wired to the host, then the app started as the phone's host starts it.
void Run::launch() {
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
}

// The script, then --frames more, or a window played until it is closed.
void Run::play(const std::vector<ScriptCommand>& commands) {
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
    finish(endedItself);
}

// The end's screenshot and dump, then the one teardown order.
void Run::finish(bool endedItself) {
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
}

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

int Run::start() {
    std::vector<ScriptCommand> commands;
    std::string assets;
    if (int status = checkInputs(commands, assets)) return status;
    headless_ = opt_.headless;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(assets);
    if (!opt_.data.empty()) files->setWritablePath(opt_.data);
    bool wantsPictures = !opt_.screenshot.empty();
    for (const auto& c : commands)
        wantsPictures = wantsPictures || c.kind == ScriptCommand::Kind::Screenshot ||
                        c.kind == ScriptCommand::Kind::Capture;
    if (int status = openWindow(wantsPictures)) return status;
    if (int status = makeShell()) return status;
    launch();
    play(commands);
    return status_;
}

int runHarness(const HarnessOptions& options) {
    if (options.fetchFeed) return runFetchFeed(options);
    Run run(options);
    return run.start();
}

}  // namespace pelko
