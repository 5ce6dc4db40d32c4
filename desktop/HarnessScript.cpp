// The script runner of the pelko program: each command of a script (frames, touches, keys,
// host codes, dumps, screenshots, captures) played on the running app, and the frames between.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "desktop/DesktopKeys.h"
#include "desktop/DesktopTexts.h"
#include "desktop/HarnessRun.h"
#include "desktop/ProgressOverlay.h"
#include "desktop/StateDump.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/WholeFile.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "jni/NativeEntry.h"
#ifdef PELKO_HAVE_JNI
#include "jni/Exports.h"
#endif
#include "lumo/util/Util.h"

namespace pelko {
namespace fs = std::filesystem;

// The host's numeric callback, through the export when this build has the JNI library.
void hostCode(int code) {
#ifdef PELKO_HAVE_JNI
    // No Java caller exists here, so the JNI environment and object arguments are null; the export
    // must not use them on this path.
    Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC(nullptr, nullptr, code);
#else
    pelko_native_host_code(code);
#endif
}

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
        // Normally the due time is kept, not the waking time, so late wake-ups do not add up.
        // After a stall the schedule restarts at most 100 ms in the past: after two seconds of
        // standstill about six frames run without sleeping, not 120.
        lastFrame_ = std::max(due, std::chrono::steady_clock::now() - std::chrono::milliseconds(100));
    }
    engine::Director::getInstance()->mainLoop(kFrameDt);
    if (windowFailed()) {
        engine::Director::getInstance()->end();
        return;
    }
    // ads_ and toast_ may be null; notifications_ is used unchecked, so it has to exist before the
    // first frame.
    if (ads_) ads_->update();
    watchSaves();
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
        // Set unconditionally, where the write failure below and those in screenshot only replace
        // a 0, so a later one of those does not hide the 3.
        status_ = 3;
        return;
    }
    const bool written = engine::writeWhole(path, [&](const std::string& target) {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << json << '\n';
        // Closing before the test matters: buffered bytes may be written only here, and a full
        // disk then shows in the stream's state, which is the result handed back to writeWhole.
        out.close();
        return static_cast<bool>(out);
    });
    if (!written) {
        std::fprintf(stderr, "pelko: cannot write the dump %s\n", path.c_str());
        if (status_ == 0) status_ = 1;
    }
}

void Run::screenshot(const std::string& path) {
    engine::ImageData image;
    // Renders on the spot, so the script's next command finds the file done or the failure
    // recorded; capture instead gets its result in a callback.
    if (!engine::Director::getInstance()->renderToImage(image)) {
        std::fprintf(stderr, "pelko: this build cannot render a screenshot (%s)\n", path.c_str());
        if (status_ == 0) status_ = 1;
        return;
    }
    // Written whole or not at all, as every picture the engine saves.
    if (!engine::savePNG(image, path)) {
        std::fprintf(stderr, "pelko: cannot write the screenshot %s\n", path.c_str());
        if (status_ == 0) status_ = 1;
    }
}

#ifdef PELKO_HAVE_SDL
void Run::desktopKey(char key) {
    if (key == engine::SdlGraphicsBackend::kKeyF2 && toast_) {
        // Read-only: shown while F2 is on, brought up to date at every press.
        progressShown_ = !progressShown_;
        if (progressShown_) {
            toast_->keep("progress", progressText());
        } else {
            toast_->clear("progress");
        }
        return;
    }
    // toggleMute stands before toast_, so the key works without a toast; the message needs both.
    // The setting is read after the toggle to choose the wording.
    if (key == 'm' && toggleMute() && toast_) {
        const bool on = engine::SettingsStore::getInstance()->getBoolForKey("Bgm");
        toast_->show(desktopText(on ? DesktopText::SoundOn : DesktopText::SoundOff), 2.5);
    }
}
#endif

void Run::capture(const std::string& path) {
    // Relative to where the run started, as dump and screenshot files are.
    std::string file = fs::absolute(path).string();
    // Listed before the request is made, so the callback finds its entry whenever it runs. The
    // callback holds this and its own copy of file: the Run has to outlive a pending capture.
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
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key != engine::KeyCode::KEY_F12) return;
        // The initial text serves as the name should the local time not be available.
        char stamp[32] = "screenshot";
        std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "screenshot-%Y%m%d-%H%M%S", &local);
        std::string folder = engine::FileUtils::getInstance()->getWritablePath();
        std::string name = std::string(stamp) + ".png";
        // A second press within the same second gets the same stamp: if the name is taken, "-2" is
        // tried, then "-3", until one is free.
        for (int n = 2; fs::exists(folder + name); ++n)
            name = std::string(stamp) + "-" + std::to_string(n) + ".png";
        lumo::Util::captureScreen(
            [this](bool ok, const std::string& file) {
                if (ok)
                    engine::log("desktop", "screenshot saved to %s", file.c_str());
                else
                    engine::log("desktop", "screenshot not saved (%s)",
                                file.empty() ? "no frame" : file.c_str());
                if (toast_)
                    toast_->show(ok ? desktopText(DesktopText::ScreenshotSaved, file)
                                    : desktopText(DesktopText::ScreenshotFailed),
                                 4);
            },
            name);
    };
    // Before the scenes' own listeners, and kept when a scene is replaced.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, -1000);
}

// Asks for the whole count at once, before the first frame, so a line that does not fit runs none
// of its frames. Without a virtual clock there is no limit to check and the answer is true.
bool Run::clockHasRoom(int64_t frames, const std::string& what) {
    if (!clock_ || clock_->canTick(frames, kClockLimitSeconds)) return true;
    refuseClockLine(what);
    return false;
}

void Run::refuseClockLine(const std::string& what) {
    // Past it the clock's microseconds would overflow.
    std::fprintf(stderr, "pelko: %s would take the clock past %lld, the furthest it counts\n", what.c_str(),
                 static_cast<long long>(kClockLimitSeconds));
    status_ = 2;
    // Ending the Director is what stops the script: execute then finds ended() and returns false.
    engine::Director::getInstance()->end();
}

std::string Run::lineName(const ScriptCommand& c, const char* command) const {
    return opt_.script + ": line " + std::to_string(c.line) + ": " + command;
}

// Plays one command and returns whether the run goes on. A refused line leaves by break like the
// others and comes back false because refuseClockLine ended the Director. Only frames, wait and
// tap call frame(); the other commands act between frames.
bool Run::execute(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    engine::Director* d = engine::Director::getInstance();
    engine::EventDispatcher* events = d->getEventDispatcher();
    switch (c.kind) {
        case K::Frames:
            if (!clockHasRoom(c.count, lineName(c, "frames"))) break;
            for (int64_t i = 0; i < c.count && !ended(); ++i) frame();
            break;
        case K::Wait: {
            const int64_t n = framesForWait(c.microseconds);
            if (!clockHasRoom(n, lineName(c, "wait"))) break;
            for (int64_t i = 0; i < n && !ended(); ++i) frame();
            break;
        }
        case K::Tap:
            // Checked before the touch is sent, so a refused tap touches nothing. Began and ended
            // both arrive before the one frame, and a tap that ends the app gets no frame.
            if (!clockHasRoom(1, lineName(c, "tap"))) break;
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
            if (clock_ && !clock_->canAdvance(c.microseconds, kClockLimitSeconds)) {
                refuseClockLine(lineName(c, "advance"));
                break;
            }
            // Adds time without running a frame, so the whole jump falls between two frames.
            // Without a virtual clock the command does nothing.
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
            // SIGKILL cannot be caught and lets no buffers be written or destructors run, so what
            // stdio still holds is flushed first. Unlike Quit, the background hook is not called.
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

}  // namespace pelko
