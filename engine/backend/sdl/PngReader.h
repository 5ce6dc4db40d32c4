#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Renderer.h"

namespace engine {

// PNG files decoded straight into the picture's RGBA rows: SDL_image would decode into a surface
// of its own first, a second full copy of a large sheet, then converted into ours. The common
// kind of a sheet (8-bit RGBA, not interlaced, nothing unusual) is inflated whole by libdeflate,
// several times faster than zlib's stream on long runs of one colour; anything else, and any file
// that path does not take cleanly, goes to libpng, which has the last word on what is broken.
class PngReader {
public:
    enum class Result { Decoded, NotPng, Failed };

    // Any PNG (palette, grey, 16-bit, interlaced, with or without alpha) as 8-bit RGBA, not
    // premultiplied. NotPng when the file does not start as a PNG (or cannot be read), so another
    // decoder may try; Failed, with `error` set and `out` untouched, when it is a broken one.
    static Result read(const std::string& path, ImageData& out, std::string& error);
    // The same for a file's bytes. `libpngOnly` skips the fast path (its reference, for tests).
    static Result decode(const uint8_t* data, size_t size, ImageData& out, std::string& error,
                         bool libpngOnly = false);
};

}  // namespace engine
