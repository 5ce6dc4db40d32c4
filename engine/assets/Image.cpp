/*
 * Encodes RGBA pixels as PNG in memory, using zlib, and saves pictures in the format their file
 * name asks for. writePNG builds the complete file before it opens anything, so a bad picture or a
 * failed compression leaves the disk untouched. Image keeps a checked copy of raw pixels, and
 * saveToFile passes it to the PNG writers or to the backend's JPEG writer. Both formats reach the
 * disk through writeWhole, which tells its callback the path to write.
 */
#include "engine/assets/Image.h"

#include <zlib.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "engine/assets/WholeFile.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// PNG stores integers with the high byte first: 258 becomes 0, 0, 1, 2.
void put32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 24));
    v.push_back(static_cast<uint8_t>(x >> 16));
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}

// The length counts the data alone, while the checksum covers the four type letters and the data;
// start marks where that range begins.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

bool writePNG(const ImageData& image, const std::string& path, bool alpha) {
    const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
    // The exact size check is what keeps the row and pixel offsets below inside the buffer.
    if (w == 0 || h == 0 || image.rgba.size() != w * h * 4) {
        log("image", "cannot save %s: no picture", path.c_str());
        return false;
    }
    std::vector<uint8_t> raw;
    // Each row is one filter byte and its pixels: 2 x 3 pixels with alpha take (2 * 4 + 1) * 3 =
    // 27 bytes. Without alpha this reserves more than is used.
    raw.reserve((w * 4 + 1) * h);
    for (size_t y = 0; y < h; ++y) {
        raw.push_back(0);  // filter: none
        if (alpha) {
            raw.insert(raw.end(), image.rgba.begin() + y * w * 4, image.rgba.begin() + (y + 1) * w * 4);
        } else {
            for (size_t x = 0; x < w; ++x)
                raw.insert(raw.end(), image.rgba.begin() + (y * w + x) * 4,
                           image.rgba.begin() + (y * w + x) * 4 + 3);
        }
    }
    // compressBound gives the worst case; compress2 then sets zsize to the real length, to which
    // the buffer is cut.
    uLongf zsize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(zsize);
    if (compress2(z.data(), &zsize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        log("image", "cannot save %s: compression failed", path.c_str());
        return false;
    }
    z.resize(zsize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(w));
    put32(ihdr, static_cast<uint32_t>(h));
    // 8-bit RGBA (colour type 6) or RGB (2)
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(alpha ? 6 : 2), 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});

    return writeWhole(path, [&](const std::string& target) {
        FILE* f = std::fopen(target.c_str(), "wb");
        if (!f) {
            log("image", "cannot save %s: cannot open the file", target.c_str());
            return false;
        }
        bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        // fclose comes first so that the file is closed even after a failed write. Its result
        // counts too, because buffered bytes may reach the disk only then.
        ok = (std::fclose(f) == 0) && ok;
        if (!ok) log("image", "cannot save %s: write failed", target.c_str());
        return ok;
    });
}

}  // namespace

bool savePNG(const ImageData& image, const std::string& path) {
    return writePNG(image, path, true);
}

bool savePNGWithoutAlpha(const ImageData& image, const std::string& path) {
    return writePNG(image, path, false);
}

// A rejected call leaves the earlier picture in place. The sides are widened before multiplying,
// as 40000 x 40000 x 4 does not fit a 32-bit int.
bool Image::initWithRawData(const uint8_t* data, size_t length, int width, int height, int bitsPerComponent,
                            bool /*premultipliedAlpha*/) {
    if (!data || width <= 0 || height <= 0 || bitsPerComponent != 8 ||
        length != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        log("image", "raw picture of %d x %d, %d bits, %zu bytes rejected", width, height, bitsPerComponent,
            length);
        return false;
    }
    image_.width = width;
    image_.height = height;
    image_.rgba.assign(data, data + length);
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    std::string ext;
    size_t dot = path.find_last_of('.');
    // A dot with a slash after it belongs to a folder, so "shots.old/pic" has no extension.
    if (dot != std::string::npos && path.find('/', dot) == std::string::npos) ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "png") return isToRGB ? savePNGWithoutAlpha(image_, path) : savePNG(image_, path);
    if (ext == "jpg" || ext == "jpeg") {
        GraphicsBackend* backend = Director::getInstance()->getBackend();
        // A missing backend and a failed write both end in the message below.
        if (backend &&
            writeWhole(path, [&](const std::string& target) { return backend->saveJpeg(image_, target); }))
            return true;
        log("image", "cannot save %s as JPEG", path.c_str());
        return false;
    }
    log("image", "cannot save %s: the name does not say PNG or JPEG", path.c_str());
    return false;
}

}  // namespace engine
