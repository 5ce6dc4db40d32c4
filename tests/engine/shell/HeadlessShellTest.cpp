// The shell's one teardown order, and what it leaves behind for the next run in the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/AssetHooks.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"

namespace {

// Saves from its destructor, as the game's application does: the store must still be open.
class SavingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        launched = true;
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    ~SavingApp() override {
        engine::SettingsStore::getInstance()->setIntegerForKey("savedAtExit", 7);
        engine::SettingsStore::getInstance()->flush();
    }
    bool launched = false;
};

TEST(HeadlessShell, TearsDownTheAppBeforeTheStoreAndRestoresTheEngine) {
    engine::TempFolder data("pelko-shell");
    ASSERT_TRUE(data.ok());
    {
        engine::ShellOptions o;
        o.writablePath = data.path();
        o.clock = [] { return engine::WallTime{1234, 0}; };
        engine::HeadlessShell shell(o);
        ASSERT_TRUE(shell.ok());
        EXPECT_EQ(engine::Director::getInstance()->getBackend(), shell.graphics());
        EXPECT_EQ(engine::Clock::now().seconds, 1234);
        auto* app = new SavingApp();
        EXPECT_TRUE(shell.launch(app));
        EXPECT_TRUE(app->launched);
    }
    EXPECT_EQ(engine::Director::getInstance()->getBackend(), nullptr);
    EXPECT_NE(engine::Clock::now().seconds, 1234);
    // What the application saved on its way out is on disk.
    engine::FileUtils::getInstance()->setWritablePath(data.path());
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("savedAtExit"), 7);
    engine::SettingsStore::destroyInstance();
}

TEST(HeadlessShell, ATemporaryFolderGoesWithTheShell) {
    std::string path;
    {
        engine::HeadlessShell shell;
        ASSERT_TRUE(shell.ok());
        path = shell.writablePath();
        EXPECT_TRUE(std::filesystem::is_directory(path));
        // The store opens there.
        engine::SettingsStore::getInstance()->setIntegerForKey("k", 1);
        engine::SettingsStore::getInstance()->flush();
        EXPECT_TRUE(std::filesystem::exists(path + "/settings.sqlite"));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Nothing installs the asset hooks behind the program's back (no static initialiser): whoever
// puts the engine together does, and the shell is that for fixtures and the desktop program.
TEST(HeadlessShell, PutsTheAssetHooksInPlace) {
    engine::setAssetHooks(nullptr);
    engine::HeadlessShell shell;
    ASSERT_TRUE(shell.ok());
    EXPECT_NE(engine::assetHooks(), nullptr);
}

}  // namespace
