// The lifecycle hooks: what each background and foreground event records.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>

#include "app/GameApplication.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"

namespace {

class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ShellOptions o;
        o.tempPrefix = "pelko-app";
        o.clock = [this] { return engine::WallTime{now_, 0}; };
        o.graphics = &graphics_;
        o.audio = &audio_;
        shell_.emplace(o);
        ASSERT_TRUE(shell_->ok());
        dir_ = shell_->writablePath();
    }
    void TearDown() override { shell_.reset(); }
    static engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

    std::optional<engine::HeadlessShell> shell_;
    std::string dir_;
    int64_t now_ = 2000000000;
    engine::NullGraphicsBackend graphics_;
    engine::NullAudioBackend audio_;
};

// One test: the "main scene has run" flag cannot be cleared once set in this process.
TEST_F(GameApplicationTest, HooksRecordOnlyOnceTheMainSceneHasRun) {
    auto* app = new GameApplication();
    engine::Director* director = engine::Director::getInstance();

    ASSERT_FALSE(GameManager::GetInstance()->GetIsGameMain());
    app->applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(audio_.effectsStopped());
    EXPECT_FALSE(store()->hasKey("inBackGroundTime"));
    EXPECT_FALSE(app->IsBackgroundSaved());
    app->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(audio_.effectsStopped());
    EXPECT_FALSE(store()->hasKey("revueCount"));

    GameManager::GetInstance()->OnIsGameMain();
    // Two background events in a row: both write the time, only the first counts as the save.
    app->applicationDidEnterBackground();
    EXPECT_EQ(store()->getIntegerForKey("inBackGroundTime"), now_);
    EXPECT_TRUE(app->IsBackgroundSaved());
    now_ += 42;
    app->applicationDidEnterBackground();
    EXPECT_EQ(store()->getIntegerForKey("inBackGroundTime"), now_);
    EXPECT_TRUE(app->IsBackgroundSaved());

    app->applicationWillEnterForeground();
    EXPECT_EQ(store()->getIntegerForKey("revueCount"), 1);
    EXPECT_FALSE(app->IsBackgroundSaved());
    app->applicationWillEnterForeground();
    EXPECT_EQ(store()->getIntegerForKey("revueCount"), 2);
    // An edited save's count at the end of an int stays there.
    store()->setIntegerForKey("revueCount", INT_MAX);
    app->applicationWillEnterForeground();
    EXPECT_EQ(store()->getIntegerForKey("revueCount"), INT_MAX);

    // Ending the process right after a background event rewrites the time through the destructor.
    app->applicationDidEnterBackground();
    now_ += 5;
    delete app;
    EXPECT_EQ(store()->getIntegerForKey("inBackGroundTime"), now_);
}

}  // namespace
