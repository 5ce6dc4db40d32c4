#pragma once

#include <curl/curl.h>

namespace engine {

// libcurl's functions, from the library opened on first use: linked, it would load some thirty
// libraries (TLS, Kerberos, LDAP, ...) at every start, though most runs never fetch anything.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;

    // Any thread. Null when the library cannot be opened or lacks a function: logged once, and
    // `error` (if given) says why.
    static const CurlApi* get(const char** error = nullptr);
};

}  // namespace engine
