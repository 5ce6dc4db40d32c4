/*
 * Writes an output beside its final path and renames it into place once the writer reports
 * success.
 */
#include "engine/assets/WholeFile.h"

#include <filesystem>

namespace engine {
namespace fs = std::filesystem;

std::string partPathFor(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so even a link to a regular file is written
    // directly.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (!ec && fs::exists(st) && !fs::is_regular_file(st)) return path;
    return path + ".part";
}

bool writeWhole(const std::string& path, const std::function<bool(const std::string& target)>& write) {
    const std::string part = partPathFor(path);
    std::error_code ec;
    bool ok = write(part);
    if (ok && part != path) {
        fs::rename(part, path, ec);
        ok = !ec;
    }
    if (!ok && part != path) fs::remove(part, ec);
    return ok;
}

}  // namespace engine
