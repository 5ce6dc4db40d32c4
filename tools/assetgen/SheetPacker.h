#pragma once

#include <string>
#include <vector>

// Sheet layout and the TexturePacker cocos2d plist that describes it. Pure data, no pictures,
// so the layout rules are testable on their own.
namespace assetgen {

// One rectangle to place: w × h as stored in the texture (already swapped when rotated).
struct PackRect {
    int w = 0, h = 0;
    int x = 0, y = 0;  // result, from the texture's top left
};

// Which trimmed frames (w × h, in sheet order) are stored turned 90° clockwise: every second
// frame that is taller than wide. Storing some frames turned is what a packer does to save
// space, and it keeps the reader's rotated path in use by the game itself.
std::vector<bool> chooseRotations(const std::vector<std::pair<int, int>>& sizes);

// Shelf packing, tallest first, `gap` transparent pixels between neighbours. Tries a range of
// widths and keeps the smallest texture. False when the frames do not fit maxSide × maxSide.
bool packShelves(std::vector<PackRect>& rects, int maxSide, int gap, int& width, int& height,
                 std::string& error);

struct FrameRecord {
    std::string name;
    int x = 0, y = 0;          // region in the texture, top left
    int w = 0, h = 0;          // trimmed size, unrotated
    bool rotated = false;      // stored 90° clockwise: the region is h × w
    int trimX = 0, trimY = 0;  // trimmed rectangle's origin in the original, from its top left
    int sourceW = 0, sourceH = 0;
};

// The cocos2d offset: trimmed centre minus original centre, y up.
double frameOffsetX(const FrameRecord& f);
double frameOffsetY(const FrameRecord& f);

// A plist of format 2 (frame/offset/rotated/sourceColorRect/sourceSize) or 3
// (textureRect/spriteSize/spriteOffset/spriteSourceSize/textureRotated/aliases). Frames are
// written sorted by name, so the file does not depend on packing order.
std::string writePlist(int format, std::vector<FrameRecord> frames, const std::string& textureFileName,
                       int textureW, int textureH);

}  // namespace assetgen
