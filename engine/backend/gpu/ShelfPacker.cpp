#include "engine/backend/gpu/ShelfPacker.h"

namespace engine {

bool ShelfPacker::place(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > size_ || h > size_) return false;
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
        if (s.height >= h && size_ - s.used >= w && (!best || s.height < best->height)) best = &s;
    // A much taller shelf would waste its height: a new one fits better while there is room.
    if (best && best->height > h * 2 && nextY_ + h <= size_) best = nullptr;
    if (!best) {
        if (nextY_ + h > size_) return false;
        shelves_.push_back({nextY_, h, 0});
        nextY_ += h;
        best = &shelves_.back();
    }
    x = best->used;
    y = best->y;
    best->used += w;
    return true;
}

void ShelfPacker::reset() {
    shelves_.clear();
    nextY_ = 0;
}

}  // namespace engine
