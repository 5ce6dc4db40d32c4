#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

// The game state opens the shared store on construction: keep it in a folder of our own, never
// the user's data folder.
class StateTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelko-state-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        engine::setLogQuiet(true);
    }
    void TearDown() override {
        engine::SettingsStore::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new StateTestEnvironment);

}  // namespace
