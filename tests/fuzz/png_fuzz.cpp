// The PNG reader on any bytes: a picture of the size its header gives, or an error that says why;
// and the fast path never decodes a file otherwise than libpng does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backend/sdl/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PngReader;
    engine::ImageData fast, reference;
    std::string fastError, referenceError;
    const PngReader::Result r = PngReader::decode(data, size, fast, fastError);
    const PngReader::Result ref = PngReader::decode(data, size, reference, referenceError, true);
    if (r != ref) __builtin_trap();
    if (r == PngReader::Result::Failed && fastError.empty()) __builtin_trap();
    if (r == PngReader::Result::Decoded) {
        if (fast.width <= 0 || fast.height <= 0 ||
            fast.rgba.size() != static_cast<size_t>(fast.width) * fast.height * 4)
            __builtin_trap();
        if (fast.width != reference.width || fast.height != reference.height || fast.rgba != reference.rgba)
            __builtin_trap();
    }
    return 0;
}
