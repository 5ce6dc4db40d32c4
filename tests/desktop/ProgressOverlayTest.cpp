// The F2 overlay on a real main layer: what it reads from the state and the store, line by line,
// in the desktop's language.
#include "desktop/ProgressOverlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "desktop/DesktopTexts.h"
#include "engine/store/SettingsStore.h"
#include "tests/ui/UiTestFixture.h"

namespace ui_test {
namespace {

// Runs the overlay on the game state that UiTest builds; the helpers bring that state to the point
// a case needs.
class ProgressOverlayTest : public UiTest {
public:
    // Public because the cases take a ProgressOverlayTest&: the test body is a class derived from
    // it, and C++ does not let that reach a protected member through a base reference. A reference
    // is returned so that a case can move the time.
    int64_t& Clock() { return clock_; }

protected:
    // The test body calls this between cases too, so every case starts in English, and so does
    // whatever runs after a failed assertion.
    void TearDown() override {
        pelko::setDesktopLanguage("us");
        UiTest::TearDown();
    }
    // Meet({1, 4, 9}) stores 2 under defeat1, defeat4 and defeat9. The overlay counts that as 3
    // types met, not 6: it counts keys, not defeats.
    static void Meet(std::initializer_list<int> types) {
        for (int t : types)
            engine::SettingsStore::getInstance()->setIntegerForKey(("defeat" + std::to_string(t)).c_str(), 2);
    }
    // Climbs one level at a time and leaves a weapon already at the level alone. The level must be
    // one that AddWeaponLv can reach, or the loop does not end.
    static void Equip(GameManager::WEAPON_TYPE w, int level) {
        while (gm()->GetWeaponLv(w) < level) gm()->AddWeaponLv(w);
        gm()->SetEquipWeapon(w);
    }
};

// A new game's first lines, then what each case changes; each case starts from a new game.
TEST_F(ProgressOverlayTest, EachLineFollowsTheState) {
    // The dash is not the same as 0: it stands until a return from the background, after which
    // even no arrivals reads 0.
    const std::string kNew =
        "NEET types met 0 / 40\nDiary entries 0 / 16 (the next at 3 types met)\n"
        "NEETs in the house 0\nNEETs that came while away -\nNo food out\n";
    struct Case {
        const char* name;
        const char* language;
        std::function<void(ProgressOverlayTest&)> set;
        // Looked for anywhere in the overlay's text, so a case gives just the lines it is about.
        std::string want;
    };
    const Case cases[] = {
        {"new game, frying pan", "us", [](ProgressOverlayTest&) {},
         kNew + "Weapon Frying pan Lv 1 -> 2\n  damage 2 -> 3\n  speed 300 -> 400"},
        {"types met and diary entries", "us",
         [](ProgressOverlayTest&) {
             Meet({1, 4, 9});
             for (int i = 0; i < 2; ++i) gm()->AddDiaryNum();
         },
         "NEET types met 3 / 40\nDiary entries 2 / 16 (the next at 7 types met)\n"},
        {"every diary entry open: no next", "us",
         [](ProgressOverlayTest&) {
             // The newline straight after "16 / 16" in the expected text is what shows that no
             // next entry is named.
             for (int i = 0; i < 16; ++i) gm()->AddDiaryNum();
         },
         "Diary entries 16 / 16\n"},
        {"second weapon: its side reach grows", "us",
         [](ProgressOverlayTest&) { Equip(GameManager::TYPE_B, 2); },
         "Weapon Broom Lv 2 -> 3\n  damage 2 -> 3\n  reach 62 -> 63\n  speed 400 -> 500"},
        // Its damage stays 1 at level 2: no damage line.
        {"candy: only its cooldown shrinks", "us",
         [](ProgressOverlayTest&) { Equip(GameManager::TYPE_C, 1); },
         "Weapon Candy Lv 1 -> 2\n  cooldown 1 -> 0.8 s"},
        {"candy at level 2: damage too", "us", [](ProgressOverlayTest&) { Equip(GameManager::TYPE_C, 2); },
         "Weapon Candy Lv 2 -> 3\n  damage 1 -> 2\n  cooldown 0.8 -> 0.6 s"},
        {"basin: cooldown and fall", "us", [](ProgressOverlayTest&) { Equip(GameManager::TYPE_D, 1); },
         "Weapon Wash basin Lv 1 -> 2\n  damage 3 -> 4\n  cooldown 0.3 -> 0.25 s\n  fall speed 17 -> 22"},
        {"top level", "us", [](ProgressOverlayTest&) { Equip(GameManager::TYPE_A, 5); },
         "Weapon Frying pan Lv 5  top level"},
        {"food served", "us",
         [](ProgressOverlayTest& t) {
             gm()->SetCanCreateNeet(true);
             gm()->SetCreateStartTime();
             gm()->SetCreateTimeMax(900);
             // 900 - 121 leaves 779 s, a second short of 13 minutes, and it reads 13 rather than
             // being cut to 12.
             t.Clock() += 121;
         },
         "Food left 13 min\n"},
        // 45 s in the background at one arrival per 10 s.
        {"back from the background", "us",
         [](ProgressOverlayTest& t) {
             gm()->SetCanCreateNeet(true);
             gm()->SetCreateStartTime();
             gm()->SetCreateTimeMax(900);
             // The leaving time is stored before the clock moves, so BackGroundLoad sees 45 s
             // away: four whole arrivals, the last 5 s bringing none.
             engine::SettingsStore::getInstance()->setInteger64ForKey("inBackGroundTime", t.Clock());
             t.Clock() += 45;
             gm()->BackGroundLoad();
         },
         "NEETs in the house 4\nNEETs that came while away 4\n"},
        {"back with no food out: none came", "us",
         [](ProgressOverlayTest& t) {
             engine::SettingsStore::getInstance()->setInteger64ForKey("inBackGroundTime", t.Clock());
             t.Clock() += 45;
             gm()->BackGroundLoad();
         },
         "NEETs that came while away 0\n"},
        {"Japanese", "jp", [](ProgressOverlayTest&) { Equip(GameManager::TYPE_C, 2); },
         "であったニート 0 / 40\n日記 0 / 16（次はであったニート 3 種で）\n家にいるニート 0\n"
         "留守中に来たニート -\nごはんなし\nぶき キャンディ Lv 2 -> 3\n  ダメージ 1 -> 2\n  待ち時間 0.8 -> "
         "0.6 秒"},
        {"Korean top level", "kr", [](ProgressOverlayTest&) { Equip(GameManager::TYPE_A, 5); },
         "무기 프라이팬 Lv 5  최고 레벨"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so that state is taken down before a new game
        // is built. The framework's own TearDown ends the last case. If SetUp fails fatally the
        // test stops, as the case would otherwise change a half-built state.
        TearDown();
        ASSERT_NO_FATAL_FAILURE(SetUp());
        c.set(*this);
        // Has to come after TearDown, which puts the language back to "us".
        pelko::setDesktopLanguage(c.language);
        const std::string text = pelko::progressText();
        EXPECT_NE(text.find(c.want), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace ui_test
