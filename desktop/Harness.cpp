#include "desktop/Harness.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "desktop/DesktopAds.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopNotifications.h"
#include "desktop/DesktopPush.h"
#include "desktop/StateDump.h"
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
#include "engine/store/SettingsStore.h"
#include "jni/Exports.h"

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
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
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
        } else if (a == "--ads") {
            out.ads = true;
        } else if (a == "--assets" || a == "--data" || a == "--script" || a == "--screenshot" || a == "--dump") {
            if (!next(v)) return false;
            if (v.empty()) {
                error = a + " needs a non-empty value";
                return false;
            }
            (a == "--assets"   ? out.assets
             : a == "--data"   ? out.data
             : a == "--script" ? out.script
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
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    return true;
}

namespace {

class Run {
public:
    explicit Run(const HarnessOptions& o) : opt_(o) {}
    int start();

private:
    void frame();
    bool ended() const { return engine::Director::getInstance()->isEnded(); }
    bool execute(const ScriptCommand& c);
    void writeDump(const std::string& path);
    void screenshot(const std::string& path);
    void interactive();
    // A window that SDL could only open off-screen (no display): nobody would see it.
    bool offscreenWindow() const;

    const HarnessOptions& opt_;
    bool headless_ = true;
    std::unique_ptr<VirtualClock> clock_;
    std::unique_ptr<engine::GraphicsBackend> graphics_;
    std::unique_ptr<engine::AudioBackend> audio_;
    DesktopHost host_;
    // The push preference's desktop notification (an addition of the desktop program).
    std::unique_ptr<DesktopNotifications> notifications_;
    DesktopPush push_;
    std::unique_ptr<DesktopAds> ads_;
    engine::Application* app_ = nullptr;
    int status_ = 0;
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
    if (ads_) ads_->update();
    push_.update();
    notifications_->poll(engine::Clock::now().seconds);
}

bool Run::offscreenWindow() const {
#ifdef PELKO_HAVE_SDL
    if (auto* sdl = dynamic_cast<engine::SdlGraphicsBackend*>(graphics_.get())) {
        std::string driver = sdl->videoDriver();
        return driver == "offscreen" || driver == "dummy";
    }
#endif
    return false;
}

void Run::interactive() {
    while (!ended()) frame();
}

void Run::writeDump(const std::string& path) {
    bool finite = true;
    std::vector<DumpNotification> notifications;
    for (const auto& n : notifications_->entries()) notifications.push_back({n.tag, n.message, n.dueClock});
    std::string json = buildStateDump(host_.takeCommands(), notifications, finite);
    if (!finite) {
        // A NaN or infinity in the state is a bug: say so rather than write a broken dump.
        std::fprintf(stderr, "pelko: the state holds a NaN or an infinity; dump %s not written\n", path.c_str());
        status_ = 3;
        return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json << '\n';
    if (!out) std::fprintf(stderr, "pelko: cannot write the dump %s\n", path.c_str());
}

void Run::screenshot(const std::string& path) {
    engine::ImageData image;
    if (!engine::Director::getInstance()->renderToImage(image)) {
        std::fprintf(stderr, "pelko: this build cannot render a screenshot (%s)\n", path.c_str());
        return;
    }
    engine::savePNG(image, path);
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
        case K::Down: events->touchBegan(0, {c.x, c.y}); break;
        case K::Move: events->touchMoved(0, {c.x, c.y}); break;
        case K::Up: events->touchEnded(0, {c.x, c.y}); break;
        case K::Back: events->keyReleased(engine::KeyCode::KEY_BACK); break;
        case K::Background: app_->applicationDidEnterBackground(); break;
        case K::Foreground: app_->applicationWillEnterForeground(); break;
        case K::Advance:
            if (clock_) clock_->advance(c.microseconds);
            break;
        case K::Host: Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC(nullptr, nullptr, static_cast<int>(c.count)); break;
        case K::Dump: writeDump(c.path); break;
        case K::Screenshot: screenshot(c.path); break;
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

#ifdef PELKO_HAVE_SDL
    headless_ = opt_.headless;
#else
    headless_ = true;
    if (!opt_.headless) std::fprintf(stderr, "pelko: this build has no window yet; running headless\n");
#endif

    std::string data = opt_.data;
    std::string tempData;
    if (data.empty() && headless_) {
        char pattern[] = "/tmp/pelko-data-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::fprintf(stderr, "pelko: cannot make a temporary data folder\n");
            return 2;
        }
        data = tempData = pattern;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(opt_.assets.empty() ? std::string(PELKO_DEFAULT_ASSETS) : opt_.assets);
    if (!data.empty()) files->setWritablePath(data);
    std::error_code ec;
    fs::create_directories(files->getWritablePath(), ec);

    if (headless_ || opt_.epoch) {
        clock_ = std::make_unique<VirtualClock>(opt_.epoch.value_or(kDefaultEpoch));
        VirtualClock* clock = clock_.get();
        engine::Clock::setSource([clock] { return engine::WallTime{clock->seconds(), clock->microsecondPart()}; });
    }
    if (opt_.seed || headless_) engine::RandomSeed::setOverride(true, opt_.seed.value_or(1));
    engine::TextureCache::getInstance()->setLoadDelayFrames(opt_.loadDelay.value_or(headless_ ? 1 : 0));

    bool wantsPictures = !opt_.screenshot.empty();
    for (const auto& c : commands) wantsPictures = wantsPictures || c.kind == ScriptCommand::Kind::Screenshot;
#ifdef PELKO_HAVE_SDL
    if (!headless_) {
        engine::SdlGraphicsBackend::WindowOptions window;
        window.width = opt_.windowWidth;
        window.height = opt_.windowHeight;
        graphics_ = engine::SdlGraphicsBackend::createWindowed(window);
        if (!graphics_) {
            std::fprintf(stderr, "pelko: cannot open a window; running headless\n");
            headless_ = true;
        } else {
            audio_ = std::make_unique<engine::SdlAudioBackend>();
        }
    }
    // Headless screenshots render off-screen with the software renderer; the pictures' sizes
    // are the same as the null backend's, so the run is the same run.
    if (headless_ && wantsPictures) graphics_ = engine::SdlGraphicsBackend::createOffscreen();
#endif
    if (!graphics_) graphics_ = std::make_unique<engine::NullGraphicsBackend>();
    if (!audio_) audio_ = std::make_unique<engine::NullAudioBackend>();
    engine::Director::getInstance()->setBackend(graphics_.get());
    engine::AudioEngine::getInstance()->setBackend(audio_.get());
    notifications_ = std::make_unique<DesktopNotifications>(!headless_);
    host_.useNotifications(notifications_.get());
    engine::HostBridge::set(&host_);

    pelko_android_app_init(nullptr, nullptr);
    app_ = engine::Application::getInstance();
    app_->applicationDidFinishLaunching();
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
            if (offscreenWindow()) {
                std::fprintf(stderr,
                             "pelko: there is no display to show the window on; set DISPLAY, or run "
                             "--headless with --frames N --screenshot FILE\n");
            } else {
                interactive();
            }
        }
        endedItself = ended();
    }
    if (!opt_.screenshot.empty()) screenshot(opt_.screenshot);
    if (endedItself) {
        if (!opt_.dump.empty()) writeDump(opt_.dump);
    } else {
        if (!opt_.dump.empty()) writeDump(opt_.dump);
        // The player leaves the app.
        app_->applicationDidEnterBackground();
    }

    ads_.reset();
    delete app_;
    engine::Director::getInstance()->purge();
    engine::SettingsStore::destroyInstance();
    engine::HostBridge::set(nullptr);
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    engine::Director::getInstance()->setBackend(nullptr);
    engine::Clock::setSource(nullptr);
    if (!tempData.empty()) fs::remove_all(tempData, ec);
    return status_;
}

}  // namespace

int runHarness(const HarnessOptions& options) {
    Run run(options);
    return run.start();
}

}  // namespace pelko
