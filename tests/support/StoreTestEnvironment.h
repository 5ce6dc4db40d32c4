// A test program's shared store in a temporary folder of its own, never the user's data folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

class StoreTestEnvironment : public ::testing::Environment {
public:
    // `name` tells the programs' folders apart.
    explicit StoreTestEnvironment(std::string name) : name_(std::move(name)) {}

    void SetUp() override {
        dir_ = std::make_unique<engine::TempFolder>("pelko-" + name_);
        ASSERT_TRUE(dir_->ok());
        engine::FileUtils::getInstance()->setWritablePath(dir_->path());
        engine::setLogQuiet(true);
    }
    void TearDown() override {
        engine::SettingsStore::destroyInstance();
        dir_.reset();
    }

private:
    std::string name_;
    // Made in SetUp and gone in TearDown: the test framework may keep the environment past exit.
    std::unique_ptr<engine::TempFolder> dir_;
};
