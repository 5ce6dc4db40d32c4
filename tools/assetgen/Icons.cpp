// Pictograms: each drawn in a 100 × 100 space scaled into its box.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Art.h"

namespace assetgen::art {
namespace {

// Fixed dark contour colour. A tint passed to icon never replaces it, so recoloured pictograms
// keep the same outline.
const Rgb kLine = hex(0x3b2b25);
constexpr double kW = 5;  // outline width in the 100-unit space

// Fills first and keeps the path, so the stroke can follow the same edge. The stroke is centred on
// that edge, so 2.5 of its 5 units lie over the fill. Callers start their next shape straight
// afterwards, which relies on stroke having used up the path.
void outlineFill(cairo_t* cr, const Rgb& c) {
    fillPreserve(cr, c);
    stroke(cr, kLine, kW);
}

void water(cairo_t* cr, const Rgb& c) {
    // A glass of water with a drop above it.
    cairo_move_to(cr, 26, 34);
    cairo_line_to(cr, 74, 34);
    cairo_line_to(cr, 68, 92);
    cairo_line_to(cr, 32, 92);
    cairo_close_path(cr);
    outlineFill(cr, hex(0xeef8ff));
    // The water is a second trapezoid just inside the glass: at y 52 the glass wall is near x 27.9
    // and the water begins at 29. It has no contour of its own, so the glass outline must already
    // be painted.
    cairo_move_to(cr, 29, 52);
    cairo_line_to(cr, 71, 52);
    cairo_line_to(cr, 68, 88);
    cairo_line_to(cr, 32, 88);
    cairo_close_path(cr);
    fill(cr, c);
    dropPath(cr, 50, 20, 8);
    outlineFill(cr, lighter(c, 0.2));
    cairo_rectangle(cr, 36, 57, 5, 24);
    fill(cr, hex(0xffffff, 0.7));
}

void potato(cairo_t* cr, const Rgb& c) {
    // A bag of potato chips.
    cairo_move_to(cr, 22, 18);
    cairo_line_to(cr, 78, 18);
    cairo_curve_to(cr, 84, 50, 84, 70, 80, 92);
    cairo_line_to(cr, 20, 92);
    cairo_curve_to(cr, 16, 70, 16, 50, 22, 18);
    cairo_close_path(cr);
    outlineFill(cr, c);
    // The seal spans y 14 to 24 and is painted after the bag, because it has to cover the bag's
    // top edge at y 18.
    cairo_rectangle(cr, 20, 14, 60, 10);
    outlineFill(cr, darker(c, 0.2));
    ellipse(cr, 50, 58, 20, 15);
    outlineFill(cr, hex(0xffe08a));
    ellipse(cr, 44, 55, 3, 2);
    ellipse(cr, 55, 62, 3, 2);
    fill(cr, hex(0xc98a2e));
}

void drink(cairo_t* cr, const Rgb& c) {
    // A cup with a lid and a straw.
    cairo_move_to(cr, 60, 24);
    cairo_line_to(cr, 70, 4);
    // Thin parts are outlined by stroking one line twice. Here 9 units of dark under 4 of white
    // leave (9 - 4) / 2 = 2.5 units showing on either side. The straw comes before the cup so that
    // the lid, covering y 22 to 34, hides its lower end at y 24.
    stroke(cr, kLine, 9);
    cairo_move_to(cr, 60, 24);
    cairo_line_to(cr, 70, 4);
    stroke(cr, hex(0xffffff), 4);
    cairo_move_to(cr, 28, 30);
    cairo_line_to(cr, 72, 30);
    cairo_line_to(cr, 65, 94);
    cairo_line_to(cr, 35, 94);
    cairo_close_path(cr);
    outlineFill(cr, c);
    roundRect(cr, {22, 22, 56, 12}, 5);
    outlineFill(cr, hex(0xfafafa));
    cairo_arc(cr, 50, 62, 10, 0, 2 * M_PI);
    fill(cr, hex(0xffffff, 0.8));
}

void dvd(cairo_t* cr, const Rgb& c) {
    cairo_arc(cr, 50, 52, 42, 0, 2 * M_PI);
    outlineFill(cr, hex(0xe8ecf2));
    // Angles are in radians and grow clockwise, since y points down, so -0.6 to 1.2 is a band on
    // the right side. At radius 34 and width 10 it reaches out to 39, just short of the disc
    // outline's inner edge at 39.5.
    cairo_arc(cr, 50, 52, 34, -0.6, 1.2);
    stroke(cr, c, 10);
    cairo_arc(cr, 50, 52, 30, 2.4, 3.6);
    stroke(cr, lighter(c, 0.4), 6);
    cairo_arc(cr, 50, 52, 13, 0, 2 * M_PI);
    outlineFill(cr, c);
    cairo_arc(cr, 50, 52, 5, 0, 2 * M_PI);
    outlineFill(cr, hex(0xffffff));
}

void book(cairo_t* cr, const Rgb& c) {
    // An open comic book.
    cairo_move_to(cr, 50, 26);
    cairo_curve_to(cr, 36, 16, 20, 16, 8, 22);
    cairo_line_to(cr, 8, 84);
    cairo_curve_to(cr, 20, 78, 36, 78, 50, 88);
    cairo_curve_to(cr, 64, 78, 80, 78, 92, 84);
    cairo_line_to(cr, 92, 22);
    cairo_curve_to(cr, 80, 16, 64, 16, 50, 26);
    cairo_close_path(cr);
    outlineFill(cr, c);
    // The pages repeat the cover's contour a few units further in, which leaves a rim of the cover
    // colour around them.
    cairo_move_to(cr, 50, 30);
    cairo_curve_to(cr, 38, 22, 24, 22, 14, 27);
    cairo_line_to(cr, 14, 78);
    cairo_curve_to(cr, 26, 73, 38, 74, 50, 82);
    cairo_curve_to(cr, 62, 74, 74, 73, 86, 78);
    cairo_line_to(cr, 86, 27);
    cairo_curve_to(cr, 76, 22, 62, 22, 50, 30);
    cairo_close_path(cr);
    fill(cr, hex(0xfffdf5));
    // Gathers six panels into one path for the single fill below. The rows start at y 36, 48 and
    // 60, and the columns 20-42 and 58-80 mirror each other about the spine at x 50.
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 20, 36 + i * 12, 22, 7);
        cairo_rectangle(cr, 58, 36 + i * 12, 22, 7);
    }
    fill(cr, lighter(c, 0.3));
    cairo_move_to(cr, 50, 30);
    cairo_line_to(cr, 50, 84);
    stroke(cr, kLine, 3);
}

void pan(cairo_t* cr, const Rgb& c) {
    // A frying pan, handle to the lower right.
    cairo_move_to(cr, 60, 60);
    cairo_line_to(cr, 92, 92);
    // The handle goes under the pan: its start at (60, 60) is about 28.3 units from the pan's
    // centre, inside the radius of 32, so the disc painted next hides the joint.
    stroke(cr, kLine, 16);
    cairo_move_to(cr, 60, 60);
    // Stops 2 units short of the dark stroke on both axes, so the contour also shows at the
    // handle's far end.
    cairo_line_to(cr, 90, 90);
    stroke(cr, hex(0x8d5a3b), 9);
    cairo_arc(cr, 40, 40, 32, 0, 2 * M_PI);
    outlineFill(cr, hex(0x4a4e57));
    cairo_arc(cr, 40, 40, 24, 0, 2 * M_PI);
    fill(cr, hex(0x2f3238));
    // This glint is the one part drawn in the passed colour; the pan and handle keep fixed
    // colours, so a tint barely changes this icon.
    cairo_arc(cr, 33, 31, 8, 3.4, 4.8);
    stroke(cr, c, 4);
}

void broom(cairo_t* cr, const Rgb& c) {
    cairo_move_to(cr, 80, 6);
    cairo_line_to(cr, 46, 58);
    stroke(cr, kLine, 11);
    cairo_move_to(cr, 80, 6);
    cairo_line_to(cr, 46, 58);
    stroke(cr, hex(0xc28b4c), 6);
    cairo_move_to(cr, 40, 50);
    cairo_line_to(cr, 58, 62);
    cairo_line_to(cr, 34, 96);
    cairo_line_to(cr, 6, 78);
    cairo_close_path(cr);
    outlineFill(cr, c);
    // Four bristle lines fan out as they descend: their tops are 4 units apart and their lower
    // ends 6. The first runs from (38, 58) to (16, 84), the last from (50, 64) to (34, 90).
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 44 + i * 4 - 6, 58 + i * 2);
        cairo_line_to(cr, 16 + i * 6, 84 + i * 2);
    }
    stroke(cr, darker(c, 0.3), 2.5);
    // The binding comes last so that it lies over both the lower end of the stick and the tops of
    // the bristles.
    cairo_move_to(cr, 38, 52);
    cairo_line_to(cr, 60, 66);
    stroke(cr, hex(0xd9443b), 6);
}

void candy(cairo_t* cr, const Rgb& c) {
    // A wrapped sweet with twisted ends.
    for (int side : {-1, 1}) {
        // The sign in side mirrors one triangle about x 50, giving inner tips at x 28 and 72. The
        // body drawn after the loop spans x 24 to 76 and so covers both tips.
        cairo_move_to(cr, 50 + side * 22, 50);
        cairo_line_to(cr, 50 + side * 46, 30);
        cairo_line_to(cr, 50 + side * 46, 70);
        cairo_close_path(cr);
        outlineFill(cr, lighter(c, 0.35));
    }
    ellipse(cr, 50, 50, 26, 22);
    outlineFill(cr, c);
    cairo_arc(cr, 50, 50, 14, 3.6, 5.4);
    stroke(cr, hex(0xffffff, 0.85), 5);
}

void basin(cairo_t* cr, const Rgb& c) {
    // A metal wash basin seen from the side.
    ellipse(cr, 50, 36, 46, 12);
    outlineFill(cr, lighter(c, 0.3));
    cairo_move_to(cr, 4, 36);
    cairo_curve_to(cr, 10, 70, 20, 80, 30, 82);
    cairo_line_to(cr, 70, 82);
    cairo_curve_to(cr, 80, 80, 90, 70, 96, 36);
    // Closes the front wall with a sagging top edge that meets the rim at x 4 and 96. At the
    // middle it is at y 46.5, so the back of the rim ellipse painted earlier stays visible above
    // it.
    cairo_curve_to(cr, 80, 50, 20, 50, 4, 36);
    cairo_close_path(cr);
    outlineFill(cr, c);
    cairo_move_to(cr, 22, 60);
    cairo_curve_to(cr, 40, 68, 60, 68, 78, 60);
    stroke(cr, hex(0xffffff, 0.7), 4);
    // The dark opening reaches down to y 43, which keeps it above the wall's top edge in the
    // middle.
    ellipse(cr, 50, 36, 36, 7);
    fill(cr, darker(c, 0.3));
}

void vacuum(cairo_t* cr, const Rgb& c) {
    // Body, hose and nozzle of a vacuum cleaner.
    cairo_move_to(cr, 34, 56);
    cairo_curve_to(cr, 40, 20, 70, 14, 80, 40);
    cairo_line_to(cr, 86, 86);
    // The hose is stroked before the nozzle and body because both of its ends lie inside them:
    // (34, 56) in the body's box and (86, 86) in the nozzle's.
    stroke(cr, kLine, 10);
    cairo_move_to(cr, 34, 56);
    cairo_curve_to(cr, 40, 20, 70, 14, 80, 40);
    cairo_line_to(cr, 86, 86);
    stroke(cr, hex(0x9aa3ad), 5);
    roundRect(cr, {70, 82, 26, 12}, 4);
    outlineFill(cr, darker(c, 0.2));
    roundRect(cr, {6, 48, 50, 38}, 14);
    outlineFill(cr, c);
    cairo_arc(cr, 18, 88, 8, 0, 2 * M_PI);
    cairo_arc(cr, 46, 88, 8, 0, 2 * M_PI);
    outlineFill(cr, hex(0x454a52));
    cairo_rectangle(cr, 14, 56, 20, 6);
    fill(cr, hex(0xffffff, 0.6));
}

void soul(cairo_t* cr, const Rgb& c) {
    // A wisp: round head, a tail curling up and away.
    cairo_move_to(cr, 50, 92);
    // The contour runs clockwise from the bottom, up the left side to the tail's tip at (64, 6),
    // then down the right side and back to its start.
    cairo_curve_to(cr, 16, 92, 12, 56, 30, 44);
    cairo_curve_to(cr, 40, 36, 40, 20, 64, 6);
    cairo_curve_to(cr, 58, 24, 70, 32, 78, 46);
    cairo_curve_to(cr, 90, 70, 78, 92, 50, 92);
    cairo_close_path(cr);
    outlineFill(cr, c);
    ellipse(cr, 40, 64, 4, 6);
    ellipse(cr, 60, 64, 4, 6);
    fill(cr, kLine);
    cairo_arc(cr, 36, 54, 8, 3.6, 4.9);
    stroke(cr, hex(0xffffff, 0.8), 4);
}

void star(cairo_t* cr, const Rgb& c, bool empty) {
    starPath(cr, 50, 53, 46, 20, 5);
    // The empty form has no dark contour: the tint or default colour becomes the 8-unit outline,
    // over a faint white fill that lets the background through.
    if (empty) {
        fillPreserve(cr, hex(0xffffff, 0.35));
        stroke(cr, c, 8);
    } else {
        outlineFill(cr, c);
        starPath(cr, 44, 44, 12, 5, 5);
        fill(cr, hex(0xffffff, 0.7));
    }
}

void gear(cairo_t* cr, const Rgb& c) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 16; ++i) {
        // Sixteen arcs of 22.5 degrees alternate between radius 44 and 32, which makes eight
        // teeth. No lines are drawn by hand: cairo_arc joins the current point to the start of the
        // next arc, and those joins form the teeth's sides.
        double a0 = i * M_PI / 8, r = i % 2 ? 32 : 44;
        cairo_arc(cr, 50, 50, r, a0, a0 + M_PI / 8);
    }
    cairo_close_path(cr);
    outlineFill(cr, c);
    cairo_arc(cr, 50, 50, 14, 0, 2 * M_PI);
    outlineFill(cr, hex(0xffffff));
}

void zukan(cairo_t* cr, const Rgb& c) {
    // A closed picture book with a NEET face on its cover.
    roundRect(cr, {16, 8, 70, 86}, 8);
    outlineFill(cr, c);
    cairo_rectangle(cr, 16, 8, 12, 86);
    fill(cr, darker(c, 0.3));
    cairo_arc(cr, 57, 44, 18, 0, 2 * M_PI);
    outlineFill(cr, hex(0xffe0c4));
    // From pi to 2 pi is the upper half of the circle, as y points down. One unit wider than the
    // face and centred 4 units higher, it lies over the top of the head as hair; the fill closes
    // the half disc by itself.
    cairo_arc(cr, 57, 40, 19, M_PI, 2 * M_PI);
    fill(cr, hex(0x3b2b25));
    cairo_move_to(cr, 49, 50);
    cairo_line_to(cr, 53, 50);
    cairo_move_to(cr, 61, 50);
    cairo_line_to(cr, 65, 50);
    stroke(cr, kLine, 3);
    roundRect(cr, {38, 70, 40, 10}, 4);
    fill(cr, hex(0xffffff, 0.8));
}

void diary(cairo_t* cr, const Rgb& c) {
    roundRect(cr, {18, 8, 64, 86}, 6);
    outlineFill(cr, c);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 30, 34 + i * 14);
        cairo_line_to(cr, 72, 34 + i * 14);
    }
    stroke(cr, hex(0xffffff, 0.8), 3);
    // The bookmark's notch comes from the middle point at y 24, between two tips at y 30. The path
    // is left open because filling closes it along the top.
    cairo_move_to(cr, 74, 10);
    cairo_line_to(cr, 74, 30);
    cairo_line_to(cr, 68, 24);
    cairo_line_to(cr, 62, 30);
    cairo_line_to(cr, 62, 10);
    fill(cr, hex(0xe53935));
}

void clock(cairo_t* cr, const Rgb& c) {
    cairo_arc(cr, 50, 52, 42, 0, 2 * M_PI);
    outlineFill(cr, hex(0xffffff));
    // The circle is built again because outlineFill used up the first one. This 8-unit ring covers
    // radius 38 to 46 and so hides the 5-unit dark outline, which covers 39.5 to 44.5.
    cairo_arc(cr, 50, 52, 42, 0, 2 * M_PI);
    stroke(cr, c, 8);
    cairo_move_to(cr, 50, 52);
    cairo_line_to(cr, 50, 24);
    cairo_move_to(cr, 50, 52);
    cairo_line_to(cr, 70, 60);
    stroke(cr, kLine, 6);
}

}  // namespace

// Fits the pictogram into the largest centred square of the box and maps the 100-unit space onto
// it. A null tint selects the icon's own default colour; a given tint replaces that one colour,
// while contours and fixed details stay as they are.
void icon(const Ctx& c, Icon which, const Box& b, const Rgb* tint) {
    cairo_t* cr = c.cr;
    const double side = std::min(b.w, b.h);
    // Returns before anything is drawn or saved, so a box with a side under 4, including an empty
    // one, leaves the context untouched.
    if (side < 4) return;
    // This icon is drawn by drawNeet in the caller's coordinates, so it has to leave before the
    // transform below is applied. The tint has no effect on it.
    if (which == Icon::Neet) {
        drawNeet(c, 2, 1, {b.cx() - side / 2, b.cy() - side / 2, side, side});
        return;
    }
    cairo_save(cr);
    // Translate comes before scale so that the offset is in the caller's units. With a box 200
    // wide and 100 high, side is 100, the origin moves 50 to the right and the scale is 1. Line
    // widths scale too: at side 40 a 5-unit outline becomes 2.
    cairo_translate(cr, b.cx() - side / 2, b.cy() - side / 2);
    cairo_scale(cr, side / 100, side / 100);
    auto pick = [&](unsigned v) { return tint ? *tint : hex(v); };
    switch (which) {
        case Icon::Water:
            water(cr, pick(0x4fb3ea));
            break;
        case Icon::Potato:
            potato(cr, pick(0xe8b64a));
            break;
        case Icon::Drink:
            drink(cr, pick(0xe8603c));
            break;
        case Icon::Dvd:
            dvd(cr, pick(0x8e5bc4));
            break;
        case Icon::Book:
            book(cr, pick(0x6aa83a));
            break;
        case Icon::Pan:
            pan(cr, pick(0xffffff));
            break;
        case Icon::Broom:
            broom(cr, pick(0xe9c46a));
            break;
        case Icon::Candy:
            candy(cr, pick(0xf06292));
            break;
        case Icon::Basin:
            basin(cr, pick(0xb0bec5));
            break;
        case Icon::Vacuum:
            vacuum(cr, pick(0x5c6bc0));
            break;
        case Icon::Soul:
            soul(cr, pick(0xd8c8ff));
            break;
        case Icon::Star:
            star(cr, pick(0xffc107), false);
            break;
        case Icon::StarEmpty:
            star(cr, pick(0x8d8570), true);
            break;
        case Icon::Gear:
            gear(cr, pick(0xb0b8c0));
            break;
        case Icon::Zukan:
            zukan(cr, pick(0x4a6fa5));
            break;
        case Icon::Diary:
            diary(cr, pick(0x7cb342));
            break;
        case Icon::Clock:
            clock(cr, pick(0x5ab0e8));
            break;
        case Icon::Check:
            cairo_move_to(cr, 14, 52);
            cairo_line_to(cr, 40, 78);
            cairo_line_to(cr, 88, 22);
            // Dark at 22 under colour at 12 leaves 5 units of contour on each side. The path has
            // to be built twice, since a stroke uses it up.
            stroke(cr, kLine, 22);
            cairo_move_to(cr, 14, 52);
            cairo_line_to(cr, 40, 78);
            cairo_line_to(cr, 88, 22);
            stroke(cr, pick(0xffffff), 12);
            break;
        case Icon::Arrow:
            cairo_move_to(cr, 30, 10);
            cairo_line_to(cr, 80, 50);
            cairo_line_to(cr, 30, 90);
            cairo_close_path(cr);
            outlineFill(cr, pick(0xffffff));
            break;
        case Icon::Plus:
        // Plus is the minus bar with an upright added. Both bars belong to one path, so the dark
        // pass is finished before the coloured one and no contour crosses the middle.
        case Icon::Minus:
            cairo_move_to(cr, 14, 50);
            cairo_line_to(cr, 86, 50);
            if (which == Icon::Plus) {
                cairo_move_to(cr, 50, 14);
                cairo_line_to(cr, 50, 86);
            }
            stroke(cr, kLine, 26);
            cairo_move_to(cr, 14, 50);
            cairo_line_to(cr, 86, 50);
            if (which == Icon::Plus) {
                cairo_move_to(cr, 50, 14);
                cairo_line_to(cr, 50, 86);
            }
            stroke(cr, pick(0xffffff), 15);
            break;
        case Icon::Music:
            cairo_move_to(cr, 36, 78);
            cairo_line_to(cr, 36, 18);
            cairo_line_to(cr, 80, 8);
            cairo_line_to(cr, 80, 68);
            stroke(cr, kLine, 8);
            // The note heads come after the stems and overlap them: the left head reaches x 39,
            // past its stem at x 36.
            ellipse(cr, 26, 78, 13, 10);
            ellipse(cr, 70, 68, 13, 10);
            outlineFill(cr, pick(0x5c6bc0));
            break;
        case Icon::Sound:
            cairo_move_to(cr, 10, 38);
            cairo_line_to(cr, 30, 38);
            cairo_line_to(cr, 54, 16);
            cairo_line_to(cr, 54, 84);
            cairo_line_to(cr, 30, 62);
            cairo_line_to(cr, 10, 62);
            cairo_close_path(cr);
            outlineFill(cr, pick(0x26a69a));
            for (int i = 0; i < 2; ++i) {
                // Starts a separate piece for each wave; otherwise cairo_arc would draw a line
                // from the end of the first arc to the start of the second.
                cairo_new_sub_path(cr);
                cairo_arc(cr, 54, 50, 18 + i * 16, -0.8, 0.8);
            }
            stroke(cr, kLine, 6);
            break;
        case Icon::Bell:
            cairo_move_to(cr, 18, 76);
            cairo_curve_to(cr, 28, 64, 24, 20, 50, 16);
            cairo_curve_to(cr, 76, 20, 72, 64, 82, 76);
            cairo_close_path(cr);
            outlineFill(cr, pick(0xffca28));
            cairo_arc(cr, 50, 84, 9, 0, 2 * M_PI);
            outlineFill(cr, pick(0xffca28));
            break;
        case Icon::Help:
            cairo_arc(cr, 50, 50, 44, 0, 2 * M_PI);
            outlineFill(cr, pick(0x29a3c7));
            // The hook starts at the left, passes over the top and ends 54 degrees below the
            // right-hand side, near (58, 49). The line that follows carries it to the stem's end
            // at (50, 62).
            cairo_arc(cr, 50, 38, 14, M_PI, 2.3 * M_PI);
            cairo_line_to(cr, 50, 62);
            stroke(cr, hex(0xffffff), 10);
            cairo_arc(cr, 50, 78, 6, 0, 2 * M_PI);
            fill(cr, hex(0xffffff));
            break;
        // The early return above handles this value, so the case draws nothing.
        case Icon::Neet:
            break;
        case Icon::Video:
            roundRect(cr, {8, 20, 84, 60}, 12);
            outlineFill(cr, pick(0xff4081));
            cairo_move_to(cr, 40, 34);
            cairo_line_to(cr, 66, 50);
            cairo_line_to(cr, 40, 66);
            cairo_close_path(cr);
            fill(cr, hex(0xffffff));
            break;
        case Icon::Share:
            // The first element spells out std::pair, which fixes the element type for the plain
            // braces after it.
            for (auto [x, y] : {std::pair{24.0, 50.0}, {74.0, 22.0}, {74.0, 78.0}}) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, 13, 0, 2 * M_PI);
            }
            outlineFill(cr, pick(0xffffff));
            // The links run from centre to centre and are stroked after the discs, so they stay
            // visible on top of them.
            cairo_move_to(cr, 24, 50);
            cairo_line_to(cr, 74, 22);
            cairo_move_to(cr, 24, 50);
            cairo_line_to(cr, 74, 78);
            stroke(cr, kLine, 5);
            break;
        case Icon::Cross:
            cairo_move_to(cr, 20, 20);
            cairo_line_to(cr, 80, 80);
            cairo_move_to(cr, 80, 20);
            cairo_line_to(cr, 20, 80);
            // Both diagonals are stroked as one path per colour, so the dark edge of one does not
            // cut across the other.
            stroke(cr, kLine, 24);
            cairo_move_to(cr, 20, 20);
            cairo_line_to(cr, 80, 80);
            cairo_move_to(cr, 80, 20);
            cairo_line_to(cr, 20, 80);
            stroke(cr, pick(0xffffff), 13);
            break;
        case Icon::Heart:
            cairo_move_to(cr, 50, 88);
            cairo_curve_to(cr, 10, 60, 4, 34, 22, 20);
            cairo_curve_to(cr, 36, 10, 48, 20, 50, 30);
            cairo_curve_to(cr, 52, 20, 64, 10, 78, 20);
            cairo_curve_to(cr, 96, 34, 90, 60, 50, 88);
            cairo_close_path(cr);
            outlineFill(cr, pick(0xf06292));
            break;
    }
    // Each case must leave through break to get here. A return inside the switch would leave the
    // shift and scale active for whatever the caller draws next.
    cairo_restore(cr);
}

}  // namespace assetgen::art
