// Include in exactly one source of a test program that opens an SDL window under the address
// sanitizer (the same list as the SDL backend tests keep).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {
// Mesa and the GL dispatch libraries keep allocations for the life of the process and are
// unloaded when SDL lets go of GL, which leaves their leak reports without a module name to
// match. Pinned here, they stay loaded, so the suppressions below can name them; nothing of ours
// is hidden, since each entry is a system library where the allocation happened.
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
