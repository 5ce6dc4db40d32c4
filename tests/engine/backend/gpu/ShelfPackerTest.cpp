// Rectangles on one page in shelves: no overlaps, nothing off the page, a reset page from the top.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "engine/backend/gpu/ShelfPacker.h"

using namespace engine;

namespace {

TEST(ShelfPackerTest, PlacesDoNotOverlapAndStayOnThePage) {
    // w, h of each rectangle in turn; a full page refuses, a reset page starts at the top left.
    ShelfPacker packer(64);
    struct Placed {
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    const std::vector<std::pair<int, int>> sizes = {{10, 10}, {20, 5}, {30, 10}, {5, 5},  {64, 8},
                                                    {8, 20},  {40, 4}, {1, 1},   {12, 9}, {16, 16}};
    for (auto [w, h] : sizes) {
        int x = -1, y = -1;
        ASSERT_TRUE(packer.place(w, h, x, y)) << w << " x " << h;
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, 64);
        EXPECT_LE(y + h, 64);
        for (const Placed& p : placed)
            EXPECT_TRUE(x >= p.x + p.w || p.x >= x + w || y >= p.y + p.h || p.y >= y + h)
                << w << " x " << h << " at " << x << ", " << y << " overlaps " << p.x << ", " << p.y;
        placed.push_back({x, y, w, h});
    }
    int x = 0, y = 0;
    EXPECT_FALSE(packer.place(65, 1, x, y));
    EXPECT_FALSE(packer.place(0, 4, x, y));
    while (packer.place(16, 16, x, y)) {
    }
    EXPECT_FALSE(packer.place(64, 64, x, y));
    packer.reset();
    ASSERT_TRUE(packer.place(64, 64, x, y));
    EXPECT_EQ(std::make_tuple(x, y), std::make_tuple(0, 0));
}

}  // namespace
