// The program's name: the executable's until the game gives one, and what the engine names after it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "engine/assets/TempFolder.h"
#include "engine/core/ProgramName.h"

namespace {

TEST(ProgramNameTest, TheExecutablesUntilTheGameGivesOneAndTemporaryFoldersAfterIt) {
    engine::setProgramName("");
    EXPECT_EQ(engine::programName(), program_invocation_short_name);
    engine::setProgramName("somegame");
    EXPECT_EQ(engine::programName(), "somegame");
    {
        engine::TempFolder named;
        ASSERT_TRUE(named.ok());
        EXPECT_EQ(std::filesystem::path(named.path()).filename().string().rfind("somegame-", 0), 0u)
            << named.path();
        engine::TempFolder prefixed("own");
        ASSERT_TRUE(prefixed.ok());
        EXPECT_EQ(std::filesystem::path(prefixed.path()).filename().string().rfind("own-", 0), 0u)
            << prefixed.path();
    }
    engine::setProgramName("");
}

}  // namespace
