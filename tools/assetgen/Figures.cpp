// The cast and the effects: NEETs, the mother, hit flashes, blasts, dust, sweat, confetti,
// candies and speech balloons, each drawn on a clear ground inside its frame's body.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/assetgen/Art.h"

namespace assetgen::art {
namespace {

const Rgb kLine = hex(0x3b2b25);

// Reads the digits from the given position up to the first character that is not one:
// "Cha_neet_12_3" from 9 gives 12. A start past the end is pulled back to the terminator, and text
// without digits gives 0.
int numberAt(const std::string& s, size_t from) {
    return std::atoi(s.c_str() + std::min(from, s.size()));
}

// Draws in a space of unitW × unitH units standing on the bottom middle of the box.
struct Stage {
    cairo_t* cr;
    double s;
    // One scale serves both directions, so the figure keeps its proportions: a 160 by 100 box for
    // 80 by 100 units gets min(2, 1) = 1. The origin is on the floor, so heights above it are
    // negative y. The box needs a size above zero, as Cairo rejects a zero scale.
    Stage(cairo_t* c, const Box& b, double unitW, double unitH) : cr(c) {
        s = std::min(b.w / unitW, b.h / unitH);
        cairo_save(cr);
        cairo_translate(cr, b.cx(), b.y + b.h);
        cairo_scale(cr, s, s);
    }
    // Pairs with the save in the constructor, so the units hold until the object leaves its scope,
    // and each save made meanwhile must be restored first.
    ~Stage() { cairo_restore(cr); }
};

// Uses up the current path. The line is centred on the edge, so half its width lies outside the
// shape, and it is measured in the units in force, growing with the stage.
void outlined(cairo_t* cr, const Rgb& c, double w = 2.2) {
    fillPreserve(cr, c);
    stroke(cr, kLine, w);
}

// Draws the same segment twice, first wider in the line colour, then in c on top, which leaves a
// rim of 1.2 on either side. The path is laid again because the first stroke consumed it.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& c, double w) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    stroke(cr, kLine, w + 2.4);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    stroke(cr, c, w);
}

// --- NEETs ---

struct Look {
    Rgb shirt, skin, hair, pants;
    // hairStyle is 0 to 7 and picks the case in hairBack and hairFront; prop is 0 to 9 and picks
    // the case in prop.
    int hairStyle = 0, prop = 0;
    double girth = 1;
};

// Derives everything but the shirt from the type alone, so a type looks the same in each frame.
// Type 12 gets skin 0, hair (12 + 1) % 6 = 1, trousers 0, hair style 4, prop 2 and girth 1.18. A
// negative type would index before the arrays.
Look lookOf(int type, const Rgb& shirt) {
    static const unsigned skins[] = {0xffe0c4, 0xf6cfa8, 0xe3b48a};
    static const unsigned hairs[] = {0x3b2b25, 0x6d4c41, 0x1f1f24, 0xc68642, 0x7b5ea7, 0x5f7480};
    static const unsigned pants[] = {0x37474f, 0x5d4037, 0x303f9f, 0x607d8b};
    static const double girths[] = {1.0, 1.18, 0.88};
    Look l;
    l.shirt = shirt;
    l.skin = hex(skins[type % 3]);
    // The extra type / 8 shifts the colour each time the eight styles start over: types 0 and 24
    // share style 0 but get hair 0 and 3.
    l.hair = hex(hairs[(type + type / 8) % 6]);
    l.pants = hex(pants[type % 4]);
    l.hairStyle = type % 8;
    l.prop = type % 10;
    l.girth = girths[(type / 3) % 3];
    return l;
}

// Runs before the head is painted, so the skull covers the middle and only the outer part of the
// hair shows. The other styles draw nothing here.
void hairBack(cairo_t* cr, const Look& l, double hx, double hy, double r) {
    if (l.hairStyle == 2) {  // long hair behind the head
        roundRect(cr, {hx - r * 1.05, hy - r * 0.6, r * 2.1, r * 1.9}, r * 0.5);
        outlined(cr, l.hair);
    } else if (l.hairStyle == 6) {  // a big round afro
        cairo_arc(cr, hx, hy - r * 0.25, r * 1.35, 0, 2 * M_PI);
        outlined(cr, l.hair);
    } else if (l.hairStyle == 7) {  // hood up
        cairo_arc(cr, hx, hy, r * 1.3, 0, 2 * M_PI);
        outlined(cr, darker(l.shirt, 0.1));
    }
}

// Runs after the head and before the face, so eyes and glasses lie on top of the hair. Angles from
// pi to 2 pi pass over the crown, because y points down.
void hairFront(cairo_t* cr, const Look& l, double hx, double hy, double r) {
    switch (l.hairStyle) {
        case 0:  // messy
            cairo_move_to(cr, hx - r * 1.05, hy + r * 0.1);
            for (int i = 0; i <= 6; ++i) {
                double a = M_PI + i * M_PI / 6;
                // Odd steps reach out to 1.25 r and even ones stay at r, giving three tufts
                // between four dips.
                double rr = r * (i % 2 ? 1.25 : 1.0);
                cairo_line_to(cr, hx + rr * std::cos(a), hy - r * 0.05 + rr * std::sin(a));
            }
            cairo_close_path(cr);
            outlined(cr, l.hair);
            break;
        case 1:  // bowl cut
            cairo_arc(cr, hx, hy, r * 1.06, M_PI * 1.0, M_PI * 2.0);
            cairo_line_to(cr, hx + r * 1.06, hy + r * 0.05);
            cairo_line_to(cr, hx - r * 1.06, hy + r * 0.05);
            cairo_close_path(cr);
            outlined(cr, l.hair);
            break;
        case 2:
        case 5:  // fringe; a topknot on 5
            cairo_arc(cr, hx, hy, r * 1.04, M_PI * 1.05, M_PI * 1.95);
            cairo_curve_to(cr, hx + r * 0.5, hy - r * 0.3, hx - r * 0.2, hy - r * 0.6, hx - r * 1.0,
                           hy - r * 0.1);
            cairo_close_path(cr);
            outlined(cr, l.hair);
            if (l.hairStyle == 5) {
                cairo_arc(cr, hx, hy - r * 1.25, r * 0.4, 0, 2 * M_PI);
                outlined(cr, l.hair);
            }
            break;
        case 3:  // spiky
            cairo_move_to(cr, hx - r * 1.05, hy);
            for (int i = 0; i < 5; ++i) {
                // a1 lies halfway between two points on the skull, so the five spikes have their
                // tips at 1.7 r and their feet at r.
                double a0 = M_PI + i * M_PI / 5, a1 = a0 + M_PI / 10;
                cairo_line_to(cr, hx + r * 1.7 * std::cos(a1), hy + r * 1.7 * std::sin(a1));
                cairo_line_to(cr, hx + r * std::cos(a0 + M_PI / 5), hy + r * std::sin(a0 + M_PI / 5));
            }
            cairo_close_path(cr);
            outlined(cr, l.hair);
            break;
        case 4:  // a cap with its peak to the side
            cairo_arc(cr, hx, hy - r * 0.1, r * 1.05, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            outlined(cr, darker(l.pants, 0.0));
            roundRect(cr, {hx - r * 0.2, hy - r * 0.3, r * 1.6, r * 0.35}, r * 0.15);
            outlined(cr, darker(l.pants, 0.2));
            break;
        case 6:
            break;
        case 7:  // hood rim
            // Only a stroked arc, so the face stays open inside the hood.
            cairo_arc(cr, hx, hy + r * 0.05, r * 1.08, M_PI * 1.0, M_PI * 2.0);
            stroke(cr, lighter(l.shirt, 0.3), r * 0.25);
            break;
    }
}

// A face: eyes by mood (0 sleepy, 1 closed, 2 yawning, 3 withered), a mouth.
void face(cairo_t* cr, double hx, double hy, double r, int mood, bool glasses) {
    double ey = hy + r * 0.15, ex = r * 0.42;
    if (mood == 1) {
        for (int s : {-1, 1}) {
            cairo_move_to(cr, hx + s * ex - r * 0.18, ey);
            cairo_line_to(cr, hx + s * ex + r * 0.18, ey);
        }
        stroke(cr, kLine, r * 0.12);
    } else if (mood == 3) {
        for (int s : {-1, 1}) {
            // Stopping at 1.6 pi leaves a gap in the ring, and the new sub-path keeps a line from
            // joining the two eyes.
            cairo_new_sub_path(cr);
            cairo_arc(cr, hx + s * ex, ey, r * 0.16, 0, 1.6 * M_PI);
        }
        stroke(cr, kLine, r * 0.09);
    } else {
        // Half-shut: a lid line over a small eye.
        for (int s : {-1, 1}) {
            ellipse(cr, hx + s * ex, ey + r * 0.04, r * 0.12, r * (mood == 2 ? 0.06 : 0.1));
            fill(cr, kLine);
            cairo_move_to(cr, hx + s * ex - r * 0.2, ey - r * 0.03);
            cairo_line_to(cr, hx + s * ex + r * 0.2, ey - r * 0.03);
            stroke(cr, kLine, r * 0.1);
        }
    }
    if (glasses) {
        for (int s : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, hx + s * ex, ey, r * 0.27, 0, 2 * M_PI);
        }
        cairo_move_to(cr, hx - ex + r * 0.27, ey);
        cairo_line_to(cr, hx + ex - r * 0.27, ey);
        stroke(cr, kLine, r * 0.09);
    }
    if (mood == 2) {
        ellipse(cr, hx, hy + r * 0.6, r * 0.18, r * 0.22);
        fill(cr, hex(0x8a3a30));
    } else if (mood == 3) {
        cairo_move_to(cr, hx - r * 0.25, hy + r * 0.65);
        cairo_curve_to(cr, hx - r * 0.1, hy + r * 0.5, hx + r * 0.1, hy + r * 0.8, hx + r * 0.25,
                       hy + r * 0.62);
        stroke(cr, kLine, r * 0.08);
    } else {
        cairo_move_to(cr, hx - r * 0.15, hy + r * 0.58);
        cairo_line_to(cr, hx + r * 0.15, hy + r * 0.58);
        stroke(cr, kLine, r * 0.08);
    }
    // Cheeks.
    for (int s : {-1, 1}) ellipse(cr, hx + s * r * 0.62, hy + r * 0.45, r * 0.14, r * 0.09);
    fill(cr, hex(0xff8a80, 0.55));
}

// The NEET's prop, held at (x, y) in the stage's units.
void prop(cairo_t* cr, int which, double x, double y, const Rgb& shirt) {
    // A number outside 0 to 9 matches no case and leaves the hands empty.
    switch (which) {
        case 0:  // game pad
            roundRect(cr, {x - 11, y - 5, 22, 11}, 5);
            outlined(cr, hex(0x455a64), 1.6);
            cairo_arc(cr, x + 5, y, 1.6, 0, 2 * M_PI);
            fill(cr, hex(0xff5252));
            // Two overlapping bars make the direction cross; both run the same way round, so one
            // fill covers the overlap too.
            cairo_rectangle(cr, x - 8, y - 1, 5, 2);
            cairo_rectangle(cr, x - 6.5, y - 2.5, 2, 5);
            fill(cr, hex(0xffffff));
            break;
        case 1:  // phone, screen lit
            roundRect(cr, {x - 5, y - 9, 10, 16}, 2);
            outlined(cr, hex(0x263238), 1.6);
            cairo_rectangle(cr, x - 3.5, y - 7, 7, 11);
            fill(cr, hex(0x80deea));
            break;
        case 2:  // laptop
            cairo_move_to(cr, x - 13, y + 4);
            cairo_line_to(cr, x + 13, y + 4);
            cairo_line_to(cr, x + 10, y - 12);
            cairo_line_to(cr, x - 10, y - 12);
            cairo_close_path(cr);
            outlined(cr, hex(0xb0bec5), 1.6);
            cairo_arc(cr, x, y - 4, 2.5, 0, 2 * M_PI);
            fill(cr, hex(0xffffff));
            break;
        case 3:  // manga
            cairo_rectangle(cr, x - 10, y - 8, 20, 14);
            outlined(cr, hex(0xfff59d), 1.6);
            cairo_move_to(cr, x, y - 8);
            cairo_line_to(cr, x, y + 6);
            stroke(cr, kLine, 1.2);
            break;
        case 4:  // pillow hugged
            roundRect(cr, {x - 13, y - 9, 26, 18}, 8);
            outlined(cr, hex(0xf8bbd0), 1.6);
            break;
        case 5:  // chips bag
            roundRect(cr, {x - 8, y - 10, 16, 19}, 3);
            outlined(cr, hex(0xffb300), 1.6);
            ellipse(cr, x, y, 4.5, 3.5);
            fill(cr, hex(0xfff176));
            break;
        case 6:  // headphones are worn; a music note floats
            cairo_move_to(cr, x + 4, y - 2);
            cairo_line_to(cr, x + 4, y - 14);
            cairo_line_to(cr, x + 10, y - 12);
            stroke(cr, kLine, 1.8);
            ellipse(cr, x + 2, y - 1, 3, 2.3);
            fill(cr, kLine);
            break;
        case 7:  // a figurine
            cairo_arc(cr, x, y - 9, 3.5, 0, 2 * M_PI);
            outlined(cr, hex(0xffe0c4), 1.4);
            cairo_move_to(cr, x - 5, y + 5);
            cairo_line_to(cr, x, y - 6);
            cairo_line_to(cr, x + 5, y + 5);
            cairo_close_path(cr);
            outlined(cr, hex(0xec407a), 1.4);
            break;
        case 8:  // cup noodle, steaming
            cairo_move_to(cr, x - 8, y - 6);
            cairo_line_to(cr, x + 8, y - 6);
            cairo_line_to(cr, x + 6, y + 7);
            cairo_line_to(cr, x - 6, y + 7);
            cairo_close_path(cr);
            outlined(cr, hex(0xfafafa), 1.6);
            cairo_rectangle(cr, x - 7, y - 2, 14, 3);
            fill(cr, hex(0xe53935));
            for (int i = -1; i <= 1; i += 2) {
                cairo_move_to(cr, x + i * 3, y - 8);
                cairo_curve_to(cr, x + i * 3 - 3, y - 11, x + i * 3 + 3, y - 13, x + i * 3, y - 16);
            }
            stroke(cr, hex(0xffffff, 0.9), 1.4);
            break;
        case 9:  // a soft toy cat
            cairo_arc(cr, x, y - 2, 8, 0, 2 * M_PI);
            outlined(cr, lighter(shirt, 0.55), 1.6);
            for (int s : {-1, 1}) {
                cairo_move_to(cr, x + s * 7, y - 6);
                cairo_line_to(cr, x + s * 6, y - 13);
                // The ears are left open at the base: the fill closes them by itself, but no
                // outline runs across the toy's head.
                cairo_line_to(cr, x + s * 2, y - 9);
            }
            outlined(cr, lighter(shirt, 0.55), 1.4);
            break;
    }
}

}  // namespace

// Paints back to front: shadow, legs, body, head, arms, prop. The box is passed apart from the
// context, so other pictures can place a NEET where they like. Frames count from 1 and cycle
// through three poses: upright, squashed with eyes closed, and yawning. Type 1 is withered and
// ignores the frame.
void drawNeet(const Ctx& c, int type, int frame, const Box& b, double lean) {
    cairo_t* cr = c.cr;
    const bool withered = type == 1;
    // A frame wears its own colour; a NEET drawn into another picture one by its type.
    Rgb shirt;
    if (c.p && c.stem.rfind("Cha_neet_", 0) == 0) {
        shirt = rgb(c.p->colour);
    } else {
        // The golden ratio step puts neighbouring types far apart on the colour wheel, and h
        // counts its six sectors. Type 2 gives 0.236 * 6 = 1.42: sector 1 with f = 0.42, so red
        // has fallen to about 0.68 while green stays at 0.88 and blue at 0.40.
        double h = std::fmod(type * 0.618034, 1.0) * 6, f = h - std::floor(h);
        double v = 0.88, lo = v * 0.45, up = lo + (v - lo) * f, down = v - (v - lo) * f;
        const double rgbs[6][3] = {{v, up, lo},   {down, v, lo}, {lo, v, up},
                                   {lo, down, v}, {up, lo, v},   {v, lo, down}};
        const double* k = rgbs[int(h) % 6];
        shirt = {k[0], k[1], k[2], 1};
    }
    shirt.a = 1;
    Look l = lookOf(type, shirt);
    // Replaces skin, hair, trousers and girth from lookOf; the prop stays set but is not drawn
    // further down.
    if (withered) {
        l.skin = hex(0xd7c9a8);
        l.hair = hex(0x8d8a80);
        l.pants = hex(0x5d5a52);
        l.hairStyle = 0;
        l.girth = 0.95;
    }
    Stage st(cr, b, 80, 100);
    // Shadow.
    ellipse(cr, 0, -3, 26, 4);
    fill(cr, hex(0x000000, 0.18));
    // Frames 1, 2, 3 give poses 0, 1, 2 and frame 4 starts over. Frame 0 gives -1, which matches
    // neither special pose and so stands like 0.
    const int pose = withered ? 0 : (frame - 1) % 3;
    const double squash = pose == 1 ? 0.94 : 1.0;
    // In radians, and applied to the head only, so lean does not move the body.
    const double tilt = (withered ? 0.35 : pose == 2 ? -0.12 : 0.0) + lean;
    const double gw = 24 * l.girth;
    cairo_save(cr);
    // The origin is on the floor, so squashing lowers the head while the feet stay put. The shadow
    // is already painted and keeps its shape.
    cairo_scale(cr, 1, squash);
    // Legs and slippers.
    for (int s : {-1, 1}) {
        roundRect(cr, {s * 9.0 - 6, -24, 12, 20}, 4);
        outlined(cr, l.pants);
        ellipse(cr, s * 10.0, -4, 8, 4);
        outlined(cr, withered ? hex(0x7d7668) : hex(0x90caf9), 1.8);
    }
    // Body: a baggy sweatshirt.
    const double top = withered ? -58 : -64;
    cairo_move_to(cr, -gw, -22);
    cairo_curve_to(cr, -gw - 3, top + 10, -gw * 0.7, top, 0, top);
    cairo_curve_to(cr, gw * 0.7, top, gw + 3, top + 10, gw, -22);
    cairo_close_path(cr);
    outlined(cr, l.shirt);
    cairo_move_to(cr, -gw + 4, -27);
    cairo_line_to(cr, gw - 4, -27);
    stroke(cr, darker(l.shirt, 0.25), 2);
    // A mark on the front tells types of one colour apart.
    if (!withered) {
        // Darkens light shirts and lightens dark ones, so the mark stands out from either.
        Rgb mark = luma(l.shirt) > 0.55 ? darker(l.shirt, 0.45) : lighter(l.shirt, 0.55);
        double my = -42;
        switch (type % 4) {
            case 0:
                starPath(cr, 0, my, 7, 3, 5);
                break;
            case 1:
                cairo_arc(cr, 0, my, 5.5, 0, 2 * M_PI);
                break;
            case 2:
                cairo_rectangle(cr, -gw + 3, my - 3, 2 * gw - 6, 6);
                break;
            default:
                cairo_move_to(cr, -6, my + 5);
                cairo_line_to(cr, 0, my - 6);
                cairo_line_to(cr, 6, my + 5);
                cairo_close_path(cr);
        }
        fill(cr, mark);
    }
    // Head.
    const double r = 17;
    // Sets the chin below the collar: upright, hy is -64 - 17 + 3 = -78 and the chin ends at -61.
    // A withered head sinks 8 units in and hangs 6 to the side.
    double hx = withered ? 6 : pose == 2 ? 2 : 0, hy = top - r + (withered ? 8 : 3);
    cairo_save(cr);
    // Moving the origin to the head's centre makes the tilt turn hair, face, headphones and sprout
    // together around it.
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, tilt);
    hairBack(cr, l, 0, 0, r);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    outlined(cr, l.skin);
    hairFront(cr, l, 0, 0, r);
    int mood = withered ? 3 : pose == 1 ? 1 : pose == 2 ? 2 : 0;
    face(cr, 0, 0, r, mood, !withered && type % 5 == 3);
    // Prop 6 is worn on the head, inside its tilt; the case in prop adds only the floating note.
    if (!withered && l.prop == 6) {  // headphones
        cairo_arc(cr, 0, 0, r * 1.12, M_PI * 1.05, M_PI * 1.95);
        stroke(cr, kLine, 3);
        for (int s : {-1, 1}) {
            roundRect(cr, {s * r - 4, -3, 8, 11}, 3);
            outlined(cr, hex(0xef5350), 1.6);
        }
    }
    if (withered) {  // a wilted sprout
        cairo_move_to(cr, 0, -r);
        cairo_curve_to(cr, 2, -r - 10, 10, -r - 10, 12, -r - 4);
        stroke(cr, hex(0x7b8a4a), 2.2);
        ellipse(cr, 13, -r - 2, 4, 2.5);
        fill(cr, hex(0x9e9d5a));
    }
    cairo_restore(cr);
    // Arms, holding the prop in front.
    double py = pose == 2 ? -50 : pose == 1 ? -36 : -40;
    if (withered) py = -30;
    // Both hands end 4 units below the prop's centre, and the prop is painted after them, so it
    // lies in front.
    for (int s : {-1, 1}) limb(cr, s * (gw - 3), top + 14, s * 7.0, py + 4, l.shirt, 7);
    if (!withered) prop(cr, l.prop, 0, py, l.shirt);
    cairo_restore(cr);
    if (withered) {  // gloom lines
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -30 + i * 5, -84 + i * 3);
            cairo_line_to(cr, -30 + i * 5, -72 + i * 3);
        }
        stroke(cr, hex(0x6a5acd, 0.7), 1.6);
    }
}

namespace {

// --- the mother ---

// Arm angle from straight down, towards her back (she faces left, so the back is +x).
void weaponInHand(cairo_t* cr, int weapon, double x, double y, double angle, const Rgb& tone) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Turns the local axes so that +y runs on along the arm, from the hand outwards; the weapons
    // are drawn as if the arm hung straight down.
    cairo_rotate(cr, -angle);
    switch (weapon) {
        case 0:  // frying pan: handle along the arm, pan beyond
            limb(cr, 0, 0, 0, 14, hex(0x8d5a3b), 4);
            cairo_arc(cr, 0, 26, 12, 0, 2 * M_PI);
            outlined(cr, hex(0x4a4e57));
            cairo_arc(cr, 0, 26, 8, 0, 2 * M_PI);
            fill(cr, hex(0x2f3238));
            break;
        case 1:  // broom
            limb(cr, 0, -6, 0, 30, hex(0xc28b4c), 3.5);
            cairo_move_to(cr, -9, 30);
            cairo_line_to(cr, 9, 30);
            cairo_line_to(cr, 13, 46);
            cairo_line_to(cr, -13, 46);
            cairo_close_path(cr);
            outlined(cr, hex(0xe9c46a));
            break;
        case 2:  // a candy in the hand
            ellipse(cr, 0, 6, 6, 5);
            outlined(cr, hex(0xf06292), 1.6);
            break;
        case 3:  // wash basin held upright by its rim
            // Undoes the turn above, so the basin stays level at whatever angle the arm has.
            cairo_rotate(cr, angle);
            cairo_move_to(cr, -18, 2);
            cairo_curve_to(cr, -16, 14, -10, 16, -6, 16);
            cairo_line_to(cr, 6, 16);
            cairo_curve_to(cr, 10, 16, 16, 14, 18, 2);
            cairo_close_path(cr);
            outlined(cr, hex(0xb0bec5));
            ellipse(cr, 0, 2, 18, 4.5);
            outlined(cr, hex(0xdde4e8), 1.8);
            break;
        case 4:  // vacuum hose and nozzle
            limb(cr, 0, 0, 0, 26, hex(0x9aa3ad), 4);
            roundRect(cr, {-10, 24, 20, 7}, 3);
            outlined(cr, tone);
            break;
    }
    cairo_restore(cr);
}

}  // namespace

// weapon counts from 0. frame picks the pose by range: 1 to 6 wait, 20 dash, 30 to 34 attack, 40
// to 46 walk, and other numbers stand still. The angles are worked out first, then the figure is
// painted from them.
void drawMother(const Ctx& c, int weapon, int frame, const Box& b) {
    cairo_t* cr = c.cr;
    static const unsigned aprons[] = {0xe57373, 0xf0a04b, 0xba68c8, 0x4db6ac, 0x7986cb};
    // A frame of her own takes its picture's colour; in other pictures the weapon picks one,
    // clamped to the five in the list.
    Rgb apron =
        c.p && c.stem.rfind("Cha_Player_", 0) == 0 ? rgb(c.p->colour) : hex(aprons[std::clamp(weapon, 0, 4)]);
    apron.a = 1;
    const Rgb skin = hex(0xffe0c4), hair = hex(0x7a4a2a), dress = hex(0x6d5a8a);
    // Room beside her for the weapon she holds out.
    Stage st(cr, b, 116, 128);
    ellipse(cr, 0, -3, 30, 4.5);
    fill(cr, hex(0x000000, 0.18));

    const bool wait = frame >= 1 && frame <= 6, dash = frame == 20;
    const bool attack = frame >= 30 && frame <= 34, walk = frame >= 40 && frame <= 46;
    double bob = 0, legA = 0, lean = 0, armBack = 0.15, armFront = -0.2;
    if (wait) {
        // Weapon held out in front, ready, rising and falling with her breath.
        bob = std::sin((frame - 1) * M_PI / 3) * 1.6;
        // Negative angles point ahead of her, to the left. Six frames of 60 degrees make a whole
        // breath, so the wait loops without a jump.
        armFront = -0.9 - bob * 0.05;
    } else if (walk) {
        // Seven frames share one full turn, so frame 46 leads back into 40.
        double ph = (frame - 40) * 2 * M_PI / 7;
        legA = std::sin(ph) * 0.45;
        // Highest as the legs pass each other, lowest when they are spread.
        bob = std::abs(std::cos(ph)) * 2;
        armFront = -0.6 - std::sin(ph) * 0.4;
    } else if (dash) {
        lean = -0.3;
        legA = 0.7;
        armFront = -1.2;
    }
    // Strike: the weapon arm sweeps from behind her head to low in front.
    static const double strike[] = {2.6, 2.2, 1.2, -0.7, -1.1};
    // The basin is lifted overhead instead: 3.1 is close to pi, straight up.
    static const double lift[] = {0.6, 1.6, 2.9, 3.1, 3.1};
    if (attack) {
        // Both tables hold five entries for frames 30 to 34; a wider attack range needs longer
        // tables.
        int k = frame - 30;
        armFront = weapon == 3 ? lift[k] : strike[k];
        // A negative lean tips her forward, so she draws back first and throws her weight in from
        // the fourth frame.
        lean = weapon == 3 ? 0.05 : k >= 3 ? -0.18 : 0.1;
        // The vacuum is not swung: these values replace the table's and hold the hose out in all
        // attack frames.
        if (weapon == 4) armFront = -1.4, lean = 0.12;
    }
    if (weapon == 4 && (walk || wait)) armFront = -0.6;

    cairo_save(cr);
    // Lifts the whole figure with her step or breath while the shadow stays on the floor.
    cairo_translate(cr, 0, -bob);
    // Legs.
    for (int s : {-1, 1}) {
        double a = s * legA;
        double hx = s * 6.0, hy = -34, fx = hx - std::sin(a) * 28, fy = hy + std::cos(a) * 28;
        limb(cr, hx, hy, fx, fy, skin, 6);
        ellipse(cr, fx - 3, fy + 1, 7, 3.5);
        outlined(cr, hex(0xf48fb1), 1.6);
    }
    // Comes after the legs, so they stay upright while the rest tips around the floor point.
    cairo_rotate(cr, lean);
    // Back arm.
    limb(cr, 12, -72, 12 + std::sin(armBack) * 22, -72 + std::cos(armBack) * 22, skin, 6);
    // Dress and apron.
    cairo_move_to(cr, -14, -82);
    cairo_line_to(cr, 14, -82);
    cairo_line_to(cr, 24, -32);
    cairo_line_to(cr, -24, -32);
    cairo_close_path(cr);
    outlined(cr, dress);
    cairo_move_to(cr, -12, -70);
    cairo_line_to(cr, 8, -70);
    cairo_line_to(cr, 14, -34);
    cairo_line_to(cr, -20, -34);
    cairo_close_path(cr);
    outlined(cr, apron);
    roundRect(cr, {-12, -58, 12, 9}, 3);
    fill(cr, lighter(apron, 0.45));
    // Head, turned left: bun behind, fringe, an annoyed brow.
    const double hx = -2, hy = -96, r = 15;
    // The bun comes first, so the head covers its inner side.
    cairo_arc(cr, hx + 13, hy - 10, 8, 0, 2 * M_PI);
    outlined(cr, hair);
    cairo_arc(cr, hx, hy, r, 0, 2 * M_PI);
    outlined(cr, skin);
    cairo_arc(cr, hx, hy, r + 1, M_PI * 0.95, M_PI * 2.05);
    cairo_curve_to(cr, hx + 8, hy - 6, hx - 6, hy - 10, hx - r - 1, hy + 1);
    cairo_close_path(cr);
    outlined(cr, hair);
    ellipse(cr, hx - 7, hy + 3, 2, 2.8);
    fill(cr, kLine);
    cairo_move_to(cr, hx - 11, hy - 4);
    cairo_line_to(cr, hx - 3, hy - 1.5);
    stroke(cr, kLine, 2);
    if (attack || dash) {
        ellipse(cr, hx - 9, hy + 9, 3.2, 2.4);
        fill(cr, hex(0xb23b3b));
    } else {
        cairo_move_to(cr, hx - 12, hy + 9);
        cairo_line_to(cr, hx - 6, hy + 9);
        stroke(cr, kLine, 1.6);
    }
    ellipse(cr, hx - 1, hy + 6, 3, 2);
    fill(cr, hex(0xff8a80, 0.6));
    // Front arm with the weapon.
    const double sx = -8, sy = -74, len = 22;
    // Angle 0 hangs straight down. At -1.1 the hand is at x = -8 - 19.6 = -27.6 and y = -74 + 10 =
    // -64.
    double ex = sx + std::sin(armFront) * len, ey = sy + std::cos(armFront) * len;
    // Candy and basin leave the hand at frame 33, the fourth of the attack; from then on
    // weaponInHand is skipped.
    bool thrown = attack && ((weapon == 2 && frame >= 33) || (weapon == 3 && frame >= 33));
    if (weapon == 3 && attack) {
        // The basin takes both hands, so the second arm follows the same angle from its own
        // shoulder.
        limb(cr, 8, -74, 8 + std::sin(armFront) * len, -74 + std::cos(armFront) * len, skin, 6);
    }
    limb(cr, sx, sy, ex, ey, skin, 6);
    if (!thrown) weaponInHand(cr, weapon, ex, ey, armFront, apron);
    if (weapon == 3 && thrown) {  // the basin flies up out of sight
        ellipse(cr, -4, -128 + (frame - 33) * -4, 18, 5);
        outlined(cr, hex(0xb0bec5));
    }
    cairo_restore(cr);

    // Motion: swoosh of a strike, speed lines of a dash, the vacuum's pull.
    if (attack && (weapon == 0 || weapon == 1) && frame >= 32 && frame <= 33) {
        cairo_new_sub_path(cr);
        // Sweeps from behind over the top to the front, centred on the front shoulder. Lean and
        // bob are already undone here, so the arc does not tilt with her.
        cairo_arc_negative(cr, -8, -74, weapon == 1 ? 44 : 38, -0.6, -2.9);
        stroke(cr, hex(0xffffff, 0.9), weapon == 1 ? 7 : 5);
    }
    if (attack && weapon == 2 && frame >= 33) {
        for (int i = 0; i < 3; ++i) {
            starPath(cr, -30 - i * 8, -96 + i * 6, 4 - i, 1.6, 4);
            fill(cr, hex(0xffeb3b));
        }
    }
    if (dash) {
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 26, -90 + i * 16);
            cairo_line_to(cr, 42, -90 + i * 16);
        }
        stroke(cr, hex(0x90a4ae, 0.9), 2.5);
    }
    if (attack && weapon == 4) {
        for (int i = 0; i < 3; ++i) {
            cairo_new_sub_path(cr);
            // The arcs grow by 2 units a frame, and frame 30 has the smallest radius, 6 - 4 = 2,
            // so it stays above zero.
            cairo_arc(cr, -40, -50, 6 + i * 5 + (frame - 32) * 2, 2.2, 4.0);
        }
        stroke(cr, hex(0x80deea, 0.9), 2);
    }
}

namespace {

// --- effects ---

void hit(cairo_t* cr, const Box& b, int k, const Rgb& c) {
    double cx = b.cx(), cy = b.cy(), r = std::min(b.w, b.h) / 2;
    // Each step of k turns the burst by 0.2 radians, and the white core runs 0.2 ahead, so its
    // points do not line up with the outer ones.
    starPath(cr, cx, cy, r * 0.98, r * 0.45, 8, k * 0.2);
    fillPreserve(cr, c);
    stroke(cr, hex(0xff8f00), std::max(1.5, r * 0.06));
    starPath(cr, cx, cy, r * 0.6, r * 0.3, 8, k * 0.2 + 0.2);
    fill(cr, hex(0xffffff));
    if (k >= 3) {  // breaking up
        cairo_arc(cr, cx, cy, r * 0.22, 0, 2 * M_PI);
        fill(cr, hex(0xfff8e1));
    }
}

// k only shifts the phase of the waves and swaps the heights of the dots; the streams keep their
// place.
void blast(cairo_t* cr, const Box& b, int k, const Rgb& c) {
    // Swirls of air streaming into the nozzle at the left edge.
    Rgb light = lighter(c, 0.4);
    for (int i = 0; i < 5; ++i) {
        double y = b.y + b.h * (0.15 + 0.17 * i);
        double phase = k * 0.9 + i * 1.3;
        cairo_move_to(cr, b.x + 2, b.cy() + (y - b.cy()) * 0.3);
        for (double t = 0.1; t <= 1.0; t += 0.1) {
            double x = b.x + b.w * t;
            // The streams start squeezed to 0.3 of their spread at the nozzle and reach the full
            // spread at the right edge.
            double yy = b.cy() + (y - b.cy()) * (0.3 + 0.7 * t) + std::sin(phase + t * 7) * b.h * 0.05;
            cairo_line_to(cr, x, yy);
        }
        stroke(cr, i % 2 ? c : light, std::max(2.0, b.h * 0.07));
    }
    for (int i = 0; i < 4; ++i) {
        double x = b.x + b.w * (0.3 + 0.18 * i), y = b.y + b.h * (0.25 + 0.5 * ((i + k) % 2));
        cairo_arc(cr, x, y, b.h * 0.05, 0, 2 * M_PI);
        fill(cr, hex(0xffffff, 0.9));
    }
}

void dust(cairo_t* cr, const Box& b, int k, const Rgb& c) {
    // Puffs that spread and thin out.
    static const double px[] = {0.3, 0.55, 0.72, 0.45, 0.2};
    static const double py[] = {0.6, 0.45, 0.65, 0.75, 0.8};
    double r = std::min(b.w, b.h);
    for (int i = 0; i < 5; ++i) {
        // Puffs keep their full size up to k = 3, then shrink: at k = 5 the factor is 0.7, so the
        // first puff has 0.22 * 0.7 = 0.154 of the shorter side.
        double rr = r * (0.16 + 0.03 * ((i + k) % 3)) * (k <= 3 ? 1.0 : 1.2 - 0.1 * k);
        cairo_arc(cr, b.x + b.w * px[i], b.y + b.h * py[i], std::max(2.0, rr), 0, 2 * M_PI);
        fillPreserve(cr, mix(c, hex(0xffffff), 0.2 * (i % 2)));
        stroke(cr, darker(c, 0.25), std::max(1.0, r * 0.025));
    }
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, b.x + b.w * 0.05, b.y + b.h * (0.35 + 0.15 * i));
        cairo_line_to(cr, b.x + b.w * (0.2 - 0.03 * i), b.y + b.h * (0.35 + 0.15 * i));
    }
    stroke(cr, darker(c, 0.3), std::max(1.0, r * 0.03));
}

void sweat(cairo_t* cr, const Box& b, int k, const Rgb& c) {
    // The drop is 2.9 r tall, so the height limit keeps it between 0.24 and 0.82 of the box.
    double r = std::min(b.w * 0.3, b.h * 0.2);
    // Odd and even frames sit two pixels apart, which makes the drop tremble.
    double cx = b.cx() + (k % 2 ? 1 : -1), cy = b.y + b.h * 0.62;
    dropPath(cr, cx, cy, r);
    fillPreserve(cr, c);
    stroke(cr, darker(c, 0.35), std::max(1.0, r * 0.18));
    ellipse(cr, cx - r * 0.35, cy - r * 0.25, r * 0.2, r * 0.35);
    fill(cr, hex(0xffffff, 0.85));
    if (k % 2 == 0) {
        dropPath(cr, b.x + b.w * 0.82, b.y + b.h * 0.3, r * 0.35);
        fill(cr, c);
    }
}

void confetti(cairo_t* cr, const Box& b, int k, const Rgb& c) {
    // A slip of paper, curled.
    cairo_move_to(cr, b.x + b.w * 0.2, b.y + b.h * 0.1);
    cairo_curve_to(cr, b.x + b.w * 0.9, b.y + b.h * 0.3, b.x + b.w * 0.1, b.y + b.h * 0.7, b.x + b.w * 0.8,
                   b.y + b.h * 0.9);
    // The body is a single curve stroked at almost half the box's width, so the line itself is the
    // paper.
    stroke(cr, c, b.w * 0.45);
    cairo_move_to(cr, b.x + b.w * (0.3 + 0.1 * k), b.y + b.h * 0.25);
    cairo_line_to(cr, b.x + b.w * 0.5, b.y + b.h * 0.4);
    stroke(cr, lighter(c, 0.5), b.w * 0.12);
}

void balloon(const Ctx& c, const Box& b) {
    cairo_t* cr = c.cr;
    Rgb ground = rgb(c.p->colour);
    ground.a = 1;
    Box bubble{b.x + 1, b.y + 1, b.w - 2, b.h * 0.82};
    roundRect(cr, bubble, bubble.h * 0.45);
    cairo_move_to(cr, b.x + b.w * 0.62, bubble.y + bubble.h - 2);
    cairo_line_to(cr, b.x + b.w * 0.72, b.y + b.h - 1);
    cairo_line_to(cr, b.x + b.w * 0.78, bubble.y + bubble.h - 2);
    cairo_close_path(cr);
    fillPreserve(cr, ground);
    stroke(cr, kLine, 2.5);
    // The stem is the key, with the picture's label as fallback; the inset keeps the words off the
    // round ends.
    c.text(c.word(c.stem, c.p->label), bubble.inset(bubble.w * 0.1, bubble.h * 0.14), hex(0xc62828), 30);
}

}  // namespace

// Picks the drawing by the start of the stem and reads its numbers out of the same name. c.p must
// be set, because the colour is read before a case is chosen.
void drawFigure(Ctx& c) {
    const std::string& n = c.stem;
    const Rgb tone = [&] {
        Rgb t = rgb(c.p->colour);
        t.a = 1;
        return t;
    }();
    const Box& b = c.body;
    // The digits after the last underscore: "Cha_neet_12_3" gives 3.
    auto frameNo = [&] { return numberAt(n, n.rfind('_') + 1); };
    // from is the length of the prefix tested in the same branch, so the two must change together:
    // "Cha_neet_" has 9 characters.
    auto tail = [&](size_t from) { return numberAt(n, from); };
    if (n.rfind("Cha_neet_", 0) == 0) {
        drawNeet(c, tail(9), frameNo(), b);
    } else if (n.rfind("Cha_Player_", 0) == 0) {
        // Names count weapons from 1 and drawMother from 0: "Cha_Player_1_30" is weapon 0, the
        // pan, at the first attack frame.
        drawMother(c, tail(11) - 1, frameNo(), b);
    } else if (n.rfind("effect_attack", 0) == 0) {
        hit(c.cr, b, tail(13), tone);
    } else if (n.rfind("effect_cleaner", 0) == 0) {
        // The number in the name runs against k: 1 gives k = 6 and 6 gives k = 1.
        blast(c.cr, b, 7 - tail(14), tone);
    } else if (n.rfind("effect_passing", 0) == 0) {
        dust(c.cr, b, tail(14), tone);
    } else if (n.rfind("effect_runout", 0) == 0) {
        sweat(c.cr, b, tail(13), tone);
    } else if (n.rfind("effect_LevelUP", 0) == 0) {
        confetti(c.cr, b, tail(14), tone);
    } else if (n.rfind("UI_fukidasi", 0) == 0) {
        balloon(c, b);
    } else if (n.rfind("Cha_weapon_03", 0) == 0) {
        icon(c, Icon::Candy, b, &tone);
    } else {
        // Anything else: a rounded token in its colour with its words.
        roundRect(c.cr, b.inset(1, 1), std::min(b.w, b.h) * 0.3);
        fillPreserve(c.cr, tone);
        stroke(c.cr, kLine, 2);
        // The ink is chosen against the token's colour, so the words show on dark and light alike.
        c.text(c.word(n, c.p->label), b.inset(b.w * 0.15, b.h * 0.15), inkOn(tone), 40);
    }
}

}  // namespace assetgen::art
