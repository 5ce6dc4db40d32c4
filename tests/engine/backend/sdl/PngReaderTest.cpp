/*
 * Checks PNG decoding against independent references. A small computed picture is written through
 * libpng in many formats, read back, and compared byte for byte with SDL_image's result or with
 * grey levels worked out here, then with the decoder's own reference mode. Files made by cutting
 * or patching a good one check that broken PNGs fail with a reason, that other content is reported
 * as not PNG, and that an absurd size is refused. The last test compares the two decoding modes on
 * the built asset pack and is skipped when a picture there can't be read.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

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
    const char* name;
    int colorType;
    int depth;
    bool interlaced;
    bool transparency;  // a tRNS chunk: palette alphas, or one colour (grey, RGB) fully clear
    // SDL_image turns low-depth grey with a clear colour into wrong colours: checked against the
    // grey levels themselves instead.
    bool sdlImageAgrees = true;
    int filters = 0;         // PNG_FILTER_* the writer may use; 0 = its own choice
    bool split = false;      // the image data in many small chunks
    bool textAfter = false;  // an ancillary chunk after the image data
};

// The value at (x, y) of channel c, kept to what the kind can hold.
int sample(int x, int y, int c, int maxValue) {
    // The modulo keeps the value within the bit depth, or within the palette: at depth 4, (1, 0)
    // in channel 0 gives 37 % 16 = 5. The writer and the expected grey levels both call this, so a
    // change here moves both together.
    return (x * 37 + y * 91 + c * 53 + x * y * 7) % (maxValue + 1);
}

bool writePng(const std::string& path, const Kind& k) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a non-zero value, so a failure in
    // any later png_ call ends up here, where the writer and the file are released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, kW, kH, k.depth, k.colorType,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Highest sample at this depth: 15 for 4 bits, 65535 for 16.
    const int maxValue = (1 << k.depth) - 1;
    const bool palette = k.colorType == PNG_COLOR_TYPE_PALETTE;
    std::vector<png_color> colors;
    std::vector<png_byte> alphas;
    if (palette) {
        // The palette has an entry for each value sample() can return, so no pixel points past its
        // end. The casts wrap: entry 9 has red 261, stored as 5.
        for (int i = 0; i <= maxValue; ++i) {
            colors.push_back({static_cast<png_byte>(i * 29), static_cast<png_byte>(255 - i * 13),
                              static_cast<png_byte>(i * 71)});
            // Entry 0 is clear, other multiples of 3 are opaque, and the rest get varied alphas
            // that wrap at 256: entry 7 gives 280, stored as 24.
            alphas.push_back(static_cast<png_byte>(i == 0 ? 0 : i % 3 == 0 ? 255 : i * 40));
        }
        png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
        if (k.transparency) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (k.transparency) {
        // The clear colour is the one at pixel (0, 0), so at least that pixel must decode as
        // transparent. For 8-bit RGB it is (0, 53, 106). Grey and red share channel 0, and libpng
        // uses the fields that fit the colour type.
        png_color_16 clear{};
        clear.gray = clear.red = static_cast<png_uint_16>(sample(0, 0, 0, maxValue));
        clear.green = static_cast<png_uint_16>(sample(0, 0, 1, maxValue));
        clear.blue = static_cast<png_uint_16>(sample(0, 0, 2, maxValue));
        png_set_tRNS(png, info, nullptr, 0, &clear);
    }
    if (k.filters) png_set_filter(png, 0, k.filters);
    // libpng emits an IDAT chunk whenever this buffer fills, so 64 bytes spreads the image data
    // over several chunks.
    if (k.split) png_set_compression_buffer_size(png, 64);
    // Header, palette and transparency must be set before this call writes them. The sample
    // conversions below come after it, since they change only how rows are handed over, not what
    // the header says.
    png_write_info(png, info);
    if (k.depth == 16) png_set_swap(png);   // rows below are little-endian 16-bit samples
    if (k.depth < 8) png_set_packing(png);  // rows below hold one sample a byte
    // A palette picture has one channel, the index, even when it carries alphas.
    const int channels = png_get_channels(png, info);
    const int bytes = k.depth == 16 ? 2 : 1;
    std::vector<png_byte> pixels(static_cast<size_t>(kW) * kH * channels * bytes);
    std::vector<png_bytep> rows;
    for (int y = 0; y < kH; ++y) {
        // The row pointers stay valid because pixels already has its full size and doesn't grow.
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
    // Takes whole rows and, for an interlaced file, goes over them once for each Adam7 pass.
    png_write_image(png, rows.data());
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("after the pixels");
    // Set after png_write_info, so png_write_end puts the text behind the image data.
    if (k.textAfter) png_set_text(png, info, &text, 1);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a failure here also means the file is
    // incomplete.
    return std::fclose(f) == 0;
}

// What SDL_image makes of the file, as RGBA rows.
bool sdlImageReference(const std::string& path, ImageData& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which is the layout
    // of ImageData compared below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// A file that can't be opened gives an empty string, which the asset test uses to decide on
// skipping.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PngReaderTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return dir_.path() + "/" + name; }
    engine::TempFolder dir_{"pelko-png-reader-test"};
};

TEST_F(PngReaderTest, EveryKindOfPngDecodesAsSdlImageDecodesIt) {
    const Kind kinds[] = {
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        // The sheets' kind, through each filter, in many chunks, with text after the pixels.
        {"rgba8-none", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true, PNG_FILTER_NONE},
        {"rgba8-sub", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true, PNG_FILTER_SUB},
        {"rgba8-up", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true, PNG_FILTER_UP},
        {"rgba8-average", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true, PNG_FILTER_AVG},
        {"rgba8-paeth", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true, PNG_FILTER_PAETH},
        {"rgba8-split-text", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true, 0, true, true},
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
            // Levels are stretched to 0..255: at depth 4, sample 5 becomes 5 * 255 / 15 = 85. A
            // clear pixel keeps its level and only its alpha drops to 0.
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
        EXPECT_EQ(got.rgba, expected.rgba);
        ImageData reference;
        const std::string bytes = readAll(file);
        // The final true selects the reference mode. Both results must match, so an error shared
        // with neither SDL_image nor the grey levels can't hide in one of the modes.
        ASSERT_EQ(PngReader::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), reference,
                                    error, true),
                  PngReader::Result::Decoded);
        EXPECT_EQ(got.rgba, reference.rgba);
    }
}

TEST_F(PngReaderTest, ABrokenPngFailsWithTheReasonAndAnythingElseIsLeftToOtherDecoders) {
    const std::string good = path("good.png");
    ASSERT_TRUE(writePng(good, {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}));
    const std::string bytes = readAll(good);
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    };
    // The last 16 bytes are the pixel chunk's checksum and the 12-byte end chunk, so dropping 40
    // also loses 24 bytes of compressed data.
    const std::string cut = write("cut.png", bytes.substr(0, bytes.size() - 40));  // inside its pixels
    std::string damaged = bytes;
    // Signature, chunk length and chunk type fill the first 16 bytes; the width is at 16 to 19 and
    // the height at 20 to 23. This byte is therefore the top one of the height, and the stored
    // checksum is left as it was.
    damaged[20] = '\x7f';  // the width's high byte: the header's checksum fails
    const std::string badHeader = write("bad-header.png", damaged);
    damaged = bytes;
    // XOR changes the byte whatever its value was; it lies 14 bytes before the chunk's checksum.
    damaged[bytes.size() - 30] ^= 0x10;  // inside the pixel data: its chunk's checksum fails
    const std::string badPixels = write("bad-pixels.png", damaged);

    for (const std::string& file : {cut, badHeader, badPixels}) {
        SCOPED_TRACE(file);
        ImageData out;
        // A marker value: a failed read must leave the caller's image alone, not clear it or fill
        // it halfway.
        out.width = 3;
        std::string error;
        EXPECT_EQ(PngReader::read(file, out, error), PngReader::Result::Failed);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.width, 3);  // untouched
        EXPECT_TRUE(out.rgba.empty());
    }
    // Another format's first bytes, a signature cut after three bytes, and a path where no file
    // exists: all count as not PNG and leave the error empty, unlike the failures above.
    for (const std::string& file : {write("photo.jpg", "\xff\xd8\xff\xe0 not a png"),
                                    write("short.png", "\x89PN"), path("missing.png")}) {
        SCOPED_TRACE(file);
        ImageData out;
        std::string error;
        EXPECT_EQ(PngReader::read(file, out, error), PngReader::Result::NotPng);
        EXPECT_TRUE(error.empty());
    }
}

TEST_F(PngReaderTest, AHeaderClaimingMorePixelsThanTheFileHoldsIsRefusedBeforeAllocating) {
    const std::string file = path("huge.png");
    ASSERT_TRUE(writePng(file, {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}));
    std::string bytes = readAll(file);
    // 16000 x 16000 in the header (a gigabyte of pixels), its checksum made good again.
    const unsigned char size[8] = {0, 0, 0x3e, 0x80, 0, 0, 0x3e, 0x80};
    bytes.replace(16, 8, reinterpret_cast<const char*>(size), 8);
    // The checksum covers the chunk's type and its 13 data bytes, 17 in all from offset 12, and is
    // stored at offset 29 with the high byte first. It has to be right, or the file would be
    // refused for its checksum and the size check would go untested.
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const unsigned char*>(bytes.data()) + 12, 17));
    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    ImageData out;
    std::string error;
    EXPECT_EQ(PngReader::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, error),
              PngReader::Result::Failed);
    // The message must name the size, which shows that this was the reason for the refusal.
    EXPECT_NE(error.find("16000 x 16000"), std::string::npos) << error;
}

// The pack's own sheets and pictures, through both paths.
TEST_F(PngReaderTest, ThePacksPicturesDecodeAsLibpngDecodesThem) {
    const std::string assets = std::string(PELKO_BINARY_DIR) + "/assets";
    int fast = 0;
    for (const char* name : {"Texture1.png", "Texture2.png", "pelko.png", "logo.png", "BG01.png"}) {
        SCOPED_TRACE(name);
        const std::string bytes = readAll(assets + "/" + name);
        // Skipping leaves the whole test, so pictures later in the list aren't compared either.
        if (bytes.empty()) GTEST_SKIP() << "no placeholder pack in " << assets << ": build the assets target";
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        ImageData got, reference;
        std::string error;
        ASSERT_EQ(PngReader::decode(data, bytes.size(), got, error), PngReader::Result::Decoded) << error;
        ASSERT_EQ(PngReader::decode(data, bytes.size(), reference, error, true), PngReader::Result::Decoded);
        EXPECT_EQ(got.width, reference.width);
        EXPECT_EQ(got.height, reference.height);
        // Compared as a bool so that a mismatch doesn't print the pixel vectors.
        EXPECT_TRUE(got.rgba == reference.rgba);
        // Byte 25 is the header's colour type, after the width, the height and the depth at 24.
        fast += bytes[25] == 6;  // RGBA: the fast path's kind
    }
    // Without at least one RGBA picture the comparison would say nothing about the fast path.
    EXPECT_GT(fast, 0);
}

}  // namespace
