/*
 * Converts RGBA pixels for upload: premultiply() scales colour by alpha, and withEdgeBorder()
 * copies a picture into a larger one whose margin repeats its edge.
 */
#include "engine/backend/gpu/PixelMath.h"

#include <algorithm>
#include <cstring>

namespace engine::gpu {

void premultiply(const uint8_t* from, uint8_t* to, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, from += 4, to += 4) {
        const uint8_t a = from[3];
        if (a == 255) {
            if (to != from) std::memcpy(to, from, 4);
            continue;
        }
        if (a == 0) {
            std::memset(to, 0, 4);
            continue;
        }
        // Rounded to nearest: a channel of 200 at alpha 128 becomes 100.
        const uint8_t r = times(from[0], a), g = times(from[1], a), b = times(from[2], a);
        to[0] = r;
        to[1] = g;
        to[2] = b;
        to[3] = a;
    }
}

std::vector<uint8_t> withEdgeBorder(const uint8_t* rgba, int width, int height, int border) {
    const int w = width + 2 * border, h = height + 2 * border;
    std::vector<uint8_t> padded(static_cast<size_t>(w) * h * 4);
    for (int py = 0; py < h; ++py) {
        // With a border of 2 and a height of 10, rows 0 to 2 read source row 0 and rows 11 to 13
        // read row 9. Width and height must be at least 1.
        const int sy = std::clamp(py - border, 0, height - 1);
        for (int px = 0; px < w; ++px) {
            const int sx = std::clamp(px - border, 0, width - 1);
            std::memcpy(&padded[(static_cast<size_t>(py) * w + px) * 4],
                        &rgba[(static_cast<size_t>(sy) * width + sx) * 4], 4);
        }
    }
    return padded;
}

}  // namespace engine::gpu
