#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Renderer.h"

namespace engine {

// Writes RGBA pixels (rows from the top) as a PNG file. False, logged, on failure.
bool savePNG(const ImageData& image, const std::string& path);
// The same without the alpha channel (8-bit RGB).
bool savePNGWithoutAlpha(const ImageData& image, const std::string& path);

// A picture made from raw pixels, saved in the format its file name says.
class Image {
public:
    // 8-bit RGBA, rows from the top, width × height × 4 bytes. False on a size that does not match.
    bool initWithRawData(const uint8_t* data, size_t length, int width, int height, int bitsPerComponent,
                         bool premultipliedAlpha);
    // ".png" (with or without alpha) or ".jpg"/".jpeg" (through the backend, never with alpha).
    // False, logged, on any other name or a failed write.
    bool saveToFile(const std::string& path, bool isToRGB) const;
    int getWidth() const { return image_.width; }
    int getHeight() const { return image_.height; }
    const ImageData& data() const { return image_; }

private:
    ImageData image_;
};

}  // namespace engine
