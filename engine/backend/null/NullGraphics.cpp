/*
 * Finds picture sizes by parsing PNG and JPEG headers, and text sizes by laying the text out,
 * without producing pixels. readImageSize tells the format from the leading bytes, not the
 * extension, and hands JPEG streams to jpegSize. Its outputs are written only on success.
 */
#include "engine/backend/null/NullGraphics.h"

#include "engine/backend/null/TextRaster.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace engine {
namespace {

// The casts come before the shifts because a byte promotes to signed int, where a top byte of 0x80
// or more would not fit after a shift by 24.
uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Expects the stream just past the two-byte start marker and walks the segments until a frame
// header gives the size.
bool jpegSize(std::ifstream& in, int& w, int& h) {
    uint8_t b[2];
    for (;;) {
        // Markers may be padded with extra 0xFF bytes.
        int c = in.get();
        if (c == EOF) return false;
        if (c != 0xFF) return false;
        int marker;
        do {
            marker = in.get();
        } while (marker == 0xFF);
        if (marker == EOF) return false;
        // These markers stand alone, with no length field to read or skip.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        if (!in.read(reinterpret_cast<char*>(b), 2)) return false;
        uint16_t len = be16(b);
        if (len < 2) return false;
        // C4, C8 and CC lie in the frame header range but do not start a frame, so they are
        // skipped like other segments.
        bool sof = (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            uint8_t s[5];
            if (len < 7 || !in.read(reinterpret_cast<char*>(s), 5)) return false;
            // s[0] is the sample precision; height comes before width. Bytes 01 40 read as 320.
            h = be16(s + 1);
            w = be16(s + 3);
            return w > 0 && h > 0;
        }
        // The length counts its own two bytes, already read: a length of 16 leaves 14 to skip.
        in.seekg(len - 2, std::ios::cur);
        if (!in) return false;
    }
}

}  // namespace

bool readImageSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    uint8_t head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (in.gcount() == 24 && std::equal(png, png + 8, head) && std::equal(head + 12, head + 16, "IHDR")) {
        uint32_t w = be32(head + 16), h = be32(head + 20);
        if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (in.gcount() >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        // A file shorter than 24 bytes has set the end and fail flags, which would make the seek
        // fail.
        in.clear();
        in.seekg(2);
        int w = 0, h = 0;
        if (!jpegSize(in, w, h)) return false;
        width = w;
        height = h;
        return true;
    }
    return false;
}

bool NullGraphicsBackend::renderText(const std::string& fontPath, int pixelSize, const std::string& text,
                                     ImageData& out) {
    return rasterizeText(fontPath, pixelSize, text, false, out);
}

bool NullGraphicsBackend::decodeImage(const std::string& path, ImageData& out) {
    out.rgba.clear();
    return readImageSize(path, out.width, out.height);
}

}  // namespace engine
