#pragma once

#include <string>

#include "engine/core/Renderer.h"

namespace engine {

// Text through SDL_ttf, which needs no video device: white glyphs on transparent, lines split at
// '\n', left aligned. With pixels false only the size is filled (the null backend's labels keep
// their real sizes). False, logged, when the font cannot be opened or the text not drawn.
bool rasterizeText(const std::string& fontPath, int pixelSize, const std::string& text, bool pixels,
                   ImageData& out);

}  // namespace engine
