#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/TempFolder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Clock.h"

namespace engine {

class Application;
class HostBridge;

struct ShellOptions {
    // The writable folder (the store lives there); empty: a new temporary folder, removed when
    // the shell goes, named after tempPrefix (the program's name when empty).
    std::string writablePath;
    std::string tempPrefix;
    // False: the writable folder is not made when missing (a run that writes nothing).
    bool createWritablePath = true;
    // The resource root; empty leaves the file lookup's as it is.
    std::string resourceRoot;
    // The wall clock the game sees; empty: the real one.
    std::function<WallTime()> clock;
    // The game's generator seed; none: the system's random device.
    std::optional<uint32_t> seed;
    std::optional<int> loadDelayFrames;
    // Backends owned by the caller; null: the shell's own null backends.
    GraphicsBackend* graphics = nullptr;
    AudioBackend* audio = nullptr;
    HostBridge* host = nullptr;
    bool quietLog = false;
};

// The engine's services set up for one run (clock source, seed, folders, backends, host) and
// torn down in the one order that is safe: the application first (its destructor still saves),
// then the scene graph and caches, the store, the host, the backends, the clock and seed, and
// the temporary folder last. The harness, the soak, the fixtures and the benchmarks all start
// a run with it.
class HeadlessShell {
public:
    explicit HeadlessShell(ShellOptions options = {});
    ~HeadlessShell();
    HeadlessShell(const HeadlessShell&) = delete;
    HeadlessShell& operator=(const HeadlessShell&) = delete;

    // False when the temporary folder could not be made (nothing else was set up).
    bool ok() const { return ok_; }
    const std::string& writablePath() const { return writable_; }

    // Takes the application (deleted first at teardown) and runs its launch.
    bool launch(Application* app);
    Application* app() const { return app_; }

    GraphicsBackend* graphics() const { return graphics_; }
    AudioBackend* audio() const { return audio_; }
    // The shell's own null backends, for reading what was recorded.
    NullGraphicsBackend& nullGraphics() { return nullGraphics_; }
    NullAudioBackend& nullAudio() { return nullAudio_; }

private:
    ShellOptions options_;
    std::unique_ptr<TempFolder> temp_;
    std::string writable_;
    NullGraphicsBackend nullGraphics_;
    NullAudioBackend nullAudio_;
    GraphicsBackend* graphics_ = nullptr;
    AudioBackend* audio_ = nullptr;
    Application* app_ = nullptr;
    bool ok_ = false;
};

}  // namespace engine
