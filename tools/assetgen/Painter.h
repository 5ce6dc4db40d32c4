#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"

namespace assetgen {

// Text inside a picture stays at least this share of the body's side away from every edge,
// so the margin can be sampled as the picture's own colour.
constexpr double kMarginShare = 0.15;

// Draws manifest pictures: the body in its colour, a transparent border where the frame has
// padding, the name and label in the middle, the pose mark at the foot.
class Painter {
public:
    Painter() = default;
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool open(const std::string& fontPath, std::string& error);
    // An RGBA32 surface of the picture's full size; the caller frees it. Null on failure.
    SDL_Surface* render(const Picture& p);

private:
    struct Box {
        int x, y, w, h;
    };
    // Lines of text at one point size; empty when nothing fits.
    struct Layout {
        std::vector<std::string> lines;
        int pt = 0;
        int height = 0;
    };
    Layout layout(const Box& box, const std::string& text, bool explicitLines, int maxPt);
    void draw(SDL_Surface* s, const Layout& l, const Box& clip, int y, SDL_Color colour);

    TTF_Font* font_ = nullptr;
};

// Smallest rectangle holding every pixel with alpha above 0.
SDL_Rect opaqueBounds(SDL_Surface* s);

// Copies src's region into dst at (x, y), turned 90° clockwise when rotate is set.
void copyRegion(SDL_Surface* src, const SDL_Rect& region, SDL_Surface* dst, int x, int y, bool rotate);

}  // namespace assetgen
