// A pack given by a relative path (pelko --assets build/assets) must resolve the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TempFolder.h"

namespace fs = std::filesystem;

TEST(RelativeRoot, ResolvedPathsNameTheSameFileAgain) {
    engine::TempFolder folder("pelko-relroot");
    ASSERT_TRUE(folder.ok());
    const fs::path base = folder.path();
    fs::create_directories(base / "pack" / "SE");
    std::ofstream(base / "pack" / "SE" / "a.mp3") << "x";
    fs::path old = fs::current_path();
    fs::current_path(base);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot("pack");
    files->setSearchPaths({"SE"});
    std::string full = files->fullPathForFilename("a.mp3");
    // Resolving a resolved path again (a sheet's texture found beside its plist) finds it.
    EXPECT_EQ(files->fullPathForFilename(full), full);
    EXPECT_EQ(fs::path(full), base / "pack" / "SE" / "a.mp3");
    fs::current_path(old);
    files->setResourceRoot("");
    files->setSearchPaths({});
}
