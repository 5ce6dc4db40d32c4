#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Words.h"

// Drawing helpers shared by the plates and the figures. Coordinates are the picture's pixels,
// origin top left.
namespace assetgen::art {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgb rgb(const Colour& c);
Rgb hex(unsigned v, double a = 1);
Rgb mix(const Rgb& a, const Rgb& b, double t);  // t = 0: a, 1: b
Rgb darker(const Rgb& c, double f = 0.25);
Rgb lighter(const Rgb& c, double f = 0.35);
double luma(const Rgb& c);
Rgb inkOn(const Rgb& ground);  // dark or light, whichever reads on the ground

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    Box inset(double dx, double dy) const { return {x + dx, y + dy, w - 2 * dx, h - 2 * dy}; }
    // A part of the box in shares of its size.
    Box part(double fx, double fy, double fw, double fh) const {
        return {x + w * fx, y + h * fy, w * fw, h * fh};
    }
};

enum class Align { Left, Centre, Right };

// One picture being drawn.
struct Ctx {
    cairo_t* cr = nullptr;
    const Picture* p = nullptr;
    std::string stem;  // bare name without extension
    std::string lang;
    const Words* words = nullptr;
    PangoFontMap* fonts = nullptr;
    Box body;   // inside the padding
    Box inner;  // inside the plain margin
    // Where text was drawn (its ink, in the picture's pixels), when the caller keeps it.
    std::vector<Box>* drawnText = nullptr;

    // The words for a key; the fallback when the table has none.
    std::string word(const std::string& key, const std::string& fallback) const;
    // Text fitted into the box, as large as fits up to maxPx, wrapped at spaces or anywhere
    // for CJK; '|' breaks lines. Returns the pixel size used (0 when nothing fits).
    double text(const std::string& s, const Box& b, const Rgb& ink, double maxPx, Align a = Align::Centre,
                const Rgb* outline = nullptr) const;
};

// Paths and fills.
void roundRect(cairo_t* cr, const Box& b, double r);
void fill(cairo_t* cr, const Rgb& c);
void stroke(cairo_t* cr, const Rgb& c, double width);
void fillPreserve(cairo_t* cr, const Rgb& c);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void dropPath(cairo_t* cr, double cx, double cy, double r);  // a drop, point up
void set(cairo_t* cr, const Rgb& c);

// Pictograms drawn to fill a box; the colour is the icon's main colour.
enum class Icon {
    Water,
    Potato,
    Drink,
    Dvd,
    Book,
    Pan,
    Broom,
    Candy,
    Basin,
    Vacuum,
    Soul,
    Star,
    StarEmpty,
    Gear,
    Zukan,
    Diary,
    Clock,
    Check,
    Arrow,
    Plus,
    Minus,
    Music,
    Sound,
    Bell,
    Help,
    Neet,
    Video,
    Share,
    Cross,
    Heart
};
void icon(const Ctx& c, Icon which, const Box& b, const Rgb* tint = nullptr);

// Entry points by kind of picture.
void drawPlate(Ctx& c);   // loose pictures and unpadded frames
void drawFigure(Ctx& c);  // padded sheet frames

// Figures shared with the plates (tutorial pages and title draw the cast).
void drawNeet(const Ctx& c, int type, int frame, const Box& b, double lean = 0);
void drawMother(const Ctx& c, int weapon, int frame, const Box& b);

}  // namespace assetgen::art
