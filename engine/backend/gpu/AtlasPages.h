#pragma once

// Atlas pages for a GPU renderer: where small pictures go on shared square pages, places of
// destroyed pictures taken again, and a white block on every page for plain colour quads. Only
// the bookkeeping: the renderer makes each page's texture and uploads the pixels.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/backend/gpu/ShelfPacker.h"

namespace engine::gpu {

struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class AtlasPages {
public:
    // Pictures up to kMaxSide share pages of kPageSide, so that sprites of different pictures
    // draw in one batch; each keeps a border of kBorder edge pixels (withEdgeBorder).
    static constexpr int kPageSide = 1024;
    static constexpr int kMaxSide = 768;
    static constexpr int kBorder = 2;
    // The white block at the top left of every page: plain colour quads sample it and join the
    // batch of the picture before them.
    static constexpr int kWhiteSide = 4;

    static bool fits(int width, int height) { return width <= kMaxSide && height <= kMaxSide; }
    // The texture coordinate of the white block's centre (the same on every page).
    static float whiteCentre() { return kWhiteSide / 2.0f / kPageSide; }

    // Where a picture was put.
    struct Slot {
        size_t page = 0;
        AtlasRect rect;        // border included
        bool newPage = false;  // the page was added for it: make its texture, fill its white block
        float u0 = 0, v0 = 0, us = 0, vs = 0;  // the picture's region, in the page's 0 … 1
    };
    // A place for a width × height picture: the smallest freed place that holds it, else the first
    // page with room, else a new page. Empty when it fits on no page.
    std::optional<Slot> place(int width, int height);
    // Takes back the page place() just added, when its texture could not be made.
    void dropNewPage();
    // Gives a picture's place back. True when its page is empty now and used again from the top:
    // its white block must be filled again.
    bool release(size_t page, const AtlasRect& rect);

    // The renderer's texture of each page (opaque here).
    void setTexture(size_t page, void* texture) { pages_[page].texture = texture; }
    void* texture(size_t page) const { return pages_[page].texture; }
    bool isPageTexture(const void* texture) const;
    AtlasRect whiteBlock(size_t page) const { return pages_[page].white; }
    size_t size() const { return pages_.size(); }
    bool empty() const { return pages_.empty(); }

private:
    struct Page {
        void* texture = nullptr;
        ShelfPacker packer{kPageSide};
        AtlasRect white;
        int live = 0;  // pictures on it
        // Places of destroyed pictures, taken again by pictures that fit: labels made again
        // whenever their text changes must not fill pages without end.
        std::vector<AtlasRect> freed;
    };
    static void placeWhite(Page& page);
    bool takeFreed(int w, int h, size_t& index, AtlasRect& slot);
    Slot slotFor(size_t page, const AtlasRect& rect, int width, int height, bool newPage);

    std::vector<Page> pages_;
};

}  // namespace engine::gpu
