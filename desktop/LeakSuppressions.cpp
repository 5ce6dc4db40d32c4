// Address-sanitizer builds of the pelko program: with a real window, Mesa, the GL dispatch
// libraries and SDL's D-Bus connection keep allocations for the life of the process, and the GL
// modules are unloaded before the leak check, which leaves their reports without a module name.
// Pinned here they stay loaded, so the suppressions can name them; each entry is a system
// library where the allocation happened, so nothing of ours is hidden.
#if defined(__SANITIZE_ADDRESS__)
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

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libglapi.so\n"
           "leak:libdbus-1.so\n";
}
#endif
