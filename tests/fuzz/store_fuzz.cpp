// The store's loader alone, fast: the input is the bytes of settings.sqlite (seeds are small
// stores with 512-byte pages, whole, cut short and with damaged pages). Opening must classify the
// file (a store, damage moved aside and salvaged), never crash or hang, and what it read must be
// usable: every value reads, a write reaches the new file and reads back after a reopen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In memory where there is a tmpfs: the syncs of a real disk would set the pace.
    static const engine::TempFolder folder("pelko-store-fuzz",
                                           std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "");
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (!folder.ok()) std::abort();
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder.path(), ec)) fs::remove(e.path(), ec);
    const std::string path = folder.path() + "/settings.sqlite";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::SettingsStore s(path);
        for (const auto& e : s.entries()) {
            (void)s.getIntegerForKey(e.key.c_str());
            (void)s.getInteger64ForKey(e.key.c_str());
            (void)s.getBoolForKey(e.key.c_str());
            (void)s.getFloatForKey(e.key.c_str());
        }
        // A file read from a disk that works is a store or damage, never unreadable; but a header
        // can ask SQLite for more memory than it will take, and out of memory is no proof of
        // damage, so that file is left alone as on a phone short of memory.
        if (s.openOutcome() == engine::SettingsStore::OpenOutcome::Unreadable &&
            s.openDetail().find("out of memory") == std::string::npos)
            __builtin_trap();
        if (!s.isWritable()) return 0;
        s.setIntegerForKey("fuzz", 12345);
        s.flush();
        if (!s.saveFailure().empty()) __builtin_trap();
    }
    engine::SettingsStore again(path);
    if (again.getIntegerForKey("fuzz") != 12345) __builtin_trap();
    return 0;
}
