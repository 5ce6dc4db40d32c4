// Plates: loose pictures and unpadded sheet frames. Each is its manifest colour with a plain
// margin where screenshots sample it; the drawing and the words go inside.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/assetgen/Art.h"

namespace assetgen::art {
namespace {

const Rgb kLine = hex(0x3b2b25);

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool starts(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}
bool has(const std::string& s, const char* p) {
    return s.find(p) != std::string::npos;
}
// Reads the digits after the first occurrence of p: "BG03" after "BG0" gives 3, and
// "UI_common_bl10" after "UI_common_bl" gives 10. A missing p and missing digits both give 0, so
// callers can't tell these from a real 0.
int numberAfter(const std::string& s, const char* p) {
    size_t at = s.find(p);
    return at == std::string::npos ? 0 : std::atoi(s.c_str() + at + std::string(p).size());
}

// The words of a picture: its own, else those of its unpressed twin, else the fallback.
std::string say(const Ctx& c, const std::string& key, const std::string& fallback) {
    // The empty fallback marks a missing word, so a word set to an empty string counts as missing
    // too.
    std::string w = c.word(key, "");
    if (!w.empty()) return w;
    for (const char* suffix : {"_on", "_off"}) {
        size_t at = key.rfind(suffix);
        // The suffix must end the key. For "x_on" the lookups run "x_on", "x", "x_off", and the
        // first one with words wins.
        if (at != std::string::npos && at + std::string(suffix).size() == key.size()) {
            w = c.word(key.substr(0, at), "");
            if (!w.empty()) return w;
            w = c.word(key.substr(0, at) + "_off", "");
            if (!w.empty()) return w;
        }
    }
    return fallback;
}

// The manifest colour with its alpha forced to full. The plate is filled with it, and the inks and
// shades in this file are derived from it.
Rgb ground(const Ctx& c) {
    Rgb g = rgb(c.p->colour);
    g.a = 1;
    return g;
}

// Foods count from 1, and the clamp keeps the index inside the table: 0 gives Water and 9 gives
// Book.
Icon foodIcon(int food) {
    static const Icon icons[] = {Icon::Water, Icon::Potato, Icon::Drink, Icon::Dvd, Icon::Book};
    return icons[std::clamp(food, 1, 5) - 1];
}
// Same numbering and clamping as foodIcon, so weapon 4 is the Basin.
Icon weaponIcon(int weapon) {
    static const Icon icons[] = {Icon::Pan, Icon::Broom, Icon::Candy, Icon::Basin, Icon::Vacuum};
    return icons[std::clamp(weapon, 1, 5) - 1];
}

// The plate itself: rounded unless it is a full-screen picture, a tiny one or a digit that
// stands beside others. A thin edge line stays outside the sampled margin.
void plate(const Ctx& c, bool rounded) {
    cairo_t* cr = c.cr;
    const Box& b = c.body;
    const double side = std::min(b.w, b.h);
    Rgb g = ground(c);
    // Below 24 pixels there is no room for an edge line and a round corner, so the body becomes
    // one flat rectangle.
    if (!rounded || side < 24) {
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        fill(cr, g);
        return;
    }
    // The corner stays round enough to read and square enough that a point 7% in from each
    // side (where the margin is sampled) lies inside the edge line.
    const double edge = side < 48 ? 1.0 : std::max(1.5, side * 0.025);
    // Distance of the sampled point from each side, rounded down so that it errs towards the
    // corner, the harder case.
    const double d = std::floor(side * 0.07);
    // The point (d, d) lies inside the inner corner arc when sqrt2 * (r - d) <= r - edge, which
    // gives r <= (sqrt2 * d - edge) / (sqrt2 - 1). The factor 0.9 leaves some slack. A side of 100
    // has edge 2.5 and d = 7, so the limit is about 17.9 and r about 16.1. A side of 200 would get
    // about 32 and is capped at 26.
    const double r = std::clamp((M_SQRT2 * d - edge) / (M_SQRT2 - 1) * 0.9, 0.0, 26.0);
    roundRect(cr, b, r);
    fill(cr, darker(g, 0.35));
    // The ground covers all but a ring of the darker shape. Its radius shrinks by the same edge,
    // which keeps the ring equally wide round the corners.
    roundRect(cr, b.inset(edge, edge), std::max(0.0, r - edge));
    fill(cr, g);
}

// Without an ink of its own, the text takes the one inkOn picks for the plate's ground.
void words(const Ctx& c, const std::string& s, const Box& b, double maxPx, const Rgb* ink = nullptr) {
    Rgb i = ink ? *ink : inkOn(ground(c));
    c.text(s, b, i, maxPx);
}

// --- full-screen pictures ---

void rug(const Ctx& c, const Box& b, const Rgb& tone) {
    cairo_t* cr = c.cr;
    roundRect(cr, b, 30);
    fillPreserve(cr, tone);
    stroke(cr, darker(tone, 0.3), 5);
    // Tatami seams.
    for (int i = 1; i < 3; ++i) {
        // Two upright seams at one and two thirds of the width, ending 8 short of the rug's
        // border. They stay in the path until the stroke below draws them together with the level
        // seam.
        cairo_move_to(cr, b.x + b.w * i / 3, b.y + 8);
        cairo_line_to(cr, b.x + b.w * i / 3, b.y + b.h - 8);
    }
    cairo_move_to(cr, b.x + 8, b.cy());
    cairo_line_to(cr, b.x + b.w - 8, b.cy());
    stroke(cr, darker(tone, 0.15), 3);
}

void house(const Ctx& c, int level) {
    cairo_t* cr = c.cr;
    Rgb g = ground(c);
    // NEETs stand anywhere from 50 to 590 across and 300 to 816 up (their feet some 50 lower,
    // their heads as much higher), right under the HUD: all of that is floor. Only a strip of
    // wall with its skirting shows below the HUD; the corners where screenshots sample stay plain.
    const Rgb wall = mix(darker(g, 0.1), hex(0xfff3e0), 0.3);
    cairo_rectangle(cr, 0, 236, 640, 30);
    fill(cr, wall);
    for (int i = 0; i < 4; ++i) {  // the bottoms of the windows on the wall above
        roundRect(cr, {40 + i * 160.0, 226, 100, 26}, 4);
        fillPreserve(cr, mix(hex(0x9fd3f0), hex(0xfff3c4), (level - 1) / 4.0));
        stroke(cr, hex(0x8d6e63), 5);
    }
    cairo_rectangle(cr, 0, 262, 640, 10);
    fill(cr, hex(0x8d6e63));
    // The floor is the picture's own colour (the level's tint), so the margin stays plain;
    // its boards' seams miss the rows where the margin is sampled.
    for (int i = 1; i < 8; ++i) {
        cairo_move_to(cr, 0, 272 + i * 79.5);
        cairo_line_to(cr, 640, 272 + i * 79.5);
    }
    stroke(cr, darker(g, 0.08), 2);
    // The rug the NEETs crowd on.
    rug(c, {90, 400, 460, 420}, mix(hex(0xd9c98f), g, 0.25));
    if (level <= 2) {  // clutter: snack bags and cans
        for (int i = 0; i < 5; ++i) {
            double x = 110 + i * 95, y = 860 + (i % 2) * 20;
            roundRect(cr, {x, y, 26, 18}, 4);
            fill(cr, hex(i % 2 ? 0xffb300 : 0x90a4ae));
        }
    } else {
        cairo_arc(cr, 600, 300, 24, 0, 2 * M_PI);
        fill(cr, hex(0x66bb6a));  // a plant by the wall
        roundRect(cr, {588, 316, 24, 28}, 6);
        fill(cr, hex(0x8d6e63));
    }
    if (level >= 4) {
        for (int i = 0; i < 2; ++i) {
            roundRect(cr, {110 + i * 330.0, 200, 90, 60}, 4);
            fillPreserve(cr, hex(0xfff8e1));
            stroke(cr, hex(0x8d6e63), 5);
        }
    }
    if (level >= 5) {
        for (int i = 0; i < 6; ++i) {
            starPath(cr, 120 + i * 80, 470 + (i % 2) * 360, 12, 5, 4);
            fill(cr, hex(0xffffff, 0.8));
        }
    }
}

// Laid out in fixed pixels around the centre line x = 320. Later shapes cover earlier ones, so the
// order runs from the sunburst through the house to the cast and the title text.
void title(const Ctx& c) {
    cairo_t* cr = c.cr;
    Rgb g = ground(c);
    // Sunburst behind the house.
    for (int i = 0; i < 16; ++i) {
        // Sixteen wedges start 22.5 degrees apart and are 11.25 degrees wide, so rays and gaps are
        // equal. Each is closed as its own shape, and a single fill below paints them all.
        double a = i * M_PI / 8;
        cairo_move_to(cr, 320, 620);
        cairo_arc(cr, 320, 620, 250, a, a + M_PI / 16);
        cairo_close_path(cr);
    }
    fill(cr, lighter(g, 0.25));
    // This disc covers the middle of the sunburst, so the rays show only between radius 190 and
    // 250.
    cairo_arc(cr, 320, 620, 190, 0, 2 * M_PI);
    fill(cr, lighter(g, 0.45));
    // House.
    cairo_move_to(cr, 150, 560);
    cairo_line_to(cr, 320, 430);
    cairo_line_to(cr, 490, 560);
    cairo_close_path(cr);
    fillPreserve(cr, hex(0xd84315));
    stroke(cr, kLine, 6);
    cairo_rectangle(cr, 180, 560, 280, 170);
    fillPreserve(cr, hex(0xfff3e0));
    stroke(cr, kLine, 6);
    cairo_rectangle(cr, 290, 630, 60, 100);
    fillPreserve(cr, hex(0x8d6e63));
    stroke(cr, kLine, 4);
    // The cast: the mother chasing two NEETs out of the door.
    drawMother(c, 0, 33, {80, 560, 160, 200});
    drawNeet(c, 3, 3, {380, 610, 110, 130}, -0.2);
    drawNeet(c, 7, 1, {470, 640, 100, 120}, 0.15);
    Box t{60, 110, 520, 260};
    Rgb white = hex(0xffffff);
    c.text(say(c, c.stem, "pelko"), t, hex(0xe65100), 96, Align::Centre, &white);
}

// page runs from 0 to 3. The card, the dots and the texts are shared, and page picks the drawing
// in the white box. All positions are fixed pixels.
void tutorial(const Ctx& c, int page) {
    cairo_t* cr = c.cr;
    Rgb g = ground(c);
    const Box card{70, 120, 500, 900};
    roundRect(cr, card, 36);
    fillPreserve(cr, lighter(g, 0.55));
    stroke(cr, darker(g, 0.3), 6);
    Rgb ink = hex(0x3b2b25);
    // Page dots: which of the four pages this is.
    for (int i = 0; i < 4; ++i) {
        // Dots at x = 275, 305, 335 and 365 are centred on 320, the middle of the card.
        cairo_arc(cr, 275 + i * 30, 990, 9, 0, 2 * M_PI);
        fill(cr, i == page ? darker(g, 0.45) : lighter(g, 0.1));
    }
    // The headline has an empty fallback, while the text below it falls back to the manifest's
    // label. A language without a headline still gets a body text.
    c.text(say(c, c.stem + "_head", ""), {100, 150, 440, 120}, darker(g, 0.6), 52);
    c.text(say(c, c.stem, c.p->label), {100, 720, 440, 240}, ink, 40);
    Box pic{100, 290, 440, 400};
    roundRect(cr, pic, 24);
    fill(cr, hex(0xffffff, 0.75));
    // The head's tip reaches 16 past the end point, so end points must stop short of the target.
    // For (250, 390) to (300, 390) the tip is at x = 316 and the two barbs, turned 2.2 radians
    // from the direction, are near x = 291 and 13 above and below the shaft.
    auto arrow = [&](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        stroke(cr, hex(0xff7043), 9);
        double a = std::atan2(y1 - y0, x1 - x0);
        cairo_move_to(cr, x1 + 16 * std::cos(a), y1 + 16 * std::sin(a));
        cairo_line_to(cr, x1 + 16 * std::cos(a + 2.2), y1 + 16 * std::sin(a + 2.2));
        cairo_line_to(cr, x1 + 16 * std::cos(a - 2.2), y1 + 16 * std::sin(a - 2.2));
        cairo_close_path(cr);
        fill(cr, hex(0xff7043));
    };
    switch (page) {
        case 0:  // the house full of NEETs, the mother fed up
            drawMother(c, 0, 1, {120, 380, 150, 290});
            drawNeet(c, 2, 1, {280, 360, 120, 150});
            drawNeet(c, 9, 3, {400, 400, 120, 150});
            drawNeet(c, 14, 2, {330, 520, 120, 150});
            break;
        case 1:  // buy food -> every 10 s a NEET comes while it lasts
            icon(c, Icon::Potato, {120, 330, 120, 120});
            arrow(250, 390, 300, 390);
            icon(c, Icon::Clock, {310, 330, 110, 110});
            c.text(say(c, "tutorial_10s", "10s"), {300, 445, 130, 50}, ink, 34);
            arrow(430, 390, 460, 390);
            drawNeet(c, 4, 1, {440, 320, 100, 140});
            drawNeet(c, 5, 2, {200, 500, 110, 150});
            drawNeet(c, 6, 3, {330, 510, 110, 150});
            break;
        case 2: {  // tap a NEET and the mother goes after it
            drawNeet(c, 11, 1, {360, 330, 140, 180});
            Box finger{430, 470, 80, 100};
            // The finger is 30 wide from x = 452, which puts its centre at finger.x + 37, the
            // centre of the tap arcs below.
            roundRect(cr, {finger.x + 22, finger.y, 30, 80}, 15);
            fillPreserve(cr, hex(0xffe0c4));
            stroke(cr, kLine, 4);
            for (int i = 0; i < 3; ++i) {
                // Without a new sub-path, Cairo would join each arc to the end of the one before
                // with a straight line.
                cairo_new_sub_path(cr);
                // With y pointing down, angles from 1.1 to 1.9 pi lie above the centre, so the
                // ripples of radius 14, 26 and 38 open over the fingertip.
                cairo_arc(cr, finger.x + 37, finger.y - 8, 14 + i * 12, M_PI * 1.1, M_PI * 1.9);
            }
            stroke(cr, hex(0xff7043), 4);
            arrow(300, 560, 350, 500);
            drawMother(c, 0, 20, {120, 420, 170, 250});
            break;
        }
        // Page 3 lands here. drawPlate clamps the number, so no other page does.
        default: {  // souls fly to the money; money buys; slide to throw candy
            icon(c, Icon::Soul, {120, 320, 90, 90});
            icon(c, Icon::Soul, {160, 400, 70, 70});
            arrow(230, 380, 300, 350);
            roundRect(cr, {310, 315, 200, 70}, 20);
            fillPreserve(cr, hex(0x2f3e4e));
            stroke(cr, kLine, 3);
            icon(c, Icon::Soul, {320, 322, 56, 56});
            c.text(say(c, "tutorial_money", "Money"), {380, 322, 120, 56}, hex(0xfffaf0), 30);
            icon(c, Icon::Potato, {310, 410, 70, 70});
            icon(c, Icon::Pan, {385, 410, 70, 70});
            icon(c, Icon::Star, {460, 410, 70, 70});
            drawMother(c, 2, 33, {110, 500, 120, 180});
            cairo_move_to(cr, 250, 640);
            cairo_curve_to(cr, 320, 560, 400, 560, 480, 600);
            stroke(cr, hex(0xf06292, 0.8), 8);
            icon(c, Icon::Candy, {300, 540, 50, 50});
            icon(c, Icon::Candy, {400, 535, 50, 50});
            drawNeet(c, 8, 3, {450, 520, 100, 140});
        }
    }
}

void windowBackground(const Ctx& c) {
    cairo_t* cr = c.cr;
    Rgb g = ground(c);
    // Dimmed rows and panels are seen over this picture's margin, so it stays plain; only the
    // money's place in the header and the middle behind the rows are drawn.
    roundRect(cr, {425, 180, 200, 50}, 25);
    fillPreserve(cr, hex(0xffffff));
    stroke(cr, darker(g, 0.35), 3);
    // The panel is placed relative to the inner box, unlike the money field above, which sits at
    // fixed pixels and so depends on the picture's size.
    roundRect(cr, c.inner.part(0, 0.1, 1, 0.7), 24);
    fill(cr, lighter(g, 0.5));
}

void bookBackground(const Ctx& c) {
    // An open book inside the plain margin, which the window's pages are seen over.
    cairo_t* cr = c.cr;
    Rgb g = ground(c);
    // The HUD's white money digits stay over this window (517-622 across, 994 up): their slot,
    // with the soul beside it, so they read as the purse they are.
    roundRect(cr, {452, 122, 186, 40}, 14);
    fill(cr, hex(0x2f3e4e));
    icon(c, Icon::Soul, {458, 125, 34, 34});
    const Box book = c.inner.part(0, 0.02, 1, 0.8);
    roundRect(cr, book, 20);
    fillPreserve(cr, darker(g, 0.35));
    stroke(cr, kLine, 4);
    roundRect(cr, book.inset(12, 10), 14);
    fill(cr, lighter(g, 0.6));
    cairo_move_to(cr, book.cx(), book.y + 14);
    cairo_line_to(cr, book.cx(), book.y + book.h - 14);
    stroke(cr, darker(g, 0.2), 3);
}

void ending(const Ctx& c) {
    cairo_t* cr = c.cr;
    for (int i = 0; i < 30; ++i) {
        // Multiplying and wrapping scatters the stars without a random source, so each run gives
        // the same sky. Star 5 lands at x = 80 + 685 % 480 = 285 and y = 130 + 445 = 575.
        double x = 80 + (i * 137) % 480, y = 130 + (i * 89) % 500;
        // i % 3 is taken first, so the sizes cycle through 6, 9 and 12.
        starPath(cr, x, y, 6 + i % 3 * 3, 2.5, 4);
        fill(cr, hex(0xfff59d, 0.9));
    }
    // Drawn after the stars, so the disc hides those behind it.
    cairo_arc(cr, 470, 250, 60, 0, 2 * M_PI);
    fill(cr, hex(0xfff8e1));
    drawMother(c, 0, 1, {180, 620, 170, 260});
    // Four NEETs numbered 2, 11, 20 and 29 stand 55 apart, with every second one 30 lower.
    for (int i = 0; i < 4; ++i)
        drawNeet(c, 2 + i * 9, 1 + i % 3, {330 + i * 55.0, 700 + (i % 2) * 30.0, 80, 110});
    Rgb white = hex(0xffffff);
    c.text(say(c, c.stem, "The End"), {80, 920, 480, 100}, hex(0xffd54f), 60, Align::Centre, &white);
}

// --- the HUD bar ---

void hud(const Ctx& c) {
    cairo_t* cr = c.cr;
    Rgb g = ground(c);
    Rgb label = hex(0xffe9a8), track = darker(g, 0.45);
    // Gauges sit on tracks; the game stretches them from x = 30 rightwards.
    // The experience gauge's rows are 168-180, the food gauge's 244-256 (the picture's last).
    roundRect(cr, {24, 165, 306, 18}, 8);
    fill(cr, track);
    cairo_rectangle(cr, 24, 241, 306, 15);
    fill(cr, track);
    c.text(say(c, "hud_level", "Lv"), {8, 134, 68, 24}, label, 22, Align::Right);
    c.text(say(c, "hud_exp", "EXP"), {160, 100, 170, 26}, label, 20);
    c.text(say(c, "hud_exp_gauge", "EXP"), {336, 164, 70, 22}, label, 18, Align::Left);
    c.text(say(c, "hud_food", "Food time"), {60, 196, 200, 34}, label, 22, Align::Right);
    c.text(say(c, "hud_food_gauge", ""), {336, 240, 70, 16}, label, 14, Align::Left);
    // The slot of the food icon.
    roundRect(cr, {270, 186, 58, 48}, 10);
    fill(cr, track);
    icon(c, Icon::Soul, {430, 140, 36, 36});
    c.text(say(c, "hud_money", "Money"), {420, 100, 160, 26}, label, 22, Align::Right);
    roundRect(cr, {500, 142, 138, 36}, 12);
    fill(cr, track);
}

// --- rows, panels and captions ---

void foodRow(const Ctx& c, int food) {
    // The price is painted into the row from this table, which follows foodIcon's order: food 4 is
    // the Dvd and shows 50. Reordering one means reordering the other.
    static const int prices[] = {0, 10, 20, 50, 200};
    Rgb g = ground(c), ink = inkOn(g);
    icon(c, foodIcon(food), {46, 18, 74, 74});
    // The name is looked up by food number, not by the picture's stem, so the row and the
    // explanation panel share one word. The number is not clamped here, unlike the icon and the
    // price.
    c.text(say(c, "food_name" + std::to_string(food), c.p->label), {128, 22, 190, 66}, ink, 36, Align::Left);
    std::string price = std::to_string(prices[std::clamp(food, 1, 5) - 1]);
    roundRect(c.cr, {318, 28, 162, 54}, 20);
    fill(c.cr, lighter(g, 0.55));
    icon(c, Icon::Soul, {326, 36, 38, 38});
    c.text(price, {366, 30, 56, 50}, hex(0xc62828), 32, Align::Left);
    c.text(say(c, "food_per", "/15min"), {420, 32, 58, 46}, ink, 20, Align::Left);
}

void weaponRow(const Ctx& c, int weapon) {
    Rgb ink = inkOn(ground(c));
    icon(c, weaponIcon(weapon), {52, 20, 70, 70});
    // Shares its name and kind keys with the weapon's explanation panel, so both change together.
    c.text(say(c, "weapon_name" + std::to_string(weapon), c.p->label), {128, 16, 146, 48}, ink, 30,
           Align::Left);
    // A weapon without a kind word gets an empty second line. There is no label fallback as there
    // is for the name.
    c.text(say(c, "weapon_kind" + std::to_string(weapon), ""), {128, 62, 146, 30}, darker(ink, 0.0), 17,
           Align::Left);
}

void configRow(const Ctx& c, int row) {
    // Rows count from 1 and are clamped to the four icons. The text comes from the picture's own
    // stem, so the number affects the icon only.
    static const Icon icons[] = {Icon::Music, Icon::Sound, Icon::Bell, Icon::Help};
    Rgb ink = inkOn(ground(c));
    icon(c, icons[std::clamp(row, 1, 4) - 1], {52, 22, 66, 66});
    c.text(say(c, c.stem, c.p->label), {128, 24, 250, 62}, ink, 34, Align::Left);
}

void namePanel(const Ctx& c, Icon which, const std::string& name, const std::string& sub) {
    Rgb ink = inkOn(ground(c));
    icon(c, which, c.inner.part(0, -0.3, 0.22, 1.6));
    // An empty sub gives the name the full height at up to 40. Otherwise the name drops to 34 and
    // moves up to make room for the second line.
    if (sub.empty()) {
        c.text(name, c.inner.part(0.25, 0, 0.75, 1), ink, 40, Align::Left);
    } else {
        c.text(name, c.inner.part(0.25, -0.2, 0.75, 0.75), ink, 34, Align::Left);
        c.text(sub, c.inner.part(0.25, 0.55, 0.75, 0.5), ink, 18, Align::Left);
    }
}

void digit(const Ctx& c, const std::string& glyph, bool white) {
    // Ink and outline are opposites, so the glyph stays readable whatever colour is behind it.
    Rgb ink = white ? hex(0xffffff) : hex(0x2b2118);
    Rgb edge = white ? hex(0x0d1620) : hex(0xfff6e6);
    // Inside the sampled margin: the outline reaches a little past the glyph.
    c.text(glyph, c.body.inset(c.body.w * 0.2, c.body.h * 0.1), ink, c.body.h, Align::Centre, &edge);
}

// Text pictures of the encyclopedia and diary: the words on a card, by kind.
void textPicture(const Ctx& c) {
    Rgb g = ground(c), ink = inkOn(g);
    std::string w = say(c, c.stem, c.p->label);
    // The size limit goes by the body's height: over 200 gets 28, 81 to 200 gets 22, and 80 or
    // less gets 30.
    double px = c.body.h > 200 ? 28 : c.body.h > 80 ? 22 : 30;
    if (has(c.stem, "nikki_text")) {
        // A diary page: the entry on ruled lines, a doodle of the day below it.
        int day = numberAfter(c.stem, "nikki_text");
        // Inside this branch the name words means the box and hides the words() helper, so text
        // goes through c.text.
        const Box words = c.inner.part(0, 0, 1, 0.5);
        for (int i = 1; i <= 4; ++i) {
            // Lines at each quarter of the text box: a box 200 high has them 50, 100, 150 and 200
            // down, the last on its lower edge.
            double y = words.y + words.h * i / 4.0;
            cairo_move_to(c.cr, words.x, y);
            cairo_line_to(c.cr, words.x + words.w, y);
        }
        stroke(c.cr, mix(g, hex(0x90a4ae), 0.4), 1.5);
        c.text(w, words.inset(4, 2), ink, px, Align::Left);
        const Box doodle = c.inner.part(0.1, 0.55, 0.8, 0.45);
        // Odd days show the mother and one NEET, even days two NEETs. The day alone picks the
        // numbers, so a page looks the same on each run. The remainder by 39 keeps NEET numbers
        // within 2 to 40: day 3 uses mother 1 and NEET 23, day 2 uses NEETs 12 and 24.
        if (day % 2) {
            drawMother(c, (day / 2) % 5, 1, doodle.part(0, 0, 0.45, 1));
            drawNeet(c, 2 + (day * 7) % 39, 1, doodle.part(0.5, 0.1, 0.45, 0.9));
        } else {
            drawNeet(c, 2 + (day * 5) % 39, 3, doodle.part(0.05, 0.1, 0.4, 0.9));
            drawNeet(c, 2 + (day * 11) % 39, 1, doodle.part(0.55, 0.1, 0.4, 0.9));
        }
        return;
    }
    if (has(c.stem, "text_hint")) {
        int food = numberAfter(c.stem, "hint");
        // A hint with no number or one outside 1 to 5 goes on to the plain centred text below.
        if (food >= 1 && food <= 5) {
            icon(c, foodIcon(food), c.inner.part(0, -0.2, 0.18, 1.4));
            c.text(w, c.inner.part(0.2, 0, 0.8, 1), ink, px, Align::Left);
            return;
        }
    }
    c.text(w, c.inner, ink, px);
}

// The options window keeps the HUD's white money digits (517-622 across, 994 up) over the
// background it shares with the food and weapon windows, whose purse (black digits, 932 up) it
// leaves empty. Its title, centred at 57 across and 933 up and drawn over the background but
// under the digits, is wide enough to reach both: a patch of the background's colour over the
// empty purse, a slot with the soul under the digits, and the tab in the middle. The sides,
// where the margin is sampled, stay clear (they lie off the screen).
void optionsTitle(const Ctx& c) {
    cairo_t* cr = c.cr;
    // Screen point (x, y down) to the picture's: its left edge is at 57 - w/2, its top at
    // 1136 - 933 - h/2 down.
    const double ox = 57.0 - c.body.w / 2, oy = 1136.0 - 933.0 - c.body.h / 2;
    auto at = [&](double x, double y, double w, double h) { return Box{x - ox, y - oy, w, h}; };
    const Box emptyPurse = at(421, 176, 208, 58);
    cairo_rectangle(cr, emptyPurse.x, emptyPurse.y, emptyPurse.w, emptyPurse.h);
    fill(cr, hex(0xfdf3dc));
    roundRect(cr, at(452, 122, 186, 40), 14);
    fill(cr, hex(0x2f3e4e));
    icon(c, Icon::Soul, at(458, 125, 34, 34));
    Picture tab = *c.p;
    tab.colour.a = 255;
    Ctx t = c;
    t.p = &tab;
    t.body = at(2, 168, 110, 70);
    t.inner = t.body.inset(std::ceil(110 * 0.15), std::ceil(70 * 0.15));
    drawPlate(t);
}

}  // namespace

void drawPlate(Ctx& c) {
    const std::string& n = c.stem;
    const Rgb g = ground(c);
    const Rgb ink = inkOn(g);
    const bool fullScreen = c.body.w >= 600 && c.body.h >= 1000;
    const bool digitTile = starts(n, "UI_common_bl") || starts(n, "UI_common_wh");
    // A see-through picture (the basin falling over the house) keeps its clear ground.
    if (c.p->colour.a == 255)
        plate(c, !fullScreen && !digitTile && !starts(n, "UI_graph") && !has(c.p->name, ".jpg"));
    const Box& in = c.inner;
    const std::string label = say(c, n, c.p->label);

    if (has(n, "ending")) return ending(c);
    if (starts(n, "BG0") && fullScreen) return house(c, std::clamp(numberAfter(n, "BG0"), 1, 5));
    if (n == "QivBGR") return title(c);
    if (starts(n, "Tutorial")) {
        int page = n == "Tutorial04_prologue" ? 0 : std::clamp(numberAfter(n, "Tutorial0"), 1, 3);
        return tutorial(c, page);
    }
    if (n == "UI_config_title" && c.body.w > 200) return optionsTitle(c);
    if (n == "UI_common_BG01") return windowBackground(c);
    if (n == "UI_zukan_BG01") return bookBackground(c);
    if (n == "UI_common_BG02") return hud(c);
    if (starts(n, "UI_graph")) return;
    if (digitTile) {
        int d = numberAfter(n, starts(n, "UI_common_bl") ? "UI_common_bl" : "UI_common_wh");
        std::string glyph = d == 10 ? "/" : d == 11 ? "-" : std::to_string(d);
        return digit(c, glyph, starts(n, "UI_common_wh"));
    }
    if (n == "UI_common_icon_spirit")
        return icon(c, Icon::Soul, c.body.inset(c.body.w * 0.18, c.body.h * 0.18));
    if (starts(n, "UI_common_icon_")) {
        // Menu icons: a picture over their word.
        Icon which = has(n, "weapon") ? Icon::Pan
                     : has(n, "feed") ? Icon::Potato
                     : has(n, "book") ? Icon::Zukan
                                      : Icon::Gear;
        if (which == Icon::Gear) return icon(c, which, in);
        icon(c, which, in.part(0.12, -0.05, 0.76, 0.72));
        if (has(n, "feed")) icon(c, Icon::Drink, in.part(0.55, 0.2, 0.45, 0.45));
        return words(c, label, in.part(-0.1, 0.68, 1.2, 0.34), 30);
    }
    if (has(n, "_list0")) {
        int row = numberAfter(n, "_list0");
        if (starts(n, "UI_esa")) return foodRow(c, row);
        if (starts(n, "UI_weapon")) return weaponRow(c, row);
        if (starts(n, "UI_config")) return configRow(c, row);
    }
    if (n == "UI_common_list_selected") {
        // A ring round the chosen row's tab, clear inside: the equipped marker sits under it in
        // the weapon's upgrade panel and its word must show. It stays outside the sampled margin.
        cairo_t* cr = c.cr;
        // Corners nearly square, so the sampled points 7% in from them stay clear too.
        roundRect(cr, c.body.inset(3, 3), 6);
        stroke(cr, hex(0xff9800), 6);
        roundRect(cr, c.body.inset(0.75, 0.75), 8);
        stroke(cr, kLine, 1.5);
        return;
    }
    if (n == "UI_common_TabBG02" || n == "QivADLayerBG" || n == "QivESC") {
        cairo_t* cr = c.cr;
        roundRect(cr, c.body.inset(c.body.w * 0.035, c.body.h * 0.035), 18);
        cairo_set_dash(cr, std::array<double, 2>{10, 8}.data(), 2, 0);
        stroke(cr, darker(g, 0.25), 3);
        cairo_set_dash(cr, nullptr, 0, 0);
        if (n == "QivESC") return words(c, label, in.part(0, 0.05, 1, 0.4), 46);
        if (n == "QivADLayerBG") {
            // The yes and later buttons cover the left half from 43% to 74% of the height: the
            // icon and the message stay above them, a play mark to their right.
            icon(c, Icon::Video, {c.body.x + 40, c.body.y + 60, 110, 110});
            words(c, label, {c.body.x + 160, c.body.y + 40, c.body.w - 200, 200}, 40);
            icon(c, Icon::Arrow, {c.body.x + 330, c.body.y + 300, 150, 150});
            return;
        }
        return;
    }
    if (starts(n, "UI_esa_tab_explanation") || starts(n, "UI_weapon_tab_explanation")) {
        bool food = starts(n, "UI_esa");
        int k = numberAfter(n, "explanation0");
        if (k >= 1 && k <= 5) {
            if (food) return namePanel(c, foodIcon(k), say(c, "food_name" + std::to_string(k), label), "");
            return namePanel(c, weaponIcon(k), say(c, "weapon_name" + std::to_string(k), label),
                             say(c, "weapon_kind" + std::to_string(k), ""));
        }
        if (food && k == 6) {
            // The panel sets the time's digits and unit at 39-83% across, 44% down, and the
            // price's at 38-80% across, 88% down: the labels end left of them.
            c.text(say(c, "caption_time", "Time"), {40, 34, 280, 34}, ink, 26, Align::Right);
            c.text(say(c, "caption_price", "Price"), {40, 86, 280, 28}, ink, 24, Align::Right);
            return;
        }
        if (!food && k == 6) {
            // The level digit sits at the top left corner and the stars at the top right; the
            // next price's digits at 73-98% across, halfway down.
            c.text(say(c, "caption_stars", "Level"), {60, 4, 140, 32}, ink, 24, Align::Left);
            c.text(say(c, "caption_next", "Next level"), {64, 56, 194, 44}, ink, 24, Align::Left);
            icon(c, Icon::Soul, {262, 60, 36, 36});
            return;
        }
        return words(c, label, in, 40);
    }
    if (starts(n, "UI_esa_tab_icon")) {
        int k = numberAfter(n, "UI_esa_tab_icon");
        if (has(n, "_on")) return icon(c, foodIcon(k), c.body.inset(c.body.w * 0.17, c.body.h * 0.17));
        cairo_arc(c.cr, c.body.cx(), c.body.cy(), c.body.w * 0.24, 0, 2 * M_PI);
        fill(c.cr, darker(g, k ? 0.15 : 0.3));
        if (!k) icon(c, Icon::Cross, in.inset(in.w * 0.15, in.h * 0.15), &g);
        return;
    }
    if (starts(n, "UI_esa_tab0")) return icon(c, foodIcon(numberAfter(n, "UI_esa_tab0")), in);
    if (starts(n, "UI_weapon_tab0")) return icon(c, weaponIcon(numberAfter(n, "UI_weapon_tab0")), in);
    if (n == "UI_weapon_star01") return icon(c, Icon::Star, c.body.inset(4, 4));
    if (n == "UI_weapon_star02") return icon(c, Icon::StarEmpty, c.body.inset(4, 4));
    if (n == "UI_weapon_list_equip") {
        icon(c, Icon::Check, in.part(0.1, -0.05, 0.8, 0.6));
        return words(c, label, in.part(-0.1, 0.6, 1.2, 0.4), 20);
    }
    if (n == "UI_esa_tab_button01_off" || n == "UI_esa_tab_button01_on") return icon(c, Icon::Minus, in);
    if (n == "UI_esa_tab_button02_off" || n == "UI_esa_tab_button02_on") return icon(c, Icon::Plus, in);
    if (has(n, "tab_button_o")) {  // close
        icon(c, Icon::Cross, in.part(0, 0, 0.3, 1));
        return words(c, label, in.part(0.32, 0, 0.68, 1), 30);
    }
    if (n == "UI_common_button01") {
        cairo_save(c.cr);
        cairo_translate(c.cr, in.x + in.w * 0.28, 0);
        cairo_scale(c.cr, -1, 1);
        cairo_translate(c.cr, -(in.x + in.w * 0.28), 0);
        icon(c, Icon::Arrow, in.part(0.06, 0.1, 0.44, 0.8));
        cairo_restore(c.cr);
        return words(c, label, in.part(0.4, 0, 0.6, 1), 30);
    }
    if (n == "UI_config_button_help") {
        icon(c, Icon::Help, in.part(0, 0, 0.3, 1));
        return words(c, label, in.part(0.32, 0, 0.68, 1), 28);
    }
    if (n == "Player/Cha_weapon_04_01" || n == "Cha_weapon_04_01") return icon(c, Icon::Basin, in);
    if (n == "QivADBTN") {
        // A strip at the screen's right edge, clear of the windows' rows (they end 50 points in).
        icon(c, Icon::Video, in.part(-0.25, 0, 1.5, 0.32));
        icon(c, Icon::Arrow, in.part(-0.1, 0.4, 1.2, 0.3));
        return;
    }
    if (has(c.p->name, "UI_SNSicon") || n == "kakaotalk" || n == "wechat" || n == "weibo") {
        return icon(c, Icon::Share, in);
    }
    if (n == "logo" || n == "logobgnew") {
        Box e = n == "logo" ? in : Box{220, 468, 200, 200};
        cairo_arc(c.cr, e.cx(), e.cy(), std::min(e.w, e.h) / 2, 0, 2 * M_PI);
        fill(c.cr, n == "logo" ? lighter(g, 0.3) : hex(0x2d5f8a));
        icon(c, Icon::Heart, e.inset(e.w * 0.22, e.h * 0.22), &g);
        if (n == "logobgnew") words(c, label, {120, 700, 400, 60}, 40);
        return;
    }
    if (has(c.p->name, "localize_")) return textPicture(c);
    if (starts(n, "UI_levelup") || starts(n, "UI_common_info")) {
        Rgb white = hex(0xffffff);
        if (starts(n, "UI_levelup")) {
            for (int i = 0; i < 2; ++i) icon(c, Icon::Star, in.part(i ? 0.86 : -0.06, 0.1, 0.2, 0.8));
            c.text(label, in.part(0.12, -0.1, 0.76, 1.2), hex(0xe65100), 80, Align::Centre, &white);
            return;
        }
        int k = numberAfter(n, "UI_common_info0");
        Icon which = k == 1 ? Icon::Neet : k == 2 ? Icon::Diary : Icon::Potato;
        icon(c, which, {in.x, c.body.y + 6, 50, c.body.h - 12});
        return words(c, label, {in.x + 56, in.y, in.w - 56, in.h}, 34);
    }
    if (has(n, "zukan_tab0"))
        return icon(c, numberAfter(n, "zukan_tab0") == 2 ? Icon::Diary : Icon::Zukan, in);
    if (has(n, "pagemark")) {
        // The picture points left ("previous"); the window shows it mirrored for "next".
        cairo_save(c.cr);
        cairo_translate(c.cr, c.body.cx(), 0);
        cairo_scale(c.cr, -1, 1);
        cairo_translate(c.cr, -c.body.cx(), 0);
        icon(c, Icon::Arrow, c.body.inset(c.body.w * 0.2, c.body.h * 0.2));
        cairo_restore(c.cr);
        return;
    }
    if (has(n, "zukan_neetBG") || has(n, "zukan_nikkiBG")) {
        cairo_t* cr = c.cr;
        roundRect(cr, in, 12);
        fill(cr, lighter(g, 0.45));
        if (n == "UI_zukan_neetBG02") {
            // The detail view sets the defeat count's digits 37-99 across, 179-207 down, and the
            // rarity stars 22-186 across, 280-310 down: each gets its word after it.
            c.text(say(c, "zukan_defeats", "defeated"), {104, 178, 160, 30}, ink, 22, Align::Left);
            c.text(say(c, "zukan_rarity", "Rarity"), {192, 280, 76, 30}, ink, 20, Align::Left);
        }
        return;
    }
    // Anything else: its words (or the manifest's label) in the middle.
    words(c, label, in, 48);
}

}  // namespace assetgen::art
