/*
 * Draws a string with SDL_ttf and hands back its size, with RGBA pixels on request. The font
 * library starts once, on the first call, and if that fails every later call returns false. The
 * font is opened and closed within each call, and out is replaced only after all steps succeed.
 */
#include "engine/backend/null/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

bool rasterizeText(const std::string& fontPath, int pixelSize, const std::string& text, bool pixels,
                   ImageData& out) {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = TTF_Init() == 0;
        if (!ready) log("text", "cannot start the font renderer: %s", TTF_GetError());
    });
    if (!ready) return false;
    if (pixelSize <= 0) {
        log("text", "bad font size %d for %s", pixelSize, fontPath.c_str());
        return false;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixelSize);
    if (!font) {
        log("text", "cannot open the font %s: %s", fontPath.c_str(), TTF_GetError());
        return false;
    }
    // A zero-width render has no surface; an empty label is an empty picture.
    std::string drawn = text.empty() ? " " : text;
    // A wrap length of 0 breaks lines only at newlines, so the width follows the longest line.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, drawn.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    // Closed before the result is checked, so the failure path does not leak the font.
    TTF_CloseFont(font);
    if (!rendered) {
        log("text", "cannot draw text in %s: %s", fontPath.c_str(), TTF_GetError());
        return false;
    }
    // RGBA32 means bytes in R, G, B, A order on either endianness, which is the layout copied
    // below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        log("text", "cannot convert text: %s", SDL_GetError());
        return false;
    }
    ImageData img;
    img.width = rgba->w;
    img.height = rgba->h;
    if (pixels) {
        size_t row = static_cast<size_t>(rgba->w) * 4;
        img.rgba.resize(row * rgba->h);
        SDL_LockSurface(rgba);
        // Rows are copied one by one because pitch may include padding: a picture 3 pixels wide
        // has 12 bytes of pixels a row, while its pitch may be larger.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(img.rgba.data() + row * y,
                        static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    out = std::move(img);
    return true;
}

}  // namespace engine
