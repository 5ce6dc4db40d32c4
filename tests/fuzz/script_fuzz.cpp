// The harness script parser on any text: each line is a command or the run's one error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<pelko::ScriptCommand> commands;
    std::string error;
    const bool ok = pelko::parseScript(text, commands, error);
    // A refusal names its line, and prints whole: no byte that would cut a message.
    if (!ok && (error.rfind("line ", 0) != 0 || error.find('\0') != std::string::npos)) __builtin_trap();
    for (const auto& c : commands) {
        using K = pelko::ScriptCommand::Kind;
        if ((c.kind == K::Frames && (c.count < 0 || c.count > 100000000)) ||
            (c.kind == K::Wait && pelko::framesForWait(c.microseconds) > 100000000))
            __builtin_trap();
    }
    return 0;
}
