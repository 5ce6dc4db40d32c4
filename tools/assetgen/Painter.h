#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Words.h"

namespace assetgen {

// Pictures drawn as plates (loose files and sheet frames without padding) keep this share of
// their side as a margin of plain colour at the places screenshots sample, so a test can tell
// which picture is shown; the drawing goes inside.
constexpr double kMarginShare = 0.15;

struct PainterOptions {
    std::string font;  // a CJK font collection (Noto Sans CJK)
    std::string lang;  // jp cn tw kr us
    Words words;
    bool names = false;  // print each picture's name small in a corner, for testers
};

// Draws manifest pictures with cairo and pango: plates in their colour with their drawing and
// words inside, and figures (characters, effects) on a clear ground inside their frame's body.
class Painter {
public:
    Painter();
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool open(const PainterOptions& options, std::string& error);
    // An RGBA32 surface of the picture's full size; the caller frees it. Null on failure.
    SDL_Surface* render(const Picture& p);
    // Where the last render drew text: "x y w h" boxes of its ink in the picture's pixels from
    // its top left, whole pixels that hold it (the testers' name tags left out).
    std::vector<SDL_Rect> lastText() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The part of a picture inside its padding: what a sheet keeps of the frame.
SDL_Rect bodyRect(const Picture& p);

// A sheet frame with padding is a figure: drawn on a clear ground, its body kept whole.
bool isFigure(const Picture& p);

// Copies src's region into dst at (x, y), turned 90° clockwise when rotate is set.
void copyRegion(SDL_Surface* src, const SDL_Rect& region, SDL_Surface* dst, int x, int y, bool rotate);

}  // namespace assetgen
