/*
 * Turns the command line into options and runs the harness: exit code 2 for arguments that do not
 * parse, 0 after help or version text, otherwise runHarness's result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/Harness.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    pelko::HarnessOptions options;
    std::string error;
    if (!pelko::parseArguments(args, options, error)) {
        std::fprintf(stderr, "pelko: %s\n", error.c_str());
        return 2;
    }
    if (options.help || options.version) {
        std::fputs((options.help ? pelko::usageText() : pelko::versionText()).c_str(), stdout);
        return 0;
    }
    return pelko::runHarness(options);
}
