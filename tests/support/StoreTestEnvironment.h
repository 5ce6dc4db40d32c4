// A test program's shared store in a temporary folder of its own, never the user's data folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <string>
#include <utility>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

class StoreTestEnvironment : public ::testing::Environment {
public:
    // `name` tells the programs' folders apart.
    explicit StoreTestEnvironment(std::string name) : name_(std::move(name)) {}

    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("pelko-" + name_ + "-XXXXXX")).string();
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
    std::string name_;
    std::string dir_;
};
