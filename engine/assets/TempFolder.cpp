/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction; a
 * failed creation leaves path_ empty.
 */
#include "engine/assets/TempFolder.h"

#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <system_error>

#include "engine/core/ProgramName.h"

namespace engine {

TempFolder::TempFolder(const std::string& prefix, const std::string& parent) {
    const std::filesystem::path base =
        parent.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(parent);
    std::string pattern = (base / ((prefix.empty() ? programName() : prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's inside pattern's own buffer.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace engine
