#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "../support/PlaceholderPack.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"

namespace pelko_test {

// The director with a backend (none given: the shell's null one) and a 640 × 1136 show-all view,
// the placeholder pack on the launch's search folders, and a writable folder of its own, through
// the headless shell; all of it undone at the end.
class LumoEngine {
public:
    explicit LumoEngine(std::unique_ptr<engine::GraphicsBackend> backend) : backend_(std::move(backend)) {
        engine::ShellOptions o;
        o.tempPrefix = "pelko-lumo";
        o.graphics = backend_.get();
        shell_.emplace(std::move(o));
        if (!backend_) return;
        engine::Director* director = engine::Director::getInstance();
        engine::GLView* view = engine::GLView::create("pelko test");
        view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        packLoaded_ = placeholder_pack::Load(std::string(PELKO_BINARY_DIR) + "/assets");
    }
    ~LumoEngine() {
        engine::Director* director = engine::Director::getInstance();
        director->purge();
        director->setOpenGLView(nullptr);
        shell_.reset();
        backend_.reset();
    }
    LumoEngine(const LumoEngine&) = delete;
    LumoEngine& operator=(const LumoEngine&) = delete;

    engine::GraphicsBackend* backend() const { return backend_.get(); }
    bool packLoaded() const { return packLoaded_; }
    // Always ends with '/'.
    std::string writable() const { return engine::FileUtils::getInstance()->getWritablePath(); }

private:
    std::unique_ptr<engine::GraphicsBackend> backend_;
    std::optional<engine::HeadlessShell> shell_;
    bool packLoaded_ = false;
};

}  // namespace pelko_test
