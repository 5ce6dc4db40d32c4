#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TempFolder.h"
#include "engine/backend/sdl/SdlGraphicsBackend.h"
#include "engine/core/Renderer.h"
#include "engine/core/Types.h"
#include "engine/shell/HeadlessShell.h"

namespace pelko_test {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};
std::string toString(const Rgba& c);

// Pixel (x, y) from the top left.
Rgba pixelAt(const engine::ImageData& image, int x, int y);
// Each channel within tolerance.
bool near(const Rgba& a, const Rgba& b, int tolerance);

// A fresh folder under the system's temporary folder, removed with the object.
using TempDir = engine::TempFolder;

// Writes a w × h RGBA picture through SDL_image, the colour of each pixel from fn(x, y).
void writePng(const std::string& path, int w, int h, const std::function<Rgba(int, int)>& fn);
// Saves a picture for a person to look at (PELKO_BINARY_DIR/sdl-shots/NAME).
std::string saveShot(const engine::ImageData& image, const std::string& name);

// The backend installed in the director through the headless shell (a writable folder of its
// own) with a 640 × 1136 show-all view; everything torn down (scene, caches, textures) before
// the backend goes.
class EngineWithBackend {
public:
    explicit EngineWithBackend(std::unique_ptr<engine::SdlGraphicsBackend> backend,
                               const std::string& resourceRoot = "");
    ~EngineWithBackend();
    engine::SdlGraphicsBackend* backend() const { return backend_.get(); }

private:
    std::unique_ptr<engine::SdlGraphicsBackend> backend_;
    std::optional<engine::HeadlessShell> shell_;
};

// Tests never need a sound card or a display's own settings.
void useDummyAudio();

}  // namespace pelko_test
