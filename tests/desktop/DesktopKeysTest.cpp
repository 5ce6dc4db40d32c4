// The window's M key on a real main layer: the options window shows the two switches M would
// change behind its back, so M leaves the sound alone while it is open.
#include "desktop/DesktopKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/UiTestFixture.h"

namespace ui_test {
namespace {

const engine::Vec2 kOptionIcon{590, 918};
const engine::Vec2 kBackButton{80, 278};
const engine::Vec2 kMusicSwitch{501, 827};
constexpr const char* kOn = "UI_config_button_on.png";

class DesktopKeysTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (HasFatalFailure()) return;
        gm()->DelHelp();  // the new game's tutorial would take the icon's touch
        gm()->SetBgm(true);
        gm()->SetSe(true);
        audio()->setBackgroundMusicVolume(0.45f);
        audio()->setEffectsVolume(0.405f);
        engine::setLogSink([this](const std::string&, const std::string& line) { log_.push_back(line); });
        menu_ = gameMainPtr->GetIconManager();  // the one the key asks about
        ASSERT_NE(menu_, nullptr);
    }
    void TearDown() override {
        engine::setLogSink({});
        UiTest::TearDown();
    }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    bool Logged(const std::string& line) const {
        for (const std::string& l : log_)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }

    CIconManager* menu_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(DesktopKeysTest, MIsIgnoredWhileTheOptionsWindowIsOpenAndMutesOnceItIsClosed) {
    Tap(*menu_, kOptionIcon);
    ASSERT_EQ(menu_->GetOpenType(), CIconManager::ICON_OPTION);
    ASSERT_EQ(NameAt(kMusicSwitch.x, kMusicSwitch.y, 70), kOn);

    EXPECT_FALSE(pelko::toggleMute());
    EXPECT_TRUE(Logged("M ignored while the options window is open"));
    EXPECT_TRUE(gm()->GetBgm());
    EXPECT_TRUE(gm()->GetSe());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.45f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.405f);
    EXPECT_EQ(NameAt(kMusicSwitch.x, kMusicSwitch.y, 70), kOn) << "the switch still says what plays";

    // Closed by its back button, M then mutes and the settings follow.
    Tap(*menu_, kBackButton);
    ASSERT_EQ(menu_->GetOpenType(), CIconManager::ICON_NONE);
    EXPECT_TRUE(pelko::toggleMute());
    EXPECT_FALSE(gm()->GetBgm());
    EXPECT_FALSE(gm()->GetSe());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("Bgm", true));
}

}  // namespace
}  // namespace ui_test
