/*
 * Assigns bordered pictures to shared pages and takes their places back. place() tries freed
 * places, then the packers of existing pages, then a new page; slotFor() counts the picture as
 * live and works out its texture coordinates. release() keeps the place for reuse while other
 * pictures remain on the page, and otherwise restarts the page.
 */
#include "engine/backend/gpu/AtlasPages.h"

#include <algorithm>

namespace engine::gpu {

void AtlasPages::placeWhite(Page& page) {
    page.white = AtlasRect{0, 0, kWhiteSide, kWhiteSide};
    page.packer.place(kWhiteSide, kWhiteSide, page.white.x, page.white.y);
}

std::optional<AtlasPages::Slot> AtlasPages::place(int width, int height) {
    // A 100 × 50 picture takes 104 × 54.
    const int w = width + 2 * kBorder, h = height + 2 * kBorder;
    AtlasRect slot{0, 0, w, h};
    size_t index = 0;
    // The slot keeps the freed place's full size, even for a smaller picture, so a later release
    // gives all of it back.
    if (takeFreed(w, h, index, slot)) return slotFor(index, slot, width, height, false);
    while (index < pages_.size() && !pages_[index].packer.place(w, h, slot.x, slot.y)) ++index;
    if (index < pages_.size()) return slotFor(index, slot, width, height, false);
    Page page;
    placeWhite(page);
    // The page is still local here, so a picture too large for it leaves pages_ unchanged.
    if (!page.packer.place(w, h, slot.x, slot.y)) return std::nullopt;
    pages_.push_back(std::move(page));
    return slotFor(index, slot, width, height, true);
}

AtlasPages::Slot AtlasPages::slotFor(size_t page, const AtlasRect& rect, int width, int height,
                                     bool newPage) {
    ++pages_[page].live;
    Slot s;
    s.page = page;
    s.rect = rect;
    s.newPage = newPage;
    // The border is skipped: a place at x = 4 gives u0 = 6 / 1024.
    s.u0 = static_cast<float>(rect.x + kBorder) / kPageSide;
    s.v0 = static_cast<float>(rect.y + kBorder) / kPageSide;
    s.us = static_cast<float>(width) / kPageSide;
    s.vs = static_cast<float>(height) / kPageSide;
    return s;
}

void AtlasPages::dropNewPage() {
    if (!pages_.empty()) pages_.pop_back();
}

bool AtlasPages::release(size_t page, const AtlasRect& rect) {
    Page& p = pages_[page];
    // Each placed picture must be released once, with the rect from its slot, or the count goes
    // wrong.
    if (--p.live > 0) {
        p.freed.push_back(rect);
        return false;
    }
    // The freed list must go with the packer's state, or the same area could be handed out twice.
    // The white block is placed first again.
    p.packer.reset();
    p.freed.clear();
    placeWhite(p);
    return true;
}

bool AtlasPages::isPageTexture(const void* texture) const {
    return std::any_of(pages_.begin(), pages_.end(),
                       [texture](const Page& p) { return p.texture == texture; });
}

// The smallest freed place on any page that holds w × h.
bool AtlasPages::takeFreed(int w, int h, size_t& index, AtlasRect& slot) {
    bool found = false;
    size_t best = 0;
    for (size_t i = 0; i < pages_.size(); ++i)
        for (size_t k = 0; k < pages_[i].freed.size(); ++k) {
            const AtlasRect& r = pages_[i].freed[k];
            if (r.w < w || r.h < h) continue;
            // Least area wins, and the first found wins a tie: for 104 × 54, a freed 110 × 100
            // beats 200 × 60.
            if (found && r.w * r.h >= slot.w * slot.h) continue;
            found = true;
            index = i;
            best = k;
            slot = r;
        }
    if (found) pages_[index].freed.erase(pages_[index].freed.begin() + static_cast<std::ptrdiff_t>(best));
    return found;
}

}  // namespace engine::gpu
