/*
 * Text reaches the screen here as filled squares: each panel function measures its strings, sizes
 * a panel from them, has addText turn the characters into rectangles through glyph, then fills the
 * dark panel and all squares over it. These functions keep nothing between calls, but leave the
 * renderer's draw colour white and its blend mode set to blending. The frame rate counter does
 * keep state from tick to tick, and its result is handed to the statistics panel as a plain
 * number. The window icon is computed pixel by pixel into a surface of its own.
 */
#include "engine/backend/sdl/SdlStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace engine::sdl {
namespace {

// 3 × 5 glyphs, one row per byte, bit 2 = left column.
const uint8_t* glyph(char c) {
    static const uint8_t digits[10][5] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
    };
    static const uint8_t letters[26][5] = {
        {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7},  // A-E
        {7, 4, 6, 4, 4}, {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2},  // F-J
        {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7}, {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2},  // K-O
        {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5}, {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2},  // P-T
        {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5}, {5, 5, 2, 2, 2},  // U-Y
        {7, 1, 2, 4, 7},                                                                      // Z
    };
    static const uint8_t dot[5] = {0, 0, 0, 0, 2};
    static const uint8_t comma[5] = {0, 0, 0, 2, 4};
    static const uint8_t dash[5] = {0, 0, 7, 0, 0};
    static const uint8_t slash[5] = {1, 1, 2, 4, 4};
    static const uint8_t colon[5] = {0, 2, 0, 2, 0};
    static const uint8_t semicolon[5] = {0, 2, 0, 2, 4};
    static const uint8_t underscore[5] = {0, 0, 0, 0, 7};
    static const uint8_t open[5] = {1, 2, 2, 2, 1};
    static const uint8_t close[5] = {4, 2, 2, 2, 4};
    static const uint8_t quote[5] = {2, 2, 0, 0, 0};
    if (c >= '0' && c <= '9') return digits[c - '0'];
    if (c >= 'A' && c <= 'Z') return letters[c - 'A'];
    // Small letters share the capitals' shapes, so text of either case looks the same.
    if (c >= 'a' && c <= 'z') return letters[c - 'a'];
    if (c == '.') return dot;
    if (c == ',') return comma;
    if (c == '-') return dash;
    if (c == '/') return slash;
    if (c == ':') return colon;
    if (c == ';') return semicolon;
    if (c == '_') return underscore;
    if (c == '(') return open;
    if (c == ')') return close;
    if (c == '\'') return quote;
    // A space ends up here too, as does each byte of a multi-byte UTF-8 character: addText leaves
    // an empty cell for each.
    return nullptr;
}

constexpr int kPixel = 3;
// Three columns and an empty one between characters: 12 screen pixels at size 3. A line is
// likewise five rows and an empty one, 18.
constexpr int kAdvance = 4 * kPixel;
constexpr int kLine = 6 * kPixel;

// Appends to rects, so several lines can gather in one vector and be filled by one call. The cell
// step sits in the loop header, so the continue for a character without a shape still moves x on.
// The mask 4 >> col tests 4, 2, 1 for the left, middle and right columns.
void addText(std::vector<SDL_Rect>& rects, const char* text, int x, int y, int pixel = kPixel) {
    for (const char* p = text; *p; ++p, x += 4 * pixel) {
        const uint8_t* g = glyph(*p);
        if (!g) continue;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g[row] & (4 >> col)) rects.push_back({x + col * pixel, y + row * pixel, pixel, pixel});
    }
}

}  // namespace

void FrameRate::tick() {
    uint64_t now = SDL_GetPerformanceCounter();
    uint64_t freq = SDL_GetPerformanceFrequency();
    // Zero means no window is open yet. The first tick only opens one and is not counted, so
    // frames_ counts the intervals between ticks.
    if (windowStart_ == 0) {
        windowStart_ = now;
        return;
    }
    ++frames_;
    double elapsed = static_cast<double>(now - windowStart_) / static_cast<double>(freq);
    // Divides by the time that really passed, not by 0.5: 31 frames in 0.52 s give 59.6. Until a
    // window closes, fps() keeps the previous value, 0 at first.
    if (elapsed >= 0.5) {
        fps_ = static_cast<float>(frames_ / elapsed);
        frames_ = 0;
        windowStart_ = now;
    }
}

void drawStats(SDL_Renderer* renderer, const SDL_Rect& picture, float fps, size_t drawCount) {
    char lines[2][32];
    std::snprintf(lines[0], sizeof lines[0], "D %zu", drawCount);
    std::snprintf(lines[1], sizeof lines[1], "F %.1f", static_cast<double>(fps));
    int chars = 0;
    for (const auto& l : lines) chars = std::max(chars, static_cast<int>(std::strlen(l)));

    // One kPixel of margin at the top and left; the empty row and column after the last characters
    // serve as the other margins. "F 60.0" has 6 characters, so the panel is 6 * 12 + 3 = 75 wide
    // and 39 high.
    int height = 2 * kLine + kPixel;
    SDL_Rect panel{picture.x, picture.y + picture.h - height, chars * kAdvance + kPixel, height};
    std::vector<SDL_Rect> rects;
    addText(rects, lines[0], panel.x + kPixel, panel.y + kPixel);
    addText(rects, lines[1], panel.x + kPixel, panel.y + kPixel + kLine);

    // Without blending the panel's alpha would be ignored and the picture behind it hidden.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 170);
    SDL_RenderFillRect(renderer, &panel);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
}

void drawHelp(SDL_Renderer* renderer, const SDL_Rect& picture) {
    static const char* const lines[] = {
        "KEYS",
        "",
        "MOUSE  FINGER",
        "ESC    BACK",
        "F1     THESE KEYS",
        "F3     STATISTICS",
        "F11    FULL SCREEN",
        "F12    SCREENSHOT",
        "M      SOUND OFF / ON",
    };
    int chars = 0;
    for (const char* l : lines) chars = std::max(chars, static_cast<int>(std::strlen(l)));
    // As large as fits the picture, up to the statistics' size.
    int pixel = std::clamp(picture.w / (chars * 4 + 8), 1, kPixel);
    int margin = 3 * pixel, line = 7 * pixel;
    int count = static_cast<int>(std::size(lines));
    // The subtractions drop the gap after the last column and the last line, so the margins are
    // equal on all sides. At pixel 3, with 21 characters and 9 lines, the panel is 267 by 201.
    SDL_Rect panel{0, 0, chars * 4 * pixel + 2 * margin - pixel, count * line + 2 * margin - 2 * pixel};
    // A panel wider than the picture starts at its left edge, so the beginning of each line stays
    // visible.
    panel.x = picture.x + std::max(0, (picture.w - panel.w) / 2);
    panel.y = picture.y + picture.h / 10;
    std::vector<SDL_Rect> rects;
    for (int i = 0; i < count; ++i)
        addText(rects, lines[i], panel.x + margin, panel.y + margin + i * line, pixel);

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 210);
    SDL_RenderFillRect(renderer, &panel);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
}

void drawToast(SDL_Renderer* renderer, const SDL_Rect& picture, const std::string& text) {
    if (text.empty()) return;
    // As large as the key help, wrapped at spaces (or anywhere in a long word) to the picture.
    int pixel = std::clamp(picture.w / 120, 1, kPixel);
    int margin = 3 * pixel, line = 7 * pixel;
    // A picture 480 wide gives pixel 3, margin 9 and (480 - 36) / 12 = 37 characters. The floor of
    // 8 keeps the wrapping going on tiny pictures, where the panel may then stick out.
    size_t perLine = static_cast<size_t>(std::max(8, (picture.w - 4 * margin) / (4 * pixel)));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.size(), at + perLine);
        if (end < text.size()) {
            // The search includes the character at end, so a word that exactly fills the line
            // stays whole. With 8 per line, "SOUND OFF NOW" breaks at index 5 into "SOUND" and
            // "OFF NOW". Requiring space > at keeps a leading space from giving an empty line and
            // a loop that never advances.
            size_t space = text.rfind(' ', end);
            if (space != std::string::npos && space > at) end = space;
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    size_t chars = 0;
    for (const auto& l : lines) chars = std::max(chars, l.size());
    SDL_Rect panel{0, 0, static_cast<int>(chars) * 4 * pixel + 2 * margin - pixel,
                   static_cast<int>(lines.size()) * line + 2 * margin - 2 * pixel};
    panel.x = picture.x + std::max(0, (picture.w - panel.w) / 2);
    // The bottom edge stays a sixth of the picture's height above the picture's, so more lines
    // grow the panel upwards.
    panel.y = picture.y + picture.h - picture.h / 6 - panel.h;
    std::vector<SDL_Rect> rects;
    for (size_t i = 0; i < lines.size(); ++i)
        addText(rects, lines[i].c_str(), panel.x + margin, panel.y + margin + static_cast<int>(i) * line,
                pixel);

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 210);
    SDL_RenderFillRect(renderer, &panel);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
}

SDL_Surface* makeWindowIcon() {
    constexpr int kSize = 32;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return nullptr;
    // A little house with a lit window on a round warm badge.
    SDL_LockSurface(icon);
    auto* px = static_cast<uint32_t*>(icon->pixels);
    // The pitch is in bytes and may include padding; rows are stepped in 32-bit pixels.
    int pitch = icon->pitch / 4;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The centre of pixels 0 to 31 is 15.5, which makes the shapes symmetric.
            float dx = x - 15.5f, dy = y - 15.5f;
            uint8_t r = 0, g = 0, b = 0, a = 0;
            if (dx * dx + dy * dy <= 15.5f * 15.5f) r = 250, g = 160, b = 120, a = 255;
            // The roof widens from 2 pixels at y = 6 to 20 at y = 14, two beyond the wall on each
            // side.
            bool roof = y >= 6 && y < 15 && std::abs(dx) <= (y - 6) * 1.2f + 0.5f;
            bool wall = y >= 15 && y < 26 && x >= 8 && x < 24;
            if (roof) r = 150, g = 60, b = 50, a = 255;
            if (wall) r = 255, g = 245, b = 225, a = 255;
            // Later shapes overwrite earlier ones, so the window must follow the wall. Pixels in
            // no shape keep alpha 0 and stay transparent.
            if (wall && y >= 18 && y < 23 && x >= 12 && x < 18) r = 250, g = 210, b = 60;
            px[y * pitch + x] = SDL_MapRGBA(icon->format, r, g, b, a);
        }
    SDL_UnlockSurface(icon);
    return icon;
}

}  // namespace engine::sdl
