#include "desktop/QuietAlsa.h"

#include <dlfcn.h>

namespace pelko {

namespace {

// The library's error handler: file, line, function, error number, then a printf format.
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(ErrorHandler);

void dropError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAlsaErrors() {
    // Opened as SDL opens it, so SDL's later load finds the same library with the handler set;
    // kept open for the program's life.
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(dropError);
}

}  // namespace pelko
