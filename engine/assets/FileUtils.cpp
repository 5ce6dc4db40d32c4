/*
 * Turns file names into full paths and reads whole files through them. fullPathForFilename does
 * the looking up; isFileExist, getStringFromFile and, through the latter, getDataFromFile rest on
 * it. Hits go into a cache that even the const lookup changes, and a setter that alters where
 * lookups go clears it. The state sits in a single shared instance without locks. The writable
 * folder is worked out apart from this and is searched only if it is also a search path.
 */
#include "engine/assets/FileUtils.h"

#include <sys/stat.h>
#include <cerrno>  // program_invocation_short_name
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/TextureCache.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
bool isRegularFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
// An empty string stays empty: as a search path it then means the root itself, where "/" would
// mean the file system's root.
std::string withSlash(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    // Resolved paths are handed back as names (a sheet's texture beside its plist), so they must
    // not depend on the root being relative.
    std::error_code ec;
    // Normalising works on the text alone: "/app/bin/../res" becomes "/app/res" without following
    // links. If the absolute path cannot be had, dir is kept as given; an empty dir leaves the
    // root empty, so lookups start at the working directory.
    fs::path abs = dir.empty() ? fs::path() : fs::absolute(dir, ec);
    root_ = withSlash(ec ? dir : abs.lexically_normal().string());
    cache_.clear();
    ++generation_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    paths_.clear();
    for (const auto& p : paths) paths_.push_back(withSlash(p));
    cache_.clear();
    ++generation_;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& folders) {
    resolutions_.clear();
    for (const auto& f : folders) resolutions_.push_back(withSlash(f));
    cache_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        paths_.insert(paths_.begin(), withSlash(path));
    } else {
        paths_.push_back(withSlash(path));
    }
    cache_.clear();
    ++generation_;
}

// With root "/app/res/", path "ui/" and resolution "hdpi/", "a.png" is tried as
// "/app/res/ui/hdpi/a.png", "/app/res/ui/a.png", then "/app/res/a.png".
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    if (auto it = cache_.find(name); it != cache_.end()) {
        // One stat instead of one per folder; a file deleted since (the writable folder) is
        // searched for again.
        if (isRegularFile(it->second)) return it->second;
        // The stale entry has to go, since the emplace at the end would not overwrite it.
        cache_.erase(it);
    }
    std::string found;
    for (const auto& p : paths_) {
        std::string dir = (!p.empty() && p.front() == '/') ? p : root_ + p;
        for (const auto& r : resolutions_) {
            std::string candidate = dir;
            candidate += r;
            candidate += name;
            if (isRegularFile(candidate)) {
                found = std::move(candidate);
                break;
            }
        }
        if (found.empty() && isRegularFile(dir + name)) found = dir + name;
        if (!found.empty()) break;
    }
    // Resolution folders are not tried here; an empty search path entry brings them in under the
    // root.
    if (found.empty() && isRegularFile(root_ + name)) found = root_ + name;
    // Only hits are cached: a file written later (the writable folder) must still be found.
    if (!found.empty()) cache_.emplace(name, found);
    return found;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    // An absent file and an empty one give the same result; isFileExist tells them apart.
    if (path.empty()) return "";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string s = getStringFromFile(name);
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::string FileUtils::getWritablePath() const {
    if (!writable_.empty()) return writable_;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset for XDG_DATA_HOME. The folder is only named
    // here, not created.
    std::string base = (xdg && *xdg) ? std::string(xdg) : std::string(home ? home : "/tmp") + "/.local/share";
    return withSlash(base + "/" +
                     (dataFolderName_.empty() ? program_invocation_short_name : dataFolderName_));
}

void FileUtils::setWritablePath(const std::string& dir) {
    // An empty dir brings back the default folder, as withSlash leaves it empty.
    writable_ = withSlash(dir);
}

}  // namespace engine
