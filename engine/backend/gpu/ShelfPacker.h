#pragma once

#include <vector>

namespace engine {

// Places rectangles on one square page in rows (shelves): a rectangle goes on the lowest-waste
// shelf it fits on, or opens a new one below the last. Nothing is freed singly; reset() empties
// the page.
class ShelfPacker {
public:
    explicit ShelfPacker(int size) : size_(size) {}
    // Top left of a free w × h place; false when the page has none.
    bool place(int w, int h, int& x, int& y);
    void reset();
    int size() const { return size_; }

private:
    struct Shelf {
        int y;
        int height;
        int used;  // width taken from the left
    };
    int size_;
    int nextY_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace engine
