#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Search paths and the writable folder. Relative search-path entries are under the resource
// root; after the entries, the root itself is searched.
class FileUtils {
public:
    static FileUtils* getInstance();

    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return paths_; }
    // Sub-folders tried, in order, inside each search path before the path itself ("hdpi").
    void setSearchResolutionsOrder(const std::vector<std::string>& folders);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return resolutions_; }
    // Changes whenever the root or the search paths do: what a caller resolved by name under an
    // older value may resolve elsewhere now.
    uint64_t getSearchGeneration() const { return generation_; }

    // Full path of a bare or relative name through the list in order; an absolute path that
    // exists is itself. "" when not found. A name keeps the path it was found at while that file
    // exists; changing the search paths or the root forgets it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file; empty when absent (see fullPathForFilename).
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // Always ends with '/'.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    // The application's folder under the user's data folder, the writable path when none was
    // set; the program's own name until the application gives one.
    void setDataFolderName(const std::string& name) { dataFolderName_ = name; }

private:
    std::string root_;
    std::vector<std::string> paths_;
    std::vector<std::string> resolutions_;
    std::string writable_;
    std::string dataFolderName_;
    mutable std::unordered_map<std::string, std::string> cache_;
    uint64_t generation_ = 0;
};

}  // namespace engine
