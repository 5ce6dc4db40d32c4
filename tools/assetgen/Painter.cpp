/*
 * Renders one manifest picture into an SDL surface, and copies pixel rectangles between surfaces
 * with an optional turn. open stores the options and loads the single font; render uses both, so
 * open has to succeed first. render works out the body and inner boxes, lets the plate or figure
 * code paint on a cairo canvas, and converts that canvas into the surface. The drawing also
 * records its text boxes in Impl, where lastText reads them.
 */
#include "tools/assetgen/Painter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/assetgen/Art.h"

namespace assetgen {

struct Painter::Impl {
    PainterOptions options;
    // Owned here; null until open creates it, so the destructor checks first.
    PangoFontMap* fonts = nullptr;
    std::vector<art::Box> text;
    ~Impl() {
        if (fonts) {
            // Drops the font map's cache of fonts, which holds the map itself.
            pango_fc_font_map_cache_clear(PANGO_FC_FONT_MAP(fonts));
            pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(fonts));
            g_object_unref(fonts);
        }
    }
};

namespace {

std::string stemOf(const std::string& name) {
    // The folders go first, so a dot in a folder's name cannot cut the stem: "a.b/c.d.png" gives
    // "c.d".
    std::string b = baseName(name);
    size_t dot = b.rfind('.');
    return dot == std::string::npos ? b : b.substr(0, dot);
}

// Cairo keeps premultiplied native-endian ARGB; the pack wants straight RGBA bytes.
void toRgba(cairo_surface_t* from, SDL_Surface* to, const Colour* under) {
    // Cairo may hold drawing back; the flush makes the pixels current before they are read
    // directly.
    cairo_surface_flush(from);
    const unsigned char* src = cairo_image_surface_get_data(from);
    const int stride = cairo_image_surface_get_stride(from);
    for (int y = 0; y < to->h; ++y) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(src + y * stride);
        uint8_t* out = static_cast<uint8_t*>(to->pixels) + y * to->pitch;
        for (int x = 0; x < to->w; ++x) {
            uint32_t v = in[x];
            unsigned a = v >> 24, r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
            uint8_t* o = out + 4 * x;
            // Only whether under is null counts; the colour beneath is read back from the surface
            // itself.
            if (under) {
                // Over the plain see-through fill already in the surface: only where drawn.
                if (a == 0) continue;
                unsigned da = o[3];
                // Source-over: half-opaque drawing (a = 128) on an opaque fill gives 128 + 255 *
                // 127 / 255 = 255. In blend, s is already multiplied by a but d is straight, so
                // only d is weighted by its alpha; dividing by oa makes the result straight again.
                unsigned oa = a + da * (255 - a) / 255;
                auto blend = [&](unsigned s, unsigned d) {
                    return uint8_t(
                        std::min(255u, (s * 255 + d * da * (255 - a) / 255 + oa / 2) / std::max(1u, oa)));
                };
                o[0] = blend(r, o[0]);
                o[1] = blend(g, o[1]);
                o[2] = blend(b, o[2]);
                o[3] = uint8_t(oa);
                continue;
            }
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
            } else if (a == 255) {
                o[0] = uint8_t(r), o[1] = uint8_t(g), o[2] = uint8_t(b), o[3] = 255;
            } else {
                // Undoes the premultiplication, with a / 2 added to round: r = 64 at a = 128
                // becomes (16320 + 64) / 128 = 128.
                o[0] = uint8_t(std::min(255u, (r * 255 + a / 2) / a));
                o[1] = uint8_t(std::min(255u, (g * 255 + a / 2) / a));
                o[2] = uint8_t(std::min(255u, (b * 255 + a / 2) / a));
                o[3] = uint8_t(a);
            }
        }
    }
}

}  // namespace

Painter::Painter() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Painter::~Painter() = default;

bool Painter::open(const PainterOptions& options, std::string& error) {
    impl_->options = options;
    // Only the given font, whatever else the machine has: the same bytes on every machine.
    FcConfig* config = FcConfigCreate();
    if (!config || !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(options.font.c_str()))) {
        if (config) FcConfigDestroy(config);
        error = "cannot open font " + options.font;
        return false;
    }
    impl_->fonts = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!impl_->fonts) {
        FcConfigDestroy(config);
        error = "no FreeType font map in pango";
        return false;
    }
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(impl_->fonts), config);
    // The font map holds its own reference to the config, so this one can go.
    FcConfigDestroy(config);
    return true;
}

SDL_Rect bodyRect(const Picture& p) {
    return SDL_Rect{p.pad.left, p.pad.top, p.width - p.pad.left - p.pad.right,
                    p.height - p.pad.top - p.pad.bottom};
}

bool isFigure(const Picture& p) {
    return p.pad.any();
}

SDL_Surface* Painter::render(const Picture& p) {
    // RGBA32 means the byte order R, G, B, A on any machine, which toRgba's byte writes rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // A later blit from this surface then copies its alpha instead of blending.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    const SDL_Rect body = bodyRect(p);
    const bool seeThrough = p.colour.a < 255 && !isFigure(p);
    if (seeThrough || p.noLabel) {
        // Filled directly, so the translucent colour keeps its exact bytes wherever nothing is
        // drawn; padding stays clear.
        SDL_FillRect(s, &body, SDL_MapRGBA(s->format, p.colour.r, p.colour.g, p.colour.b, p.colour.a));
        if (p.noLabel && !impl_->options.names) return s;
    }

    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(canvas);
    art::Ctx c;
    c.cr = cr;
    c.p = &p;
    c.stem = stemOf(p.name);
    c.lang = impl_->options.lang;
    c.words = &impl_->options.words;
    c.fonts = impl_->fonts;
    impl_->text.clear();
    c.drawnText = &impl_->text;
    c.body = {double(body.x), double(body.y), double(body.w), double(body.h)};
    // Rounded up so the margin never falls below its share: a body 90 wide gives 14 each side and
    // an inner width of 62.
    const double mx = std::ceil(body.w * kMarginShare), my = std::ceil(body.h * kMarginShare);
    c.inner = {body.x + mx, body.y + my, body.w - 2 * mx, body.h - 2 * my};

    cairo_rectangle(cr, body.x, body.y, body.w, body.h);
    // Set before the save, so the clip outlives the restore and also keeps the name tag out of the
    // padding.
    cairo_clip(cr);
    cairo_save(cr);
    if (!p.noLabel) {
        if (isFigure(p)) {
            art::drawFigure(c);
        } else {
            art::drawPlate(c);
        }
    }
    cairo_restore(cr);
    // Stops the recording before the tag is written.
    c.drawnText = nullptr;
    if (impl_->options.names) {
        // A body 100 high gives 9 px letters on a tag 13.5 high.
        double px = std::clamp(body.h * 0.09, 6.0, 12.0);
        art::Box tag{double(body.x), double(body.y), std::min(double(body.w), px * 0.62 * c.stem.size() + 4),
                     px * 1.5};
        art::set(cr, art::hex(0xffffff, 0.8));
        cairo_rectangle(cr, tag.x, tag.y, tag.w, tag.h);
        cairo_fill(cr);
        c.text(c.stem, tag.inset(1, 0), art::hex(0x202020), px, art::Align::Left);
    }
    cairo_destroy(cr);
    // Where a fill was laid down, the canvas goes over it; otherwise it replaces every pixel.
    toRgba(canvas, s, seeThrough || p.noLabel ? &p.colour : nullptr);
    cairo_surface_destroy(canvas);
    return s;
}

std::vector<SDL_Rect> Painter::lastText() const {
    std::vector<SDL_Rect> out;
    for (const art::Box& b : impl_->text) {
        // Rounded outwards: x = 2.3 with w = 4.5 becomes 2 to 7. Boxes without area are dropped.
        const int x0 = int(std::floor(b.x)), y0 = int(std::floor(b.y));
        const int x1 = int(std::ceil(b.x + b.w)), y1 = int(std::ceil(b.y + b.h));
        if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return out;
}

// Copies whole 32-bit pixels with no bounds checks: the region must lie inside src, and dst needs
// room for it, with width and height swapped when rotated. For a region 3 wide and 2 high, source
// (0, 0) lands at (1, 0) and (0, 1) at (0, 0).
void copyRegion(SDL_Surface* src, const SDL_Rect& region, SDL_Surface* dst, int x, int y, bool rotate) {
    auto pixel = [](SDL_Surface* s, int px, int py) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + py * s->pitch) + px;
    };
    for (int sy = 0; sy < region.h; ++sy) {
        for (int sx = 0; sx < region.w; ++sx) {
            // Turned clockwise: the region's left column becomes the stored top row.
            int dx = rotate ? region.h - 1 - sy : sx;
            int dy = rotate ? sx : sy;
            *pixel(dst, x + dx, y + dy) = *pixel(src, region.x + sx, region.y + sy);
        }
    }
}

}  // namespace assetgen
