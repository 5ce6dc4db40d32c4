/*
 * Opens the first available library from a list of names with dlopen and looks symbols up in it,
 * keeping the loader's messages in error_ for the caller.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::open(std::initializer_list<const char*> names) {
    // Once a library is open, later calls succeed without looking at their names.
    if (handle_) return true;
    error_.clear();
    for (const char* n : names) {
        // Local: its symbols must not stand in for anyone else's.
        handle_ = dlopen(n, RTLD_LAZY | RTLD_LOCAL);
        if (handle_) {
            name_ = n;
            error_.clear();
            return true;
        }
        const char* e = dlerror();
        if (!error_.empty()) error_ += "; ";
        error_ += e ? e : n;
    }
    return false;
}

void* SharedLibrary::find(const char* symbol) {
    if (!handle_) {
        error_ = std::string("no library open for ") + symbol;
        return nullptr;
    }
    // Clears any stale message, so the one read below belongs to this lookup.
    dlerror();
    void* p = dlsym(handle_, symbol);
    if (!p) {
        const char* e = dlerror();
        error_ = e ? e : std::string(symbol) + " not found in " + name_;
    }
    return p;
}

}  // namespace engine
