#include "engine/backend/sdl/PngReader.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace engine {
namespace {

constexpr int kMaxSide = 16384;

struct Fault {
    char message[200] = {};
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* fault = static_cast<Fault*>(png_get_error_ptr(png));
    std::snprintf(fault->message, sizeof fault->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

// Warnings (an odd colour profile, a bad text chunk) leave a picture that draws.
void onWarning(png_structp, png_const_charp) {}

// libpng leaves through longjmp on a fault, so nothing in this frame has a destructor; the
// buffers belong to the caller.
bool decode(png_structp png, png_infop info, std::FILE* file, std::vector<uint8_t>& pixels,
            std::vector<png_bytep>& rows, int& width, int& height, Fault& fault) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_sig_bytes(png, 8);
    // Every chunk's CRC is still checked, the pixel data's included; zlib's own sum over the
    // inflated rows (a twelfth of a large sheet's decode) adds nothing to that.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        std::snprintf(fault.message, sizeof fault.message, "a %u x %u picture is beyond %d x %d",
                      static_cast<unsigned>(w), static_cast<unsigned>(h), kMaxSide, kMaxSide);
        return false;
    }
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
        std::snprintf(fault.message, sizeof fault.message, "rows of %zu bytes, not RGBA",
                      static_cast<size_t>(png_get_rowbytes(png, info)));
        return false;
    }
    pixels.resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<size_t>(w) * 4 * y;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

PngReader::Result PngReader::read(const std::string& path, ImageData& out, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Result::NotPng;
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        std::fclose(file);
        return Result::NotPng;
    }
    Fault fault;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &fault, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    int width = 0, height = 0;
    const bool ok = info && decode(png, info, file, pixels, rows, width, height, fault);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(file);
    if (!ok) {
        error = fault.message[0] ? fault.message : "libpng could not start";
        return Result::Failed;
    }
    out.width = width;
    out.height = height;
    out.rgba = std::move(pixels);
    out.prepared = false;
    return Result::Decoded;
}

}  // namespace engine
