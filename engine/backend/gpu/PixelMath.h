#pragma once

// Pixel arithmetic shared by the GPU renderers: premultiplied colour and the edge border that
// atlas regions carry. No graphics library types.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::gpu {

// a × b / 255, rounded to nearest (exact for all 8-bit values, without a division).
inline uint8_t times(uint8_t a, uint8_t b) {
    const unsigned t = static_cast<unsigned>(a) * b + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// Pixels with their colour multiplied by their alpha, so that one blend function draws both
// blended and additive quads (the alpha a quad leaves is what tells them apart). In place when
// from == to. The byte order stays RGBA: GL drivers take it without converting, several times
// faster than blue-first textures.
void premultiply(const uint8_t* from, uint8_t* to, size_t pixels);

// The RGBA picture with `border` pixels of its own edge repeated around it, so that a sample a
// little outside its region reads what a texture of its own would (clamped to the edge).
std::vector<uint8_t> withEdgeBorder(const uint8_t* rgba, int width, int height, int border);

}  // namespace engine::gpu
