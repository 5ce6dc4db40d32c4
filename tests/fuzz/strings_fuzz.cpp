// The strings-file parser on any text: no crash, no hang, no undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "localize/Localize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto table = localize::ParseStrings(text);
    // Every key found lies in the text.
    for (const auto& [key, value] : table)
        if (key.size() > size || value.size() > size) __builtin_trap();
    return 0;
}
