/*
 * Opens libcurl at run time and looks up the functions the HTTP client needs. The work happens in
 * the constructor of one static object, so the first caller of get() pays for it and later callers
 * reuse its outcome, success or failure.
 */
#include "engine/net/CurlApi.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

struct Loaded {
    SharedLibrary library;
    CurlApi api;
    bool ok = false;
    std::string error;

    Loaded() {
        // The soname is the same for every build of libcurl since 7.16; Debian's GnuTLS build
        // has a name of its own.
        if (!library.open({"libcurl.so.4", "libcurl-gnutls.so.4"})) {
            error = "cannot open libcurl: " + library.error();
        } else {
            // The chain stops at the first function that is missing. Some pointers may be set by
            // then, but `ok` stays false and get() does not hand the table out.
            ok = library.resolve(api.global_init, "curl_global_init") &&
                 library.resolve(api.global_cleanup, "curl_global_cleanup") &&
                 library.resolve(api.easy_init, "curl_easy_init") &&
                 library.resolve(api.easy_setopt, "curl_easy_setopt") &&
                 library.resolve(api.easy_perform, "curl_easy_perform") &&
                 library.resolve(api.easy_getinfo, "curl_easy_getinfo") &&
                 library.resolve(api.easy_strerror, "curl_easy_strerror") &&
                 library.resolve(api.easy_cleanup, "curl_easy_cleanup");
            if (!ok) error = "unusable " + library.name() + ": " + library.error();
        }
        if (!ok) log("http", "%s", error.c_str());
    }
};

}  // namespace

const CurlApi* CurlApi::get(const char** error) {
    // C++ initialises a local static once even when several threads arrive together; the others
    // wait. The error text lives as long as the object, so callers may keep the pointer.
    static const Loaded loaded;
    if (error) *error = loaded.error.c_str();
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace engine
