/*
 * Gives the SDL tests pixel access, PNG writing and an engine set up around a backend. Pictures
 * are made and saved by the same function, which asks a callback for each pixel's colour. The
 * engine wrapper connects backend, shell, director and view, and takes them apart again in an
 * order that keeps the backend alive to the end, because the director is shared by all tests in
 * the process.
 */
#include "SdlTestSupport.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/FileUtils.h"
#include "engine/core/Director.h"

namespace fs = std::filesystem;

namespace pelko_test {

std::string toString(const Rgba& c) {
    std::string s = "(";
    s += std::to_string(c.r) + ",";
    s += std::to_string(c.g) + ",";
    s += std::to_string(c.b) + ",";
    s += std::to_string(c.a) + ")";
    return s;
}

Rgba pixelAt(const engine::ImageData& image, int x, int y) {
    // A point outside fails the test but does not stop it; the caller gets opaque black.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        ADD_FAILURE() << "pixel (" << x << "," << y << ") outside " << image.width << " x " << image.height;
        return {};
    }
    const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

void writePng(const std::string& path, int w, int h, const std::function<Rgba(int, int)>& fn) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch, which may be larger than w * 4. RGBA32 means the bytes
        // lie in the order r, g, b, a on any machine.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            Rgba c = fn(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    // The result is kept until the surface is freed, because a failing ASSERT returns at once.
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    ASSERT_EQ(rc, 0) << IMG_GetError();
}

std::string saveShot(const engine::ImageData& image, const std::string& name) {
    fs::path dir = fs::path(PELKO_BINARY_DIR) / "sdl-shots";
    fs::create_directories(dir);
    std::string path = (dir / name).string();
    writePng(path, image.width, image.height, [&](int x, int y) { return pixelAt(image, x, y); });
    return path;
}

EngineWithBackend::EngineWithBackend(std::unique_ptr<engine::SdlGraphicsBackend> backend,
                                     const std::string& resourceRoot)
    : backend_(std::move(backend)) {
    // With no backend there is no shell either; the test notices through backend() being null.
    if (!backend_) return;
    engine::ShellOptions o;
    o.tempPrefix = "pelko-sdl";
    // The shell gets a plain pointer, while backend_ stays the owner and must outlive it.
    o.graphics = backend_.get();
    shell_.emplace(std::move(o));
    auto* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("pelko test");
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    if (!resourceRoot.empty()) {
        engine::FileUtils::getInstance()->setResourceRoot(resourceRoot);
        engine::FileUtils::getInstance()->setSearchPaths({});
    }
}

EngineWithBackend::~EngineWithBackend() {
    auto* director = engine::Director::getInstance();
    // Purging comes first, while the backend can still release the textures that scene and caches
    // hold.
    director->purge();
    director->setDisplayStats(false);
    director->setOpenGLView(nullptr);
    shell_.reset();
    backend_.reset();
}

void useDummyAudio() {
    // The 1 replaces a value already set. Call this before the engine is made, since SDL reads the
    // variable when it opens audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace pelko_test
