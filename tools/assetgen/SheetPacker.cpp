/*
 * Places frame rectangles on shelves in a single texture and produces the plist text describing
 * the result. A caller first asks chooseRotations which frames to turn, swaps the sides of those
 * itself, and hands the rectangles to packShelves, which fills in their positions. The finished
 * records, with sizes kept unturned, then go to writePlist. The functions share no state, so the
 * caller must keep rectangles, rotation flags and records in the same order.
 */
#include "tools/assetgen/SheetPacker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace assetgen {
namespace {

// One shelf layout at a fixed width; returns the height used, or -1 when an item is wider.
int shelfLayout(std::vector<PackRect>& rects, const std::vector<size_t>& order, int width, int gap) {
    int x = 0, y = 0, shelfH = 0;
    for (size_t i : order) {
        PackRect& r = rects[i];
        // Returns part way through, so the items already visited keep positions from this
        // unfinished layout.
        if (r.w > width) return -1;
        // x already includes the gap after the previous item. With width 10 and gap 2, a second
        // item after one of width 4 starts at 6: width 4 ends exactly at 10 and stays, width 5
        // would reach 11 and opens a new shelf.
        if (x > 0 && x + r.w > width) {
            y += shelfH + gap;
            x = 0;
            shelfH = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + gap;
        shelfH = std::max(shelfH, r.h);
    }
    // The last shelf adds its height but no gap, so the texture has no empty strip at the bottom.
    return y + shelfH;
}

std::string num(double v) {
    char buf[32];
    // Whole values print without a decimal point, while the halves that odd sizes give in centre
    // offsets keep theirs: 3.0 becomes "3" and 2.5 becomes "2.5".
    if (v == std::floor(v)) {
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    } else {
        std::snprintf(buf, sizeof buf, "%g", v);
    }
    return buf;
}

// Appended in place: GCC 12's -Wrestrict misfires on `"{" + num(a)` once inlined.
std::string pair(double a, double b) {
    std::string s = "{";
    s += num(a);
    s += ',';
    s += num(b);
    s += '}';
    return s;
}

std::string rect(double x, double y, double w, double h) {
    std::string s = "{";
    s += pair(x, y);
    s += ',';
    s += pair(w, h);
    s += '}';
    return s;
}

// Works character by character on the input, so the ampersand of an entity just written is not
// escaped again. Quotes pass unchanged, which is fine between tags but not inside an attribute.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Collects the text line by line, indenting four spaces per depth. It does not track open
// elements: the caller has to write each closing tag and pass matching depths.
class PlistWriter {
public:
    void key(const std::string& k, int depth) { line(depth, "<key>" + xmlEscape(k) + "</key>"); }
    void string(const std::string& k, const std::string& v, int depth) {
        key(k, depth);
        line(depth, "<string>" + xmlEscape(v) + "</string>");
    }
    void integer(const std::string& k, int v, int depth) {
        key(k, depth);
        line(depth, "<integer>" + std::to_string(v) + "</integer>");
    }
    void boolean(const std::string& k, bool v, int depth) {
        key(k, depth);
        line(depth, v ? "<true/>" : "<false/>");
    }
    void line(int depth, const std::string& s) { out_ += std::string(depth * 4, ' ') + s + "\n"; }
    const std::string& text() const { return out_; }

private:
    std::string out_;
};

}  // namespace

// The flag flips only on frames taller than wide, starting with "not turned". Sizes 10x20, 30x10,
// 5x9, 4x8 give false, false, true, false; the wide frame does not disturb the alternation.
std::vector<bool> chooseRotations(const std::vector<std::pair<int, int>>& sizes) {
    std::vector<bool> rotate(sizes.size(), false);
    bool turn = false;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].second > sizes[i].first) {
            rotate[i] = turn;
            turn = !turn;
        }
    }
    return rotate;
}

// On failure width and height are left as they were, but the rectangles may already hold positions
// from a trial.
bool packShelves(std::vector<PackRect>& rects, int maxSide, int gap, int& width, int& height,
                 std::string& error) {
    if (rects.empty()) {
        width = height = 0;
        return true;
    }
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first keeps shelves full; ties by width, then by input order, for a stable result.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (rects[a].h != rects[b].h) return rects[a].h > rects[b].h;
        return rects[a].w > rects[b].w;
    });
    long area = 0;
    int widest = 0;
    for (const PackRect& r : rects) {
        // Each rectangle counts with its gap, and the cast widens the product before it is
        // multiplied.
        area += long(r.w + gap) * (r.h + gap);
        widest = std::max(widest, r.w);
    }
    // This must come before the widths are built, because std::clamp needs its lower bound,
    // widest, to be no greater than maxSide.
    if (widest > maxSide) {
        error = "a frame is wider than " + std::to_string(maxSide);
        return false;
    }
    int square = static_cast<int>(std::ceil(std::sqrt(double(area))));
    std::vector<int> widths = {widest, maxSide};
    // Tries 70% to 300% of the side of a square with the same area. For an area of 10000 the side
    // is 100, so the widths run 70, 75 and so on up to 300, before clamping.
    for (int pct = 70; pct <= 300; pct += 5)
        widths.push_back(std::clamp(square * pct / 100, widest, maxSide));
    // std::unique removes only adjacent duplicates, hence the sort. Ascending order also lets the
    // narrowest width win a full tie, since the comparison below is strict.
    std::sort(widths.begin(), widths.end());
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());

    long bestArea = -1, bestSide = 0;
    int bestW = 0;
    for (int w : widths) {
        int h = shelfLayout(rects, order, w, gap);
        if (h < 0 || h > maxSide) continue;
        int used = 0;
        for (const PackRect& r : rects) used = std::max(used, r.x + r.w);
        // The squarest texture, then the smallest: no side grows far beyond what is needed.
        long side = std::max(used, h);
        long a = long(used) * h;
        // The longer side decides before the area does: 80x80 beats 100x60 although it covers 6400
        // pixels rather than 6000.
        if (bestArea < 0 || side < bestSide || (side == bestSide && a < bestArea)) {
            bestSide = side;
            bestArea = a;
            bestW = w;
        }
    }
    if (bestArea < 0) {
        error = "the frames do not fit " + std::to_string(maxSide) + "x" + std::to_string(maxSide);
        return false;
    }
    // The rectangles still hold the last width tried, so the best one is laid out again. The
    // reported width is the right edge actually used, which may be less than bestW.
    height = shelfLayout(rects, order, bestW, gap);
    width = 0;
    for (const PackRect& r : rects) width = std::max(width, r.x + r.w);
    return true;
}

// With trimX 10, w 20 and sourceW 50 the trimmed centre is at 20 and the original's at 25, giving
// -5.
double frameOffsetX(const FrameRecord& f) {
    return f.trimX + f.w / 2.0 - f.sourceW / 2.0;
}

double frameOffsetY(const FrameRecord& f) {
    return f.sourceH / 2.0 - (f.trimY + f.h / 2.0);
}

// Takes the frames by value, so sorting leaves the caller's order alone. Any format other than 3
// gets the second key set, yet its number is written unchanged.
std::string writePlist(int format, std::vector<FrameRecord> frames, const std::string& textureFileName,
                       int textureW, int textureH) {
    std::sort(frames.begin(), frames.end(),
              [](const FrameRecord& a, const FrameRecord& b) { return a.name < b.name; });
    PlistWriter p;
    p.line(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    p.line(0, R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" )"
              R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)");
    p.line(0, R"(<plist version="1.0">)");
    p.line(1, "<dict>");
    p.key("frames", 2);
    p.line(2, "<dict>");
    for (const FrameRecord& f : frames) {
        p.key(f.name, 3);
        p.line(3, "<dict>");
        std::string offset = pair(frameOffsetX(f), frameOffsetY(f));
        if (format == 3) {
            p.key("aliases", 4);
            p.line(4, "<array/>");
            p.string("spriteOffset", offset, 4);
            p.string("spriteSize", pair(f.w, f.h), 4);
            p.string("spriteSourceSize", pair(f.sourceW, f.sourceH), 4);
            // Width and height stay unturned even for a rotated frame; the flag below tells the
            // reader that the stored region has them swapped.
            p.string("textureRect", rect(f.x, f.y, f.w, f.h), 4);
            p.boolean("textureRotated", f.rotated, 4);
        } else {
            p.string("frame", rect(f.x, f.y, f.w, f.h), 4);
            p.string("offset", offset, 4);
            p.boolean("rotated", f.rotated, 4);
            p.string("sourceColorRect", rect(f.trimX, f.trimY, f.w, f.h), 4);
            p.string("sourceSize", pair(f.sourceW, f.sourceH), 4);
        }
        p.line(3, "</dict>");
    }
    p.line(2, "</dict>");
    p.key("metadata", 2);
    p.line(2, "<dict>");
    p.integer("format", format, 3);
    if (format == 3) {
        p.string("pixelFormat", "RGBA8888", 3);
        p.boolean("premultiplyAlpha", false, 3);
    }
    p.string("realTextureFileName", textureFileName, 3);
    p.string("size", pair(textureW, textureH), 3);
    p.string("textureFileName", textureFileName, 3);
    p.line(2, "</dict>");
    p.line(1, "</dict>");
    p.line(0, "</plist>");
    return p.text();
}

}  // namespace assetgen
