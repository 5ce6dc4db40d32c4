#include "tools/assetgen/Painter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace assetgen {
namespace {

constexpr int kReferencePt = 40;
constexpr int kMinPt = 5;
constexpr int kMaxLines = 4;
constexpr size_t kMaxTokens = 10;

std::string stem(const std::string& name) {
    std::string b = baseName(name);
    size_t dot = b.rfind('.');
    return dot == std::string::npos ? b : b.substr(0, dot);
}

// Break points of a name: after each '_' or ' ', so "UI_common_icon" wraps as "UI_", "common_".
std::vector<std::string> tokens(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        cur += c;
        if (c == '_' || c == ' ') {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) out.push_back(cur);
    while (out.size() > kMaxTokens) {
        out[out.size() - 2] += out.back();
        out.pop_back();
    }
    return out;
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t bar = s.find('|', start);
        out.push_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
}

SDL_Color textColourFor(const Colour& c) {
    double y = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    return y > 140 ? SDL_Color{32, 32, 32, 255} : SDL_Color{245, 245, 245, 255};
}

}  // namespace

Painter::~Painter() {
    if (font_) TTF_CloseFont(font_);
}

bool Painter::open(const std::string& fontPath, std::string& error) {
    font_ = TTF_OpenFont(fontPath.c_str(), kReferencePt);
    if (!font_) {
        error = "cannot open font " + fontPath + ": " + TTF_GetError();
        return false;
    }
    return true;
}

Painter::Layout Painter::layout(const Box& box, const std::string& text, bool explicitLines, int maxPt) {
    Layout out;
    if (box.w < 4 || box.h < 4 || text.empty()) return out;
    // Candidate layouts: the explicit lines, or every way of wrapping the name into at most
    // four lines at its break points. Measured once at a reference size; the largest text
    // wins, and between equal sizes the fewest lines.
    std::vector<std::vector<std::string>> candidates;
    if (explicitLines) {
        candidates.push_back(splitLines(text));
    } else {
        std::vector<std::string> t = tokens(text);
        unsigned breaks = unsigned(t.size()) - 1;
        for (unsigned mask = 0; mask < (1u << breaks); ++mask) {
            if (std::popcount(mask) + 1 > kMaxLines) continue;
            std::vector<std::string> lines(1);
            for (size_t i = 0; i < t.size(); ++i) {
                lines.back() += t[i];
                if (i < breaks && (mask & (1u << i))) lines.emplace_back();
            }
            for (std::string& l : lines) l = rtrim(l);
            candidates.push_back(lines);
        }
    }
    TTF_SetFontSize(font_, kReferencePt);
    const int refHeight = TTF_FontHeight(font_);
    const std::vector<std::string>* best = nullptr;
    int bestPt = 0;
    for (const auto& lines : candidates) {
        int widest = 1;
        for (const std::string& l : lines) widest = std::max(widest, textWidth(font_, l));
        double scale = std::min(double(box.w) / widest, double(box.h) / (refHeight * double(lines.size())));
        int pt = std::min(maxPt, int(std::floor(scale * kReferencePt)));
        if (pt > bestPt || (pt == bestPt && best && lines.size() < best->size())) {
            bestPt = pt;
            best = &lines;
        }
    }
    if (!best) return out;
    // The estimate scales linearly; hinting can make the real size a little wider.
    int pt = bestPt;
    for (; pt >= kMinPt; --pt) {
        TTF_SetFontSize(font_, pt);
        int widest = 0;
        for (const std::string& l : *best) widest = std::max(widest, textWidth(font_, l));
        if (widest <= box.w && TTF_FontHeight(font_) * int(best->size()) <= box.h) break;
    }
    if (pt < kMinPt) return out;
    out.lines = *best;
    out.pt = pt;
    out.height = TTF_FontHeight(font_) * int(best->size());
    return out;
}

void Painter::draw(SDL_Surface* s, const Layout& l, const Box& clip, int y, SDL_Color colour) {
    if (l.lines.empty()) return;
    TTF_SetFontSize(font_, l.pt);
    SDL_Rect c{clip.x, clip.y, clip.w, clip.h};
    SDL_SetClipRect(s, &c);
    const int lineH = TTF_FontHeight(font_);
    for (const std::string& line : l.lines) {
        if (!line.empty()) {
            if (SDL_Surface* t = TTF_RenderUTF8_Blended(font_, line.c_str(), colour)) {
                SDL_Rect at{clip.x + (clip.w - t->w) / 2, y, t->w, t->h};
                SDL_BlitSurface(t, nullptr, s, &at);
                SDL_FreeSurface(t);
            }
        }
        y += lineH;
    }
    SDL_SetClipRect(s, nullptr);
}

SDL_Surface* Painter::render(const Picture& p) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    Box body{p.pad.left, p.pad.top, p.width - p.pad.left - p.pad.right, p.height - p.pad.top - p.pad.bottom};
    SDL_Rect bodyRect{body.x, body.y, body.w, body.h};
    SDL_FillRect(s, &bodyRect, SDL_MapRGBA(s->format, p.colour.r, p.colour.g, p.colour.b, p.colour.a));
    if (p.noLabel) return s;

    int mx = int(std::ceil(body.w * kMarginShare));
    int my = int(std::ceil(body.h * kMarginShare));
    Box inner{body.x + mx, body.y + my, body.w - 2 * mx, body.h - 2 * my};
    if (inner.w < 1 || inner.h < 1) return s;
    SDL_Color ink = textColourFor(p.colour);
    Uint32 inkPixel = SDL_MapRGBA(s->format, ink.r, ink.g, ink.b, 255);

    if (p.poseCount > 0) {
        int strip = std::max(2, int(std::lround(inner.h * 0.12)));
        int slot = inner.w / p.poseCount;
        SDL_Rect mark{inner.x + (p.pose - 1) * slot, inner.y + inner.h - strip, std::max(1, slot), strip};
        SDL_FillRect(s, &mark, inkPixel);
        inner.h -= strip + std::max(1, strip / 2);
    }

    // Big pictures put the label first and the name small below; the others the reverse.
    std::string main = p.big ? p.label : stem(p.name);
    std::string sub = p.big ? stem(p.name) : p.label;
    bool withSub = !sub.empty() && inner.h >= 30 && inner.w >= 30;
    double mainShare = p.big ? 0.72 : 0.6;
    int maxMain = p.big ? 120 : 44;
    // Sized in their shares of the box, then set as one block in its middle.
    Box mainBox = inner;
    Layout subText;
    if (withSub) {
        mainBox.h = int(inner.h * mainShare);
        subText =
            layout(Box{inner.x, inner.y, inner.w, inner.h - mainBox.h}, sub, false, std::min(24, maxMain));
    }
    Layout mainText = layout(mainBox, main, p.big, maxMain);
    int room = inner.h - mainText.height - subText.height;
    int gap = subText.lines.empty() ? 0 : std::min(room, std::max(2, mainText.height / 6));
    int y = inner.y + (inner.h - mainText.height - gap - subText.height) / 2;
    draw(s, mainText, inner, y, ink);
    draw(s, subText, inner, y + mainText.height + gap, ink);
    return s;
}

SDL_Rect opaqueBounds(SDL_Surface* s) {
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return SDL_Rect{0, 0, 1, 1};
    return SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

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
