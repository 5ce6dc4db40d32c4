#pragma once

#include <string>

namespace engine {

// A new folder under the system's temporary folder, removed with everything in it when the
// object goes. path() is empty when the folder could not be made.
class TempFolder {
public:
    // The folder is named "<prefix>-XXXXXX" (the program's name when the prefix is empty), under
    // `parent` when given (a benchmark's chosen file system).
    explicit TempFolder(const std::string& prefix = "", const std::string& parent = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace engine
