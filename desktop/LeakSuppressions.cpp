// The leak check's one list of system libraries, for address-sanitizer builds of every program that
// draws through SDL: the pelko program, the balance simulator, the test programs of the SDL
// backend, the window capture and the asset pack, and the drawing benchmarks (each compiles this
// file in, PELKO_LEAK_SUPPRESSIONS; the hook must live in the program itself). With a real window,
// Mesa, the GL dispatch libraries and SDL's D-Bus connection keep allocations for the life of the
// process, and the GL modules are unloaded before the leak check, which leaves their reports
// without a module name. Pinned here they stay loaded, so the suppressions can name them; each
// entry is a system library where the allocation happened, so nothing of ours is hidden.
// GCC says so with __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define PELKO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELKO_LEAK_CHECKED 1
#endif
#endif

#if defined(PELKO_LEAK_CHECKED)
#include <dlfcn.h>

#include <initializer_list>

namespace {
const bool pinned = [] {
    for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0", "libEGL.so.1", "libEGL_mesa.so.0",
                            "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        if (void* h = dlopen(lib, RTLD_LAZY | RTLD_NODELETE)) dlclose(h);
    }
    return true;
}();
}  // namespace

// The sanitizer runtime's hook has this name. NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libglapi.so\n"
           // SDL 2.26 keeps its D-Bus connection (screen saver, input methods) until exit.
           "leak:libdbus-1.so\n"
           // Fontconfig keeps the patterns of the fonts it scanned, past what a painter of text
           // can release.
           "leak:libfontconfig.so\n";
}
#endif
