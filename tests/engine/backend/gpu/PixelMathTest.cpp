// Premultiplied colour and the edge border of atlas regions.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/backend/gpu/PixelMath.h"

using namespace engine;
using namespace engine::gpu;

namespace {

TEST(PixelMathTest, PremultipliedColourAndTheEdgeBorder) {
    const std::vector<uint8_t> rgba = {200, 100, 50, 255, 200, 100, 50, 128, 9, 9, 9, 0, 255, 255, 255, 1};
    std::vector<uint8_t> out(rgba.size());
    // Colours are scaled by alpha and rounded to nearest: 200 at alpha 128 gives (25600 + 127) /
    // 255 = 100. Alpha itself passes through.
    premultiply(rgba.data(), out.data(), 4);
    EXPECT_EQ(out, (std::vector<uint8_t>{200, 100, 50, 255, 100, 50, 25, 128, 0, 0, 0, 0, 1, 1, 1, 1}));
    // b steps by 5 and still lands on 255, so both extremes of both factors are checked.
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; b += 5)
            ASSERT_EQ(times(static_cast<uint8_t>(a), static_cast<uint8_t>(b)), (a * b + 127) / 255)
                << a << " " << b;
    // 2 × 1 with a border of 1: each edge pixel repeated outwards, corners included.
    const std::vector<uint8_t> two = {1, 1, 1, 1, 2, 2, 2, 2};
    const std::vector<uint8_t> padded = withEdgeBorder(two.data(), 2, 1, 1);
    // The border adds one pixel on both sides: 2 + 2 wide, 1 + 2 high, four bytes a pixel.
    ASSERT_EQ(padded.size(), 4u * 3 * 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(padded[(y * 4 + x) * 4], x < 2 ? 1 : 2) << x << ", " << y;
}

}  // namespace
