// The pelko program's run from start to end: its inputs checked before anything is opened, the
// window or the headless backends, the shell and the app, the script played, and the teardown.
#include "desktop/Harness.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>

#include "desktop/DesktopTexts.h"
#include "desktop/HarnessRun.h"
#include "desktop/PackLanguage.h"
#include "desktop/QuietAlsa.h"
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

constexpr uintmax_t kScriptCap = 64u << 20;

// A script is a regular file of at most kScriptCap bytes: a device (/dev/zero) or a pipe would
// be read without end. False with the reason.
bool readScript(const std::string& path, std::string& out, std::string& why) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        why = "cannot read it";
        return false;
    }
    if (!fs::is_regular_file(st)) {
        why = "it is not a regular file";
        return false;
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kScriptCap) {
        why = "it is larger than 64 MiB";
        return false;
    }
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            why = "cannot read it";
            return false;
        }
        // Read no more than the cap even if the file grows meanwhile, in pieces: a buffer of the
        // cap's size would be zeroed first, tens of milliseconds of every launch.
        out.clear();
        out.reserve(static_cast<size_t>(size));
        char piece[1 << 15];
        while (out.size() <= kScriptCap) {
            const size_t room = static_cast<size_t>(kScriptCap) + 1 - out.size();
            in.read(piece, static_cast<std::streamsize>(std::min(sizeof piece, room)));
            if (in.gcount() <= 0) break;
            out.append(piece, static_cast<size_t>(in.gcount()));
        }
        if (in.bad()) {
            why = "cannot read it";
            return false;
        }
        if (out.size() > kScriptCap) {
            why = "it is larger than 64 MiB";
            return false;
        }
        return true;
    } catch (const std::exception&) {
        why = "cannot read it";
        return false;
    }
}

// An asset pack holds the game's main sprite sheet at its root; anything else would open a black
// window and play on a store the player cannot see.
bool isAssetPack(const std::string& dir) {
    std::error_code ec;
    // The error_code forms make a path that cannot be examined count as no pack instead of
    // throwing.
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
        // An existing file needs write permission itself; its folder's permissions do not matter
        // for replacing the contents.
        if (access(path.c_str(), W_OK) != 0) {
            why = "it is not writable";
            return false;
        }
        return true;
    }
    // A bare name such as "out.json" has an empty parent, which stands for the current folder.
    fs::path parent = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    if (!fs::is_directory(parent, ec)) {
        why = "the folder " + parent.string() + " does not exist";
        return false;
    }
    // Making a new file in a folder takes both write and search permission on it. The check itself
    // creates nothing.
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
        if (!readScript(opt_.script, text, error)) {
            std::fprintf(stderr, "pelko: cannot read the script %s: %s\n", opt_.script.c_str(),
                         error.c_str());
            return 2;
        }
        if (!parseScript(text, commands, error)) {
            std::fprintf(stderr, "pelko: %s: %s\n", opt_.script.c_str(), error.c_str());
            return 2;
        }
    }
    assets = opt_.assets;
    if (assets.empty()) {
        // A window plays in the player's language; a headless run is a replay and keeps the
        // default pack unless told.
        std::string language = opt_.language;
        if (language.empty() && !opt_.headless)
            language = localeLanguage([](const char* n) { return std::getenv(n); });
        if (language.empty()) language = PELKO_DEFAULT_LANGUAGE;
        assets = packFolder(PELKO_DEFAULT_ASSETS, PELKO_DEFAULT_LANGUAGE, language);
        if (!isAssetPack(assets) && opt_.language.empty()) {
            std::fprintf(stderr, "pelko: warning: no %s pack was built (%s); playing the %s one\n",
                         language.c_str(), assets.c_str(), PELKO_DEFAULT_LANGUAGE);
            assets = PELKO_DEFAULT_ASSETS;
        }
    } else if (!opt_.language.empty()) {
        std::fprintf(stderr, "pelko: --language and --assets both choose the pack: give one of them\n");
        return 2;
    }
    if (!isAssetPack(assets)) {
        std::fprintf(stderr, "pelko: %s is not an asset pack (no pelko.plist in it)\n", assets.c_str());
        return 1;
    }
    // The desktop's own words follow the pack's language (its language folder).
    for (const char* code : {"jp", "cn", "tw", "kr", "us"}) {
        std::error_code ec;
        if (fs::is_directory(fs::path(assets) / (std::string("localize_") + code), ec))
            setDesktopLanguage(code);
    }
    // A player's window says only what needs saying: the debug log on asking.
    const char* verboseEnv = std::getenv("PELKO_VERBOSE");
    const bool verbose = opt_.verbose || (verboseEnv && *verboseEnv && std::string(verboseEnv) != "0");
    if (!opt_.headless && !verbose) {
        engine::setLogQuiet(true);
        silenceAlsaErrors();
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
    desktop.statsHidden = true;  // F3 shows them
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
    sdl->setToastFont(PELKO_TOAST_FONT);
    sdl->setHelpText(desktopText(DesktopText::KeyHelp));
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
    } else if (store->openOutcome() == engine::SettingsStore::OpenOutcome::Unreadable) {
        // The disk failed, not the save: it is left alone and this game is not kept.
        std::fprintf(stderr,
                     "pelko: your saved game could not be read (%s); it is untouched at %s; a new game is "
                     "played and progress will not be kept\n",
                     store->openDetail().c_str(), store->getPath().c_str());
        toast_->keep(kToastSaveUnreadable.key, toastMessage(kToastSaveUnreadable, store->getPath()));
#ifdef PELKO_HAVE_SDL
        if (auto* sdl = dynamic_cast<engine::SdlGraphicsBackend*>(graphics_.get()); sdl && !headless_)
            sdl->setTitle("pelko (progress is not kept)");
#endif
        progressLost_ = true;
    } else if (!store->isWritable()) {
        std::fprintf(stderr,
                     "pelko: cannot open the saved game %s for writing; --no-save plays it without "
                     "keeping progress\n",
                     store->getPath().c_str());
        return 1;
    }
    if (store->openOutcome() == engine::SettingsStore::OpenOutcome::Damaged) {
        std::fprintf(stderr, "pelko: your saved game was damaged: %s\n", store->openDetail().c_str());
        const engine::SettingsStore::DamageReport& d = store->damageReport();
        toast_->show(damagedSaveMessage(d.gameKept, d.read, d.total, d.movedTo, store->getPath()), 15.0);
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
        host_.setQuitAsker(
            [sdl] { return sdl->askYesNo("pelko", desktopText(DesktopText::QuitQuestion).c_str()); });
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
        watchSaves();
        if (!running) {
            endedItself = true;
            break;
        }
    }
    if (!endedItself) {
        if (clockHasRoom(opt_.frames, "--frames " + std::to_string(opt_.frames)))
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

    watchSaves();
    if (!toldSaveFailure_.empty() || progressLost_) {
        if (progressLost_)
            std::fprintf(stderr,
                         "pelko: progress of this game was not kept (the saved game could not be read)\n");
        else
            std::fprintf(stderr, "pelko: the last save did not reach the disk (%s)\n",
                         toldSaveFailure_.c_str());
        if (status_ == 0) status_ = 1;
    }
    ads_.reset();
    host_.stopVideo();
    rememberWindow();
    // No answer arrives after the run; then the one teardown order, the backends after it.
    engine::HttpClient::destroyInstance();
    shell_.reset();
}

void Run::watchSaves() {
    if (!toast_ || opt_.noSave) return;
    const std::string& failure = engine::SettingsStore::getInstance()->saveFailure();
    if (failure == toldSaveFailure_) return;
    if (failure.empty()) {
        toast_->clear(kToastSaveFailed.key);
    } else if (toldSaveFailure_.empty()) {
        std::fprintf(stderr,
                     "pelko: progress could not be saved (%s); the save is %s; tried again at each save\n",
                     failure.c_str(), engine::SettingsStore::getInstance()->getPath().c_str());
        toast_->keep(kToastSaveFailed.key, toastMessage(kToastSaveFailed, failure));
    }
    toldSaveFailure_ = failure;
}

void Run::rememberWindow() {
#ifdef PELKO_HAVE_SDL
    // --no-save writes nothing into the data folder; the remembered place was only read.
    if (opt_.noSave) return;
    auto* sdl = dynamic_cast<engine::SdlGraphicsBackend*>(graphics_.get());
    // The cast gives null when there is no backend or another one. Outside windowed mode the size
    // remembered earlier is left as it was.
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
    // Decided before a Run is made, so a fetch opens no window, shell or script; of the options it
    // uses only the feed's server and certificate file.
    if (options.fetchFeed) return runFetchFeed(options);
    Run run(options);
    return run.start();
}

}  // namespace pelko
