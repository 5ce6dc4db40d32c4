// The F2 overlay on a real main layer: what it reads from the state and the store, line by line,
// in the desktop's language.
#include "desktop/ProgressOverlay.h"

#include <gtest/gtest.h>

#include <string>

#include "desktop/DesktopTexts.h"
#include "engine/store/SettingsStore.h"
#include "tests/ui/UiTestFixture.h"

namespace ui_test {
namespace {

class ProgressOverlayTest : public UiTest {
protected:
    void TearDown() override {
        pelko::setDesktopLanguage("us");
        UiTest::TearDown();
    }
};

TEST_F(ProgressOverlayTest, ShowsTypesDiaryNeetsFoodAndTheNextUpgradesDamage) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    for (int t : {1, 4, 9}) store->setIntegerForKey(("defeat" + std::to_string(t)).c_str(), 2);
    gm()->AddDiaryNum();
    gm()->AddDiaryNum();
    gm()->SetCanCreateNeet(false);
    pelko::setDesktopLanguage("us");
    // The new game's frying pan at level 1: damage 2, then 3.
    EXPECT_EQ(pelko::progressText(),
              "NEET types met 3 / 40\nDiary entries 2 / 16\nNEETs in the house 0\nNo food out\n"
              "Weapon A Lv 1  dmg 2 -> 3");

    for (int i = 0; i < 4; ++i) gm()->AddWeaponLv(GameManager::TYPE_A);
    pelko::setDesktopLanguage("jp");
    const std::string jp = pelko::progressText();
    EXPECT_NE(jp.find("であったニート 3 / 40"), std::string::npos) << jp;
    EXPECT_NE(jp.find("ぶき A Lv 5  最高レベル"), std::string::npos) << jp;
}

}  // namespace
}  // namespace ui_test
