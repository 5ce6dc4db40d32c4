// A store test's folder, a clock fixed at 1234 s and the store's log lines kept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/TempFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

// Gives a derived store test a folder and a database path in it, then replaces the engine's clock
// source and log sink until the test ends.
class StoreTestFixture : public ::testing::Test {
protected:
    explicit StoreTestFixture(const char* folderPrefix) : temp_(folderPrefix) {}
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        dir_ = temp_.path();
        path_ = dir_ + "/settings.sqlite";
        engine::Clock::setSource([] { return engine::WallTime{1234, 0}; });
        engine::setLogSink([this](const std::string& tag, const std::string& line) {
            if (tag == "store") logs_.push_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be replaced before logs_ is destroyed with
        // the object.
        engine::setLogSink({});
        engine::Clock::setSource({});
    }

    engine::TempFolder temp_;
    std::string dir_, path_;
    std::vector<std::string> logs_;
};
