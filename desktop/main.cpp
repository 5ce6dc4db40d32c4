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

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {
// As in the SDL tests: Mesa and the GL dispatch libraries keep allocations for the life of the
// process and are unloaded when SDL lets go of GL, leaving leak reports with no module name.
// Pinned, they stay loaded so the suppressions can name them; each entry is a system library.
const bool pinned = [] {
    for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0", "libEGL.so.1", "libEGL_mesa.so.0",
                            "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        if (void* h = dlopen(lib, RTLD_LAZY | RTLD_NODELETE)) dlclose(h);
    }
    return true;
}();
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libglapi.so\n"
           // SDL 2.26 keeps its D-Bus connection (screen saver, input methods) until exit.
           "leak:libdbus-1.so\n";
}
#endif
