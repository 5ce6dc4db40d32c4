#include "engine/backend/sdl/SdlStats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine::sdl {
namespace {

// 3 × 5 glyphs, one row per byte, bit 2 = left column.
const uint8_t* glyph(char c) {
    static const uint8_t digits[10][5] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
    };
    static const uint8_t dot[5] = {0, 0, 0, 0, 2};
    static const uint8_t letterD[5] = {6, 5, 5, 5, 6};
    static const uint8_t letterF[5] = {7, 4, 6, 4, 4};
    if (c >= '0' && c <= '9') return digits[c - '0'];
    if (c == '.') return dot;
    if (c == 'D') return letterD;
    if (c == 'F') return letterF;
    return nullptr;
}

constexpr int kPixel = 3;
constexpr int kAdvance = 4 * kPixel;
constexpr int kLine = 6 * kPixel;

void addText(std::vector<SDL_Rect>& rects, const char* text, int x, int y) {
    for (const char* p = text; *p; ++p, x += kAdvance) {
        const uint8_t* g = glyph(*p);
        if (!g) continue;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g[row] & (4 >> col))
                    rects.push_back({x + col * kPixel, y + row * kPixel, kPixel, kPixel});
    }
}

}  // namespace

void FrameRate::tick() {
    uint64_t now = SDL_GetPerformanceCounter();
    uint64_t freq = SDL_GetPerformanceFrequency();
    if (windowStart_ == 0) {
        windowStart_ = now;
        return;
    }
    ++frames_;
    double elapsed = static_cast<double>(now - windowStart_) / static_cast<double>(freq);
    if (elapsed >= 0.5) {
        fps_ = static_cast<float>(frames_ / elapsed);
        frames_ = 0;
        windowStart_ = now;
    }
}

void drawStats(SDL_Renderer* renderer, int outputHeight, float fps, size_t drawCount) {
    char lines[2][32];
    std::snprintf(lines[0], sizeof lines[0], "D %zu", drawCount);
    std::snprintf(lines[1], sizeof lines[1], "F %.1f", static_cast<double>(fps));
    int chars = 0;
    for (const auto& l : lines) chars = std::max(chars, static_cast<int>(std::strlen(l)));

    int height = 2 * kLine + kPixel;
    SDL_Rect panel{0, outputHeight - height, chars * kAdvance + kPixel, height};
    std::vector<SDL_Rect> rects;
    addText(rects, lines[0], kPixel, panel.y + kPixel);
    addText(rects, lines[1], kPixel, panel.y + kPixel + kLine);

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 170);
    SDL_RenderFillRect(renderer, &panel);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace engine::sdl
