#pragma once

#include <gtest/gtest.h>

#include <filesystem>

// The real-world inputs live beside the checkout (../shared/testdata), never in it. A machine
// that has only the checkout skips the tests that read them, and says so.
inline bool HaveSharedTestData() {
    return std::filesystem::is_directory(std::string(PELKO_SHARED_DIR) + "/testdata");
}

#define SKIP_WITHOUT_SHARED_TESTDATA() \
    if (!HaveSharedTestData())         \
    GTEST_SKIP() << "no " + std::string(PELKO_SHARED_DIR) + "/testdata on this machine"
