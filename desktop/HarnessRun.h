#pragma once

// One run of the pelko program (internal to desktop/): the backends, the shell and the app it
// starts, and the script it plays. Its start is in Harness.cpp, the script runner in
// HarnessScript.cpp.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopAds.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopNotifications.h"
#include "desktop/DesktopPush.h"
#include "desktop/DesktopToast.h"
#include "desktop/Harness.h"
#ifdef PELKO_HAVE_SDL
#include "engine/backend/sdl/SdlGraphicsBackend.h"
#endif
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/shell/HeadlessShell.h"

namespace pelko {

constexpr float kFrameDt = 1.0f / 60.0f;
constexpr int64_t kDefaultEpoch = 1800000000;

// The host's numeric callback, through the export when this build has the JNI library.
void hostCode(int code);

class Run {
public:
    explicit Run(const HarnessOptions& o) : opt_(o) {}
    int start();

private:
    // The run's start (Harness.cpp).
    int checkInputs(std::vector<ScriptCommand>& commands, std::string& assets);
    int openWindow(bool wantsPictures);
    int makeShell();
    void launch();
    void play(const std::vector<ScriptCommand>& commands);
    void finish(bool endedItself);
    void rememberWindow();
    // Says once, on the terminal and over the picture, that saves fail; takes it down when one
    // reaches the disk again.
    void watchSaves();
    // The script runner (HarnessScript.cpp).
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
    // Whether `frames` more ticks keep the clock within the game's limit; if not, the run ends
    // with 2 and a line naming `what` (a script line, or --frames) and the limit.
    bool clockHasRoom(int64_t frames, const std::string& what);
    void refuseClockLine(const std::string& what);
    std::string lineName(const ScriptCommand& c, const char* command) const;
    void writeDump(const std::string& path);
    void screenshot(const std::string& path);
    void capture(const std::string& path);
    void listenForScreenshotKey();
    void interactive();
#ifdef PELKO_HAVE_SDL
    // The desktop keys the window does not handle itself (M).
    void desktopKey(char key);
#endif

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
    bool progressShown_ = false;  // F2
    engine::Application* app_ = nullptr;
    int status_ = 0;
    // The saved game could not be read: nothing of this run is kept, which ends it with 1.
    bool progressLost_ = false;
    // The save failure last told ("" when the last save reached the disk).
    std::string toldSaveFailure_;
    std::vector<std::string> pendingCaptures_;
    std::chrono::steady_clock::time_point lastFrame_ = std::chrono::steady_clock::now();
};

}  // namespace pelko
