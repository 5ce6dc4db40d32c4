/*
 * Feeds PNG and JPEG bytes to the size reader and to the null backend's decoder, which must agree
 * on what is a picture and how large it is. Damaged variants are cut or spliced from good headers.
 * In the other direction a small image is saved and the resulting PNG is taken apart chunk by
 * chunk with zlib, so its pixels are checked without the engine's own decoder.
 */
#include <zlib.h>

#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/assets/Image.h"

namespace asset_test {
namespace {

// The bytes go through uint8_t first: a plain char 0x89 may be negative and would fill the upper
// bits with ones. The caller must have four bytes from at.
uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

class ImageSizeTest : public AssetTest {};

TEST_F(ImageSizeTest, NullBackendReadsTheRealSizeFromPngAndJpegHeaders) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        int w, h;
    };
    // A JPEG opens with FF D8, so substr(2) drops that marker to splice a segment in, and
    // substr(3) also drops the next FF, which the fill bytes replace.
    const std::string sof0 = jpegHeader(300, 200);
    const std::vector<Case> cases = {
        {"png", pngHeader(45, 31), true, 45, 31},
        {"png with more chunks after the header", pngHeader(640, 1136) + std::string(100, '\0'), true, 640,
         1136},
        {"png of zero width", pngHeader(0, 31), false, 0, 0},
        {"png cut short", pngHeader(45, 31).substr(0, 20), false, 0, 0},
        {"png with a broken signature", "\x89PNX" + pngHeader(45, 31).substr(4), false, 0, 0},
        {"jpeg baseline", sof0, true, 300, 200},
        {"jpeg progressive", jpegHeader(17, 1024, 0xC2), true, 17, 1024},
        // A Huffman table (C4) is no frame header, whatever its bytes look like.
        {"jpeg with tables first",
         "\xFF\xD8" + segment(0xC4, std::string("\x00\x07\x77\x07\x77", 5)) + sof0.substr(2), true, 300, 200},
        {"jpeg with fill bytes before a marker", "\xFF\xD8\xFF\xFF\xFF" + sof0.substr(3), true, 300, 200},
        {"jpeg cut before its frame header", sof0.substr(0, 20), false, 0, 0},
        {"text named like a picture", "not a picture at all, just words", false, 0, 0},
        {"empty file", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file, without an extension, is rewritten for each case, so the type can come
        // from the bytes alone.
        write("pic", c.bytes);
        int w = 0, h = 0;
        EXPECT_EQ(engine::readImageSize(dir_.file("pic"), w, h), c.ok);
        engine::ImageData image;
        EXPECT_EQ(graphics_.decodeImage(dir_.file("pic"), image), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
            EXPECT_EQ(image.width, c.w);
            EXPECT_EQ(image.height, c.h);
        }
    }
    int w = 0, h = 0;
    EXPECT_FALSE(engine::readImageSize(dir_.file("absent.png"), w, h));
}

TEST_F(ImageSizeTest, SavedPngHoldsThePixelsRowsFromTheTop) {
    engine::ImageData image;
    image.width = 3;
    image.height = 2;
    // 24 different bytes, 0 to 230, so swapped rows or channels show.
    for (int i = 0; i < 3 * 2 * 4; ++i) image.rgba.push_back(static_cast<uint8_t>(i * 10));
    ASSERT_TRUE(engine::savePNG(image, dir_.file("out.png")));
    int w = 0, h = 0;
    ASSERT_TRUE(engine::readImageSize(dir_.file("out.png"), w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    // Walk the chunks: each CRC must hold, and the IDAT must inflate to filter byte + row.
    std::string png = engine::FileUtils::getInstance()->getStringFromFile(dir_.file("out.png"));
    std::string idat;
    std::vector<std::string> types;
    // 8 skips the signature; 12 is a chunk's length, type and CRC, the bytes it takes besides its
    // data.
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t len = be32(png, at);
        std::string type = png.substr(at + 4, 4);
        types.push_back(type);
        // The CRC covers the four type bytes and the data, not the length.
        uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + at + 4), len + 4);
        EXPECT_EQ(be32(png, at + 8 + len), static_cast<uint32_t>(crc)) << type;
        if (type == "IDAT") idat += png.substr(at + 8, len);
        at += 12 + len;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    std::vector<uint8_t> raw(2 * (1 + 3 * 4));
    // In: the room in raw, 2 * 13 = 26 bytes. Out: the bytes inflated.
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
              Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (int y = 0; y < 2; ++y) {
        // Rows are 13 bytes apart in raw but 12 in rgba, because of the filter byte in front; 0
        // means no filter.
        EXPECT_EQ(raw[y * 13], 0);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(raw[y * 13 + 1 + i], image.rgba[y * 12 + i]);
    }

    // Nothing to save, or nowhere to save it: false, logged.
    engine::ImageData empty;
    EXPECT_FALSE(engine::savePNG(empty, dir_.file("empty.png")));
    EXPECT_FALSE(engine::savePNG(image, dir_.file("no/such/folder/out.png")));
    EXPECT_EQ(logCount("cannot save"), 2u);
}

}  // namespace
}  // namespace asset_test
