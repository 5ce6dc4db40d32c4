/*
 * Sets up the engine's process-wide services for one run and undoes that at the end. The
 * constructor settles the writable folder first, because the settings store is found through it,
 * then the clock, seed, load delay, backends and host, and sets ok_ last; launch takes the
 * application over and starts it. The destructor works only when ok_ is set, and resets the clock,
 * seed, load delay and host only if the options gave them.
 */
#include "engine/shell/HeadlessShell.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/store/SettingsStore.h"

namespace engine {

HeadlessShell::HeadlessShell(ShellOptions options) : options_(std::move(options)) {
    // The core reaches the asset caches only through the hooks; the shell puts them together.
    installAssetHooks();
    if (options_.quietLog) setLogQuiet(true);
    writable_ = options_.writablePath;
    if (writable_.empty()) {
        temp_ = std::make_unique<TempFolder>(options_.tempPrefix);
        if (!temp_->ok()) return;
        writable_ = temp_->path();
    }
    FileUtils* files = FileUtils::getInstance();
    if (!options_.resourceRoot.empty()) files->setResourceRoot(options_.resourceRoot);
    files->setWritablePath(writable_);
    std::error_code ec;
    if (options_.createWritablePath) std::filesystem::create_directories(files->getWritablePath(), ec);
    // A store left open by an earlier run in this process belongs to another folder.
    SettingsStore::destroyInstance();

    if (options_.clock) Clock::setSource(options_.clock);
    // Tests that a seed was given, not its value: 0 is passed on like any other.
    if (options_.seed) RandomSeed::setOverride(true, *options_.seed);
    if (options_.loadDelayFrames) TextureCache::getInstance()->setLoadDelayFrames(*options_.loadDelayFrames);
    graphics_ = options_.graphics ? options_.graphics : &nullGraphics_;
    audio_ = options_.audio ? options_.audio : &nullAudio_;
    Director::getInstance()->setBackend(graphics_);
    AudioEngine::getInstance()->setBackend(audio_);
    AudioEngine::getInstance()->takePlayedEffects();
    if (options_.host) HostBridge::set(options_.host);
    ok_ = true;
}

bool HeadlessShell::launch(Application* app) {
    // Stored before the launch runs, so an application whose launch fails is still deleted at
    // teardown.
    app_ = app;
    return app_ && app_->applicationDidFinishLaunching();
}

HeadlessShell::~HeadlessShell() {
    if (!ok_) return;
    delete app_;
    Director::getInstance()->purge();
    SettingsStore::destroyInstance();
    if (options_.host) HostBridge::set(nullptr);
    AudioEngine::getInstance()->takePlayedEffects();
    // The null backends are members of this object; left set, the engine would keep pointers to
    // them after it is gone.
    AudioEngine::getInstance()->setBackend(nullptr);
    Director::getInstance()->setBackend(nullptr);
    if (options_.clock) Clock::setSource(nullptr);
    if (options_.seed) RandomSeed::setOverride(false, 0);
    if (options_.loadDelayFrames) TextureCache::getInstance()->setLoadDelayFrames(0);
    temp_.reset();
}

}  // namespace engine
