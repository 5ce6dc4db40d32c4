#pragma once

#include <string>

#include "engine/core/Renderer.h"

namespace engine {

// PNG files decoded by libpng straight into the picture's RGBA rows: SDL_image would decode into
// a surface of its own first, a second full copy of a large sheet, then converted into ours.
class PngReader {
public:
    enum class Result { Decoded, NotPng, Failed };

    // Any PNG (palette, grey, 16-bit, interlaced, with or without alpha) as 8-bit RGBA, not
    // premultiplied. NotPng when the file does not start as a PNG (or cannot be opened), so
    // another decoder may try; Failed, with `error` set and `out` untouched, when it is a broken
    // one.
    static Result read(const std::string& path, ImageData& out, std::string& error);
};

}  // namespace engine
