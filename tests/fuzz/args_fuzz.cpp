// The command line on any arguments (one a line of the input): options or one error line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (!arg.empty()) args.push_back(arg);
    pelko::HarnessOptions options;
    std::string error;
    if (!pelko::parseArguments(args, options, error)) {
        if (error.empty()) __builtin_trap();
    } else if (options.frames < 0 || options.windowWidth < 64 || options.windowHeight < 64) {
        __builtin_trap();
    }
    return 0;
}
