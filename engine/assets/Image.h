#pragma once

#include <string>

#include "engine/core/Renderer.h"

namespace engine {

// Writes RGBA pixels (rows from the top) as a PNG file. False, logged, on failure.
bool savePNG(const ImageData& image, const std::string& path);

}  // namespace engine
