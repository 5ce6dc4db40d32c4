// Atlas pages' bookkeeping: places, the white block, freed places taken again, emptied pages.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/backend/gpu/AtlasPages.h"

using namespace engine;
using namespace engine::gpu;

namespace {

bool overlap(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(AtlasPagesTest, PicturesNeverOverlapTheWhiteBlockOrEachOtherAndFreedPlacesAreTakenAgain) {
    AtlasPages pages;
    std::vector<AtlasPages::Slot> slots;
    // 300 × 300 pictures (304 with the border): nine to a page, the tenth opens a second page.
    for (int i = 0; i < 10; ++i) {
        auto slot = pages.place(300, 300);
        ASSERT_TRUE(slot) << i;
        EXPECT_EQ(slot->newPage, i == 0 || i == 9) << i;
        EXPECT_EQ(slot->rect.w, 300 + 2 * AtlasPages::kBorder);
        EXPECT_FLOAT_EQ(slot->u0,
                        static_cast<float>(slot->rect.x + AtlasPages::kBorder) / AtlasPages::kPageSide);
        EXPECT_FLOAT_EQ(slot->us, 300.0f / AtlasPages::kPageSide);
        EXPECT_FALSE(overlap(slot->rect, pages.whiteBlock(slot->page))) << i;
        for (const auto& other : slots) {
            if (other.page != slot->page) continue;
            EXPECT_FALSE(overlap(slot->rect, other.rect)) << i;
        }
        slots.push_back(*slot);
    }
    EXPECT_EQ(pages.size(), 2u);
    // A freed place is taken by the next picture that fits, before any new room.
    EXPECT_FALSE(pages.release(slots[4].page, slots[4].rect));
    auto again = pages.place(100, 100);
    ASSERT_TRUE(again);
    EXPECT_EQ(std::make_tuple(again->page, again->rect.x, again->rect.y),
              std::make_tuple(slots[4].page, slots[4].rect.x, slots[4].rect.y));
    // The last picture off a page empties it: used again from the top, white block first.
    EXPECT_TRUE(pages.release(slots[9].page, slots[9].rect));
    auto top = pages.place(700, 700);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->page, 1u);
    EXPECT_FALSE(top->newPage);
    EXPECT_FALSE(overlap(top->rect, pages.whiteBlock(1)));
    // Too large for any page.
    EXPECT_FALSE(pages.place(AtlasPages::kPageSide, 10));
}

TEST(AtlasPagesTest, ANewPageWhoseTextureFailedIsTakenBack) {
    AtlasPages pages;
    auto slot = pages.place(10, 10);
    ASSERT_TRUE(slot && slot->newPage);
    pages.dropNewPage();
    EXPECT_TRUE(pages.empty());
    int texture = 0;
    slot = pages.place(10, 10);
    ASSERT_TRUE(slot && slot->newPage);
    pages.setTexture(slot->page, &texture);
    EXPECT_TRUE(pages.isPageTexture(&texture));
    EXPECT_FALSE(pages.isPageTexture(nullptr));
}

}  // namespace
