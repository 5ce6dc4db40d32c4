// The sprite-sheet (plist) reader on any text: a sheet or an error, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::SheetData sheet;
    std::string error;
    // A refusal always says why.
    if (!engine::parseSpriteSheet(text, sheet, error) && error.empty()) __builtin_trap();
    return 0;
}
