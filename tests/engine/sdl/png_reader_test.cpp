/*
 * Checks the PNG reader against files that libpng writes on the spot. One formula gives the sample
 * values, so a picture can be written in many colour types and depths and its pixels worked out
 * again later. Each file is decoded by the reader and compared with SDL_image's result, or with
 * computed grey levels where SDL_image can't serve as the reference. The last test damages a good
 * file in several ways, and tells broken PNGs from files that aren't PNGs at all.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/TempFolder.h"
#include "engine/backend/sdl/PngReader.h"

using engine::ImageData;
using engine::PngReader;

namespace {

constexpr int kW = 13, kH = 7;  // odd sizes: partial bytes at low depths, uneven interlace passes

// One kind of PNG file, written by libpng from the same picture.
struct Kind {
    // Also the file's name in the test folder and the trace shown on failure.
    const char* name;
    int colorType;
    int depth;
    bool interlaced;
    bool transparency;  // a tRNS chunk: palette alphas, or one colour (grey, RGB) fully clear
    // SDL_image turns low-depth grey with a clear colour into wrong colours: checked against the
    // grey levels themselves instead.
    bool sdlImageAgrees = true;
};

// The value at (x, y) of channel c, kept to what the kind can hold.
int sample(int x, int y, int c, int maxValue) {
    // The remainder keeps the value within 0 to maxValue: at 4 bits, sample(1, 0, 0, 15) is 37 %
    // 16 = 5. Being a pure function, it lets a test recompute what writePng stored.
    return (x * 37 + y * 91 + c * 53 + x * y * 7) % (maxValue + 1);
}

bool writePng(const std::string& path, const Kind& k) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so one place frees its structs and closes the
    // file for each call below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, kW, kH, k.depth, k.colorType,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const int maxValue = (1 << k.depth) - 1;
    const bool palette = k.colorType == PNG_COLOR_TYPE_PALETTE;
    std::vector<png_color> colors;
    std::vector<png_byte> alphas;
    if (palette) {
        // One entry for each value the depth can hold, so that every sample is a valid index. The
        // casts wrap the products to a byte.
        for (int i = 0; i <= maxValue; ++i) {
            colors.push_back({static_cast<png_byte>(i * 29), static_cast<png_byte>(255 - i * 13),
                              static_cast<png_byte>(i * 71)});
            // Mixes clear, partly clear and opaque entries: at 2 bits the alphas are 0, 40, 80 and
            // 255.
            alphas.push_back(static_cast<png_byte>(i == 0 ? 0 : i % 3 == 0 ? 255 : i * 40));
        }
        png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
        if (k.transparency) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (k.transparency) {
        png_color_16 clear{};
        // Takes the top left pixel's colour as the clear one, so at least that pixel must come out
        // transparent. For 8-bit RGB it is (0, 53, 106).
        clear.gray = clear.red = static_cast<png_uint_16>(sample(0, 0, 0, maxValue));
        clear.green = static_cast<png_uint_16>(sample(0, 0, 1, maxValue));
        clear.blue = static_cast<png_uint_16>(sample(0, 0, 2, maxValue));
        png_set_tRNS(png, info, nullptr, 0, &clear);
    }
    png_write_info(png, info);
    // PNG stores 16-bit samples high byte first, while the loop below writes the low byte first.
    if (k.depth == 16) png_set_swap(png);  // rows below are little-endian 16-bit samples
    if (k.depth < 8) png_set_packing(png);  // rows below hold one sample a byte
    const int channels = png_get_channels(png, info);
    const int bytes = k.depth == 16 ? 2 : 1;
    std::vector<png_byte> pixels(static_cast<size_t>(kW) * kH * channels * bytes);
    std::vector<png_bytep> rows;
    for (int y = 0; y < kH; ++y) {
        // Points into pixels, which must not be resized after this.
        rows.push_back(pixels.data() + static_cast<size_t>(y) * kW * channels * bytes);
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < channels; ++c) {
                const int v = sample(x, y, c, maxValue);
                png_bytep p = rows.back() + (static_cast<size_t>(x) * channels + c) * bytes;
                p[0] = static_cast<png_byte>(v & 0xff);
                if (bytes == 2) p[1] = static_cast<png_byte>(v >> 8);
            }
    }
    png_set_interlace_handling(png);
    // Takes all the rows at once, because an interlaced file goes over the picture in several
    // passes.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so a failure here means the file is incomplete.
    return std::fclose(f) == 0;
}

// What SDL_image makes of the file, as RGBA rows.
bool sdlImageReference(const std::string& path, ImageData& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    // RGBA32 means the byte order R, G, B, A on either endianness, which is what the comparison
    // needs.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so a failed conversion doesn't leak it.
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copies row by row because the surface's pitch may be wider than its pixels; the output has
    // no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

class PngReaderTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return dir_.path() + "/" + name; }
    // A member of the fixture, so each test works in a folder of its own.
    engine::TempFolder dir_{"pelko-png-reader-test"};
};

TEST_F(PngReaderTest, EveryKindOfPngDecodesAsSdlImageDecodesIt) {
    const Kind kinds[] = {
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"rgba8-interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"rgb8-clear-colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgb16-interlaced", PNG_COLOR_TYPE_RGB, 16, true, false},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey4-clear-colour", PNG_COLOR_TYPE_GRAY, 4, false, true, false},
        {"grey-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false, false},
        {"palette4-alphas", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        {"palette2-alphas-interlaced", PNG_COLOR_TYPE_PALETTE, 2, true, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string file = path(std::string(k.name) + ".png");
        ASSERT_TRUE(writePng(file, k));
        ImageData expected, got;
        if (k.sdlImageAgrees) {
            ASSERT_TRUE(sdlImageReference(file, expected)) << IMG_GetError();
        } else {
            // Spreads the grey values over 0 to 255: at 4 bits, 5 becomes 5 * 255 / 15 = 85. The
            // clear value here is 0, and its pixels keep their grey level with alpha 0. Only the
            // pixels are filled in, which is why the size is compared with kW and kH below.
            const int maxValue = (1 << k.depth) - 1, clear = sample(0, 0, 0, maxValue);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const int v = sample(x, y, 0, maxValue);
                    const auto level = static_cast<uint8_t>(v * 255 / maxValue);
                    expected.rgba.insert(expected.rgba.end(),
                                         {level, level, level, static_cast<uint8_t>(v == clear ? 0 : 255)});
                }
        }
        std::string error;
        ASSERT_EQ(PngReader::read(file, got, error), PngReader::Result::Decoded) << error;
        EXPECT_EQ(got.width, kW);
        EXPECT_EQ(got.height, kH);
        EXPECT_FALSE(got.prepared);
        // Comparing whole vectors also checks the length, 13 * 7 * 4 = 364 bytes.
        EXPECT_EQ(got.rgba, expected.rgba);
    }
}

TEST_F(PngReaderTest, ABrokenPngFailsWithTheReasonAndAnythingElseIsLeftToOtherDecoders) {
    const std::string good = path("good.png");
    ASSERT_TRUE(writePng(good, {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}));
    std::ifstream in(good, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto write = [&](const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    };
    // The file ends with a 12-byte IEND chunk, after the pixel chunk's 4-byte checksum. Cutting 40
    // bytes therefore also removes the last 24 bytes of compressed data.
    const std::string cut = write("cut.png", bytes.substr(0, bytes.size() - 40));  // inside its pixels
    std::string damaged = bytes;
    damaged[20] = '\x7f';  // the width's high byte: the header's checksum fails
    const std::string badHeader = write("bad-header.png", damaged);
    // Starts again from the good bytes, so this file has only the one fault.
    damaged = bytes;
    damaged[bytes.size() - 30] ^= 0x10;  // inside the pixel data: its chunk's checksum fails
    const std::string badPixels = write("bad-pixels.png", damaged);

    for (const std::string& file : {cut, badHeader, badPixels}) {
        SCOPED_TRACE(file);
        ImageData out;
        // A marker value: a failed read must leave the caller's picture as it was.
        out.width = 3;
        std::string error;
        EXPECT_EQ(PngReader::read(file, out, error), PngReader::Result::Failed);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.width, 3);  // untouched
        EXPECT_TRUE(out.rgba.empty());
    }
    // A JPEG's first bytes, a file shorter than the PNG signature, and a path where nothing was
    // written. None counts as a failure, and the error stays empty so that another decoder can be
    // tried.
    for (const std::string& file : {write("photo.jpg", "\xff\xd8\xff\xe0 not a png"), write("short.png", "\x89PN"),
                                     path("missing.png")}) {
        SCOPED_TRACE(file);
        ImageData out;
        std::string error;
        EXPECT_EQ(PngReader::read(file, out, error), PngReader::Result::NotPng);
        EXPECT_TRUE(error.empty());
    }
}

}  // namespace
