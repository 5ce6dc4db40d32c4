/*
 * Builds colours, paths and fitted text on a cairo context. The path functions only add a closed
 * outline to the current path; nothing shows until a fill or stroke paints it, so several outlines
 * can be painted together. Colour helpers work on channels from 0 to 1 and return new values. Text
 * is measured with pango at falling sizes until it fits its box, then drawn with the same colour
 * setter and fill as the shapes.
 */
#include "tools/assetgen/Art.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace assetgen::art {

Rgb rgb(const Colour& c) {
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0};
}
// Takes 0xRRGGBB: 0x3a2a22 gives 58, 42 and 34, each over 255. Alpha comes separately.
Rgb hex(unsigned v, double a) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a};
}
// Alpha is blended too, and t is not clamped: 0 gives a, 1 gives b.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The dark tint borrows the alpha of c, so the blend changes the colour but keeps its
// transparency.
Rgb darker(const Rgb& c, double f) {
    return mix(c, hex(0x1a1420, c.a), f);
}
Rgb lighter(const Rgb& c, double f) {
    return mix(c, hex(0xffffff, c.a), f);
}
double luma(const Rgb& c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}
// Mid grey has a luma of about 0.5 and gets the light ink; pure yellow, at 0.886, gets the dark
// one. Alpha plays no part.
Rgb inkOn(const Rgb& ground) {
    return luma(ground) > 0.6 ? hex(0x3a2a22) : hex(0xfffaf0);
}

void set(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
void fill(cairo_t* cr, const Rgb& c) {
    set(cr, c);
    cairo_fill(cr);
}
// Keeps the path, so an outline can be stroked after the fill; fill and stroke both use it up.
void fillPreserve(cairo_t* cr, const Rgb& c) {
    set(cr, c);
    cairo_fill_preserve(cr);
}
void stroke(cairo_t* cr, const Rgb& c, double width) {
    set(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void roundRect(cairo_t* cr, const Box& b, double r) {
    // A radius over half the shorter side would make the corners overlap: a 40 × 10 box asked for
    // 8 gets 5. A negative radius becomes 0.
    r = std::max(0.0, std::min(r, std::min(b.w, b.h) / 2));
    // Without a new sub-path, the first arc would be joined by a line to wherever the path last
    // ended.
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, M_PI / 2);
    cairo_arc(cr, b.x + r, b.y + b.h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale cannot be inverted and would put the whole cairo context into an error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore, while the scale does not, so a later stroke has an even width
    // all round.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    // Outer and inner corners alternate: 5 points make 10 corners, 36 degrees apart, the first one
    // straight up when turn is 0.
    for (int i = 0; i < 2 * points; ++i) {
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double r = i % 2 ? inner : outer;
        if (i == 0) {
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

// The centre is that of the round part, not of the whole drop: with r = 10 the tip is 19 above it
// and the bottom 10 below.
void dropPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - 1.9 * r);
    cairo_curve_to(cr, cx + 0.4 * r, cy - 1.1 * r, cx + r, cy - 0.6 * r, cx + r, cy);
    cairo_arc(cr, cx, cy, r, 0, M_PI);
    cairo_curve_to(cr, cx - r, cy - 0.6 * r, cx - 0.4 * r, cy - 1.1 * r, cx, cy - 1.9 * r);
    cairo_close_path(cr);
}

std::string Ctx::word(const std::string& key, const std::string& fallback) const {
    if (words) {
        // Keys hold no spaces: "UI_ review_yes" is looked up as "UI_review_yes".
        std::string k;
        for (char ch : key)
            if (ch != ' ') k += ch;
        auto it = words->find(k);
        if (it != words->end()) return it->second;
    }
    return fallback;
}

namespace {

// Chinese, Japanese and Korean share code points whose shapes differ by region, so the language
// picks the font. Any other language gets the Japanese one.
const char* familyFor(const std::string& lang) {
    if (lang == "cn") return "Noto Sans CJK SC";
    if (lang == "tw") return "Noto Sans CJK TC";
    if (lang == "kr") return "Noto Sans CJK KR";
    return "Noto Sans CJK JP";
}

}  // namespace

// Returns the size used in pixels, or 0 when nothing was drawn because the text was empty, the box
// tiny or no size from 4 up fitted.
double Ctx::text(const std::string& s, const Box& b, const Rgb& ink, double maxPx, Align a,
                 const Rgb* outline) const {
    if (s.empty() || b.w < 3 || b.h < 3) return 0;
    std::string t = s;
    std::replace(t.begin(), t.end(), '|', '\n');
    PangoContext* pc = pango_font_map_create_context(fonts);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pc, fo);
    cairo_font_options_destroy(fo);
    // Takes over the transform and target of cr, so it must run before the layout is measured.
    pango_cairo_update_context(cr, pc);
    PangoLayout* layout = pango_layout_new(pc);
    pango_layout_set_text(layout, t.c_str(), -1);
    pango_layout_set_alignment(layout, a == Align::Left    ? PANGO_ALIGN_LEFT
                                       : a == Align::Right ? PANGO_ALIGN_RIGHT
                                                           : PANGO_ALIGN_CENTER);
    // Words of spaced scripts move whole to the next line; CJK text may break anywhere.
    pango_layout_set_wrap(layout, t.find(' ') != std::string::npos ? PANGO_WRAP_WORD : PANGO_WRAP_WORD_CHAR);
    // Latin, Greek or Cyrillic letters: a line may only break between words, never with a hyphen
    // inside one ("Weapo-ns"); a word too long for its line makes the text smaller instead.
    const bool spaced = std::none_of(t.begin(), t.end(), [](char ch) { return (unsigned char)ch >= 0xE0; });
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, familyFor(lang));
    pango_font_description_set_weight(fd, PANGO_WEIGHT_BOLD);
    double px = 0;
    PangoRectangle ink_, logical;
    bool wrapped = false;
    // Leaves its size, wrapping and extents behind in the layout and the captured variables, so
    // the last call decides what gets drawn.
    auto fits = [&](double size, bool wrap) {
        wrapped = wrap;
        pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, fd);
        pango_layout_set_width(layout, wrap ? int(b.w * PANGO_SCALE) : -1);
        pango_layout_set_spacing(layout, int(-size * 0.12 * PANGO_SCALE));
        pango_layout_get_pixel_extents(layout, &ink_, &logical);
        if (wrap && spaced) {
            for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
                int start = static_cast<PangoLayoutLine*>(l->data)->start_index;
                // A line start is a byte offset: "Weapons list" broken at 8 follows a space and
                // passes, while a break at 5 is refused.
                if (start > 0 && t[start - 1] != ' ' && t[start - 1] != '\n') return false;
            }
        }
        return logical.width <= b.w + 0.5 && logical.height <= b.h + 0.5;
    };
    // A short label keeps its line while it stays large enough; a long text wraps when that
    // sets it clearly larger.
    const double top = std::floor(maxPx * 2) / 2;
    size_t chars = 0;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes.
    for (unsigned char ch : t) chars += (ch & 0xC0) != 0x80;
    double whole = 0, wrappedPx = 0;
    for (double size = top; size >= 4 && !whole; size -= 0.5)
        if (fits(size, false)) whole = size;
    for (double size = top; size >= 4 && !wrappedPx; size -= 0.5)
        if (fits(size, true)) wrappedPx = size;
    // Lines broken by the writer stay as written unless they get too small.
    const bool ownLines = t.find('\n') != std::string::npos;
    // From 12 characters on, a line that fits at 20 wraps only if wrapping allows more than 23.
    // Otherwise wrapping waits until the unwrapped size is below 40% of the top size.
    bool wrap = chars >= 12 && !ownLines ? wrappedPx > whole * 1.15 : whole < top * 0.4;
    px = wrap ? wrappedPx : whole;
    // The searches left the layout at the last size they tried, so the chosen one is set and
    // measured again.
    if (px) fits(px, wrap && wrappedPx);
    if (!px) px = 3;
    double used = 0;
    if (px >= 4) {
        used = px;
        double y = b.y + (b.h - logical.height) / 2.0 - logical.y;
        // Unwrapped lines have no width to align in: place the block by hand.
        double x = b.x;
        if (!wrapped) {
            double room = b.w - logical.width;
            x = b.x - logical.x + (a == Align::Right ? room : a == Align::Centre ? room / 2 : 0);
        }
        cairo_save(cr);
        cairo_move_to(cr, x, y);
        if (outline) {
            pango_cairo_layout_path(cr, layout);
            set(cr, *outline);
            cairo_set_line_width(cr, std::max(1.5, px * 0.22));
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // The pen is centred on the letter's edge; the fill that follows covers its inner
            // half, so at 40 px a width of 8.8 shows as 4.4.
            cairo_stroke_preserve(cr);
            fill(cr, ink);
        } else {
            set(cr, ink);
            pango_cairo_show_layout(cr, layout);
        }
        if (drawnText) {
            // The ink's corners through the drawing's transform (a mirrored picture), with the
            // outline's reach.
            const double grow = outline ? std::max(1.5, px * 0.22) / 2 : 0;
            double x0 = x + ink_.x - grow, y0 = y + ink_.y - grow;
            double x1 = x + ink_.x + ink_.width + grow, y1 = y + ink_.y + ink_.height + grow;
            cairo_user_to_device(cr, &x0, &y0);
            cairo_user_to_device(cr, &x1, &y1);
            // Mirroring swaps the corners: x from 90 to 40 is stored as 40 with a width of 50.
            drawnText->push_back({std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)});
        }
        cairo_restore(cr);
    }
    pango_font_description_free(fd);
    g_object_unref(layout);
    g_object_unref(pc);
    return used;
}

}  // namespace assetgen::art
