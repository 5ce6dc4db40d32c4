// The software renderer's exact copy of a sprite quad, in place of its inexact geometry.
#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlRenderer.h"

namespace engine::sdl {

// The software renderer's geometry is not exact: two triangles that form a rectangle become
// a stretched blit that samples half a texel off and cannot turn a picture by 90° (rotated
// sheet frames), and its textured triangles round texel edges differently on each side of a
// diagonal. A quad that is a rotated, scaled, maybe flipped rectangle of the texture (every
// sprite without skew) is drawn as one SDL_RenderCopyEx instead, which is exact.
bool Renderer::copySoftware(SDL_Texture* texture, const SDL_Vertex* v, bool additive) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Texel-space edges of the picture: BL→BR ("right") and BL→TL ("up").
    double t1x = (v[1].tex_coord.x - v[0].tex_coord.x) * tw, t1y = (v[1].tex_coord.y - v[0].tex_coord.y) * th;
    double t3x = (v[3].tex_coord.x - v[0].tex_coord.x) * tw, t3y = (v[3].tex_coord.y - v[0].tex_coord.y) * th;
    double det = t1x * t3y - t3x * t1y;
    if (std::abs(det) < 1e-9) return false;
    double p1x = v[1].position.x - v[0].position.x, p1y = v[1].position.y - v[0].position.y;
    double p3x = v[3].position.x - v[0].position.x, p3y = v[3].position.y - v[0].position.y;
    // Screen step per texel along the texture's columns (su) and rows (sv).
    double sux = (p1x * t3y - p3x * t1y) / det, suy = (p1y * t3y - p3y * t1y) / det;
    double svx = (p3x * t1x - p1x * t3x) / det, svy = (p3y * t1x - p1y * t3x) / det;
    double sx = std::hypot(sux, suy), sy = std::hypot(svx, svy);
    if (sx < 1e-9 || sy < 1e-9 || std::abs(sux * svx + suy * svy) > 1e-4 * sx * sy) return false;
    // Rows run along (-sin a, cos a) on screen; columns along ±(cos a, sin a), minus = flipped.
    double angle = std::atan2(-svx, svy);
    double dot = sux * std::cos(angle) + suy * std::sin(angle);
    SDL_RendererFlip flip = dot < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    double degrees = angle * 180.0 / M_PI;
    double quarter = std::round(degrees / 90.0) * 90.0;
    if (std::abs(degrees - quarter) < 1e-3) degrees = quarter;
    if (degrees <= -180.0) degrees += 360.0;

    float u0 = std::min({v[0].tex_coord.x, v[1].tex_coord.x, v[2].tex_coord.x, v[3].tex_coord.x});
    float u1 = std::max({v[0].tex_coord.x, v[1].tex_coord.x, v[2].tex_coord.x, v[3].tex_coord.x});
    float v0 = std::min({v[0].tex_coord.y, v[1].tex_coord.y, v[2].tex_coord.y, v[3].tex_coord.y});
    float v1 = std::max({v[0].tex_coord.y, v[1].tex_coord.y, v[2].tex_coord.y, v[3].tex_coord.y});
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
    src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
    src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
    if (src.w <= 0 || src.h <= 0) return false;
    float w = static_cast<float>(sx * src.w), h = static_cast<float>(sy * src.h);
    float cx = (v[0].position.x + v[2].position.x) / 2, cy = (v[0].position.y + v[2].position.y) / 2;
    SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    // Edges a float error away from a whole pixel go to it: abutting pieces (a nine-slice)
    // would otherwise leave a pixel's gap between them.
    auto snap = [](float v) {
        float r = std::round(v);
        return std::abs(v - r) < 1e-3f ? r : v;
    };
    float x0 = snap(dst.x), x1 = snap(dst.x + dst.w), y0 = snap(dst.y), y1 = snap(dst.y + dst.h);
    dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};

    SDL_SetTextureColorMod(texture, v[0].color.r, v[0].color.g, v[0].color.b);
    SDL_SetTextureAlphaMod(texture, v[0].color.a);
    SDL_SetTextureBlendMode(texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (degrees == 0.0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer, texture, &src, &dst);
    else
        SDL_RenderCopyExF(renderer, texture, &src, &dst, degrees, nullptr, flip);
    return true;
}

}  // namespace engine::sdl
