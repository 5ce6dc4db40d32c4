/*
 * Checks that opening a library from a list of names settles on one that loads, that functions are
 * then found by name, and that failures return false with a text saying why. The first test needs
 * zlib installed under the name libz.so.1.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/SharedLibrary.h"

namespace {

TEST(SharedLibraryTest, OpensTheFirstNameThatLoadsAndResolvesThroughWhatItLinks) {
    engine::SharedLibrary lib;
    ASSERT_TRUE(lib.open({"libpelko-no-such-library.so.9", "libz.so.1"})) << lib.error();
    EXPECT_EQ(lib.name(), "libz.so.1");
    EXPECT_TRUE(lib.error().empty());

    const char* (*zlibVersion)() = nullptr;
    ASSERT_TRUE(lib.resolve(zlibVersion, "zlibVersion")) << lib.error();
    EXPECT_EQ(zlibVersion()[0], '1');
    // From libc, which libz links.
    size_t (*strlenFn)(const char*) = nullptr;
    ASSERT_TRUE(lib.resolve(strlenFn, "strlen")) << lib.error();
    EXPECT_EQ(strlenFn("pelko"), 5u);

    int (*missing)() = nullptr;
    EXPECT_FALSE(lib.resolve(missing, "pelko_no_such_function"));
    // A failed lookup must leave the pointer null, so that a caller can test the pointer itself.
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(lib.error().find("pelko_no_such_function"), std::string::npos) << lib.error();
}

TEST(SharedLibraryTest, NoNameThatLoadsSaysWhyForEach) {
    engine::SharedLibrary lib;
    EXPECT_FALSE(lib.open({"libpelko-missing-a.so.1", "libpelko-missing-b.so.1"}));
    EXPECT_FALSE(lib.isOpen());
    EXPECT_NE(lib.error().find("libpelko-missing-a.so.1"), std::string::npos) << lib.error();
    EXPECT_NE(lib.error().find("libpelko-missing-b.so.1"), std::string::npos) << lib.error();
    void (*fn)() = nullptr;
    // With no library open, a lookup has to fail in the ordinary way, by returning false.
    EXPECT_FALSE(lib.resolve(fn, "anything"));
}

}  // namespace
