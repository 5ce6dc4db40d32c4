// The menu bar on a real main layer with the HUD: icon taps open, switch and close the food and
// weapon windows, the press pulse, the white-money switch and the touch rules.
#include "ui/CIconManager.h"

#include <gtest/gtest.h>

#include "UiTestFixture.h"

namespace ui_test {
namespace {

// Taps the five buttons of the menu bar at fixed screen points and checks what each tap leaves
// behind: sounds, icon pictures, window sprites, the open type and the menu and money flags held
// in the game state. Windows are recognised by counting sprites by picture name, so no test needs
// a pointer to one. Sounds are collected until TakeSounds empties them, so a test drops the sounds
// of its setup taps before checking the next ones. Changes to the money display and the pulse are
// read after a Frame.
const engine::Vec2 kWeaponIcon{160, 181};
const engine::Vec2 kFoodIcon{320, 181};
const engine::Vec2 kZukanIcon{480, 181};
const engine::Vec2 kOptionIcon{590, 918};
const engine::Vec2 kBackButton{80, 278};

// Starts each test with the bar and the HUD on screen and no window open. The helpers look sprites
// up again on each call, so they stay right after windows are created or removed.
class CIconManagerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it is checked here
        // before the HUD is built on an engine that may not be running.
        if (HasFatalFailure()) return;
        StartHud();
    }

    // The depth is part of the lookup: the options icon is drawn at 59 and the other four buttons
    // at 70. The comparison is exact, so pass the constants above and not a nearby point.
    engine::Sprite* Icon(engine::Vec2 p) const { return At(p.x, p.y, p == kOptionIcon ? 59.0f : 70.0f); }
    // The back button is hidden, not removed, when no window is open, so its sprite can be looked
    // up at all times.
    bool BackShown() const { return Icon(kBackButton)->isVisible(); }
    // The windows' titles say which window is on screen.
    int FoodWindows() const { return Count("UI_esa_title.png"); }
    int WeaponWindows() const { return Count("UI_weapon_title.png"); }
    // The food quantity window and the weapon upgrade panel share this background. The count says
    // that a sub-window is open but not which one, so tests also look for its explanation picture.
    int Panels() const { return Count("UI_common_TabBG02.png"); }
    // Drawn in the windows' band, above the HUD and the options icon.
    std::vector<engine::Sprite*> WindowSprites() const {
        // Depth 70 is left out because the large icons and the back button are drawn there, inside
        // the range the windows use.
        std::vector<engine::Sprite*> found;
        for (engine::Sprite* s : Sprites())
            if (s->getGlobalZOrder() >= 60 && s->getGlobalZOrder() != 70) found.push_back(s);
        return found;
    }
};

TEST_F(CIconManagerTest, FiveIconsWithTheBackButtonHidden) {
    struct Expect {
        engine::Vec2 at;
        float z;
        const char* image;
        bool visible;
    };
    // The options icon sits under the windows' background (60).
    const Expect icons[] = {
        {kWeaponIcon, 70, "UI_common_icon_weapon_off.png", true},
        {kFoodIcon, 70, "UI_common_icon_feed_off.png", true},
        {kZukanIcon, 70, "UI_common_icon_book_off.png", true},
        {kOptionIcon, 59, "UI_common_icon_config.png", true},
        {kBackButton, 70, "UI_common_button01.png", false},
    };
    for (const Expect& e : icons) {
        // A button at the right place but the wrong depth is not found either. The ASSERT stops
        // the test before the null pointer would be read.
        engine::Sprite* s = At(e.at.x, e.at.y, e.z);
        ASSERT_NE(s, nullptr) << e.image;
        EXPECT_EQ(s->getPictureName(), e.image);
        EXPECT_EQ(s->isVisible(), e.visible) << e.image;
    }
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);
    EXPECT_FALSE(gm()->GetIsOpenMenu());
}

TEST_F(CIconManagerTest, FoodAndWeaponIconsOpenTheirWindowAndBackClosesIt) {
    struct Case {
        engine::Vec2 icon;
        CIconManager::ICON_TYPE type;
        const char* onImage;
        const char* title;
    };
    const Case cases[] = {
        {kFoodIcon, CIconManager::ICON_FOOD, "UI_common_icon_feed_on.png", "UI_esa_title.png"},
        {kWeaponIcon, CIconManager::ICON_WEAPON, "UI_common_icon_weapon_on.png", "UI_weapon_title.png"},
    };
    // Both cases run on the same bar, so the weapon case also shows that the back button left a
    // state from which a window can open.
    for (const Case& c : cases) {
        Tap(*icons_, c.icon);
        EXPECT_EQ(TakeSounds(), Sounds{"SYS_005.mp3"});
        EXPECT_EQ(icons_->GetOpenType(), c.type);
        EXPECT_EQ(Icon(c.icon)->getPictureName(), c.onImage);
        EXPECT_EQ(Count(c.title), 1);
        EXPECT_EQ(Count("UI_common_BG01.png"), 1);
        EXPECT_TRUE(BackShown());
        EXPECT_TRUE(gm()->GetIsOpenMenu());
        Frame();
        // The money now stands in the window's header, in black.
        EXPECT_EQ(HudMoney(), "b500");

        Tap(*icons_, kBackButton);
        EXPECT_EQ(TakeSounds(), Sounds{"SYS_002.mp3"});
        EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);
        EXPECT_EQ(Count(c.title), 0);
        EXPECT_EQ(Count("UI_common_BG01.png"), 0);
        EXPECT_FALSE(BackShown());
        EXPECT_FALSE(gm()->GetIsOpenMenu());
        // All three large icons are checked, whichever was opened: closing must leave none of them
        // lit.
        EXPECT_EQ(Icon(kFoodIcon)->getPictureName(), "UI_common_icon_feed_off.png");
        EXPECT_EQ(Icon(kWeaponIcon)->getPictureName(), "UI_common_icon_weapon_off.png");
        EXPECT_EQ(Icon(kZukanIcon)->getPictureName(), "UI_common_icon_book_off.png");
        Frame();
        // The letter gives the colour and the digits the amount: from b500 to w500 only the colour
        // changes.
        EXPECT_EQ(HudMoney(), "w500");
    }
}

TEST_F(CIconManagerTest, AnotherLargeIconSwitchesWindowsDirectly) {
    Tap(*icons_, kFoodIcon);
    TakeSounds();
    Tap(*icons_, kWeaponIcon);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_005.mp3"});
    EXPECT_EQ(FoodWindows(), 0);
    EXPECT_EQ(WeaponWindows(), 1);
    // One background, not two: the food window's is gone once the weapon window's is there.
    EXPECT_EQ(Count("UI_common_BG01.png"), 1);
    EXPECT_EQ(Icon(kFoodIcon)->getPictureName(), "UI_common_icon_feed_off.png");
    EXPECT_EQ(Icon(kWeaponIcon)->getPictureName(), "UI_common_icon_weapon_on.png");
    EXPECT_TRUE(BackShown());
    EXPECT_TRUE(gm()->GetIsOpenMenu());
    Frame();
    EXPECT_EQ(HudMoney(), "b500");

    // The same switch in the other direction, since each window has its own closing path.
    Tap(*icons_, kFoodIcon);
    EXPECT_EQ(WeaponWindows(), 0);
    EXPECT_EQ(FoodWindows(), 1);
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_FOOD);
}

TEST_F(CIconManagerTest, SwitchingClosesTheOldWindowsSubWindowFirst) {
    // Food window with the potato quantity window open, then the weapon icon.
    Tap(*icons_, kFoodIcon);
    // This point is on no icon. The tap still goes through the bar and reaches the open food
    // window.
    Tap(*icons_, engine::Vec2(320, 718));
    // Proves that the sub-window is there first; without this, the zero expected after the switch
    // would prove nothing.
    ASSERT_EQ(Panels(), 1);
    ASSERT_EQ(Count("UI_esa_tab_explanation02.png"), 1);
    Tap(*icons_, kWeaponIcon);
    EXPECT_EQ(Panels(), 0);
    // rfind with position 0 tests whether the name starts with the prefix. The selection frame is
    // counted separately below because its name starts with UI_common_.
    for (engine::Sprite* s : WindowSprites())
        EXPECT_NE(s->getPictureName().rfind("UI_esa_", 0), 0u) << s->getPictureName() << " left behind";
    EXPECT_EQ(Count("UI_common_list_selected.png"), 0);
    EXPECT_EQ(WeaponWindows(), 1);

    // Weapon window with weapon 0's upgrade panel, then the food icon.
    Tap(*icons_, engine::Vec2(573, 834));
    ASSERT_EQ(Panels(), 1);
    ASSERT_EQ(Count("UI_weapon_tab_explanation01.png"), 1);
    Tap(*icons_, kFoodIcon);
    EXPECT_EQ(Panels(), 0);
    for (engine::Sprite* s : WindowSprites())
        EXPECT_NE(s->getPictureName().rfind("UI_weapon_", 0), 0u) << s->getPictureName() << " left behind";
    EXPECT_EQ(Count("UI_common_list_selected.png"), 0);
    EXPECT_EQ(FoodWindows(), 1);

    // The back button closes a sub-window with its window.
    Tap(*icons_, engine::Vec2(320, 373));
    ASSERT_EQ(Panels(), 1);
    Tap(*icons_, kBackButton);
    EXPECT_EQ(Panels(), 0);
    // The total that follows counts hidden sprites too: the five of the bar include the back
    // button.
    EXPECT_EQ(FoodWindows(), 0);
    // Only the menu bar and the HUD remain.
    EXPECT_EQ(Sprites().size(), 5u + 21u);
}

TEST_F(CIconManagerTest, TheOpenWindowsIconDoesNothing) {
    Tap(*icons_, kFoodIcon);
    // The sprite itself is remembered, because closing and reopening the window would also leave
    // exactly one background.
    engine::Sprite* background = Named("UI_common_BG01.png").at(0);
    // Ten frames let the pulse of the first tap run out; it is back at 1 by the fifth. A new pulse
    // would then show as a scale above 1.1 after a single frame.
    for (int i = 0; i < 10; ++i) Frame();
    TakeSounds();
    Tap(*icons_, kFoodIcon);
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(Named("UI_common_BG01.png"), std::vector<engine::Sprite*>{background});
    Frame();
    // No new press pulse.
    EXPECT_FLOAT_EQ(Icon(kFoodIcon)->getScale(), 1.0f);
}

TEST_F(CIconManagerTest, ATouchOpensOnlyTheIconItBeganAndEndedOn) {
    // The touch phases are sent one by one so that the start and the end can lie on different
    // icons. Here neither the icon pressed nor the one released on may open.
    icons_->OnTouchBegan(kFoodIcon);
    icons_->OnTouchMoved(kWeaponIcon);
    icons_->OnTouchEnded(kWeaponIcon);
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);
    EXPECT_FALSE(gm()->GetIsOpenMenu());
    EXPECT_EQ(Count("UI_common_BG01.png"), 0);

    // Where the finger goes in between does not matter.
    icons_->OnTouchBegan(kWeaponIcon);
    icons_->OnTouchMoved(kFoodIcon);
    icons_->OnTouchMoved(engine::Vec2(320, 700));
    icons_->OnTouchEnded(kWeaponIcon);
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_WEAPON);

    // A touch that begins outside every icon opens nothing where it ends.
    Tap(*icons_, kBackButton);
    TakeSounds();
    // This point is 121 below the food icon's centre, far outside its area.
    icons_->OnTouchBegan(engine::Vec2(320, 60));
    icons_->OnTouchEnded(kFoodIcon);
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);
}

TEST_F(CIconManagerTest, IconHitAreasAreHalfTheLargeIcons) {
    // 150 × 150 at factor 0.5: 75 square, from 37 below the centre to 38 above it.
    engine::Sprite* food = Icon(kFoodIcon);
    // The limits tested below are derived from this picture size, so a changed picture fails here
    // first.
    ASSERT_FLOAT_EQ(food->getContentSize().width, 150.0f);
    // Half of 75 is 37.5, so 39 to the right misses, and so does 38 below. One check covers both
    // misses, which must come before the hit that opens the window.
    Tap(*icons_, engine::Vec2(320 + 39, 181));
    Tap(*icons_, engine::Vec2(320, 181 - 38));
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);
    // A corner of the area, (283, 219), tests the left and upper limits in one tap.
    Tap(*icons_, engine::Vec2(320 - 37, 181 + 38));
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_FOOD);
    // The back button at 0.6 of 140 × 80: 84 × 48.
    Tap(*icons_, engine::Vec2(80 + 43, 278));
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_FOOD);
    // Half of 84 × 48 is 42 × 24, so this corner still counts as inside, while 43 to the right did
    // not.
    Tap(*icons_, engine::Vec2(80 + 42, 278 + 24));
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);
}

TEST_F(CIconManagerTest, BackButtonAreaDoesNothingWithoutAWindow) {
    Tap(*icons_, kBackButton);
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_FALSE(BackShown());
    // Closing turns the money white, but it was white already; the flag must not be disturbed by a
    // tap on the hidden button.
    EXPECT_TRUE(gm()->GetIsWhiteMoney());
}

TEST_F(CIconManagerTest, TheEndingPictureBlocksFoodWeaponAndBack) {
    // Only the flag is set, with no picture made: the bar decides by the flag alone.
    gm()->SetIsEndingSprite(true);
    Tap(*icons_, kFoodIcon);
    Tap(*icons_, kWeaponIcon);
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);

    gm()->SetIsEndingSprite(false);
    // Opened while the flag is down, to show that a window already open can then be neither closed
    // nor switched.
    Tap(*icons_, kFoodIcon);
    TakeSounds();
    gm()->SetIsEndingSprite(true);
    Tap(*icons_, kBackButton);
    Tap(*icons_, kWeaponIcon);
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_FOOD);
    EXPECT_EQ(FoodWindows(), 1);
}

TEST_F(CIconManagerTest, TheOptionsIconOpensItsWindowOnlyWhenNoneIsOpen) {
    // 64 × 64 at factor 1.5: 96 square about its centre.
    Tap(*icons_, engine::Vec2(590 + 49, 918));
    gm()->SetIsEndingSprite(true);
    Tap(*icons_, kOptionIcon);
    gm()->SetIsEndingSprite(false);
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);

    // The upper left corner, (542, 966), exactly on the limit of 48 both ways.
    Tap(*icons_, engine::Vec2(590 - 48, 918 + 48));
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_005.mp3"});
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_OPTION);
    EXPECT_EQ(Count("UI_config_title.png"), 1);
    EXPECT_TRUE(BackShown());
    EXPECT_TRUE(gm()->GetIsOpenMenu());
    EXPECT_TRUE(gm()->GetIsWhiteMoney()) << "the money display stays as it was";
    Frame();
    EXPECT_EQ(Icon(kWeaponIcon)->getScale(), 1.0f) << "no pulse";

    // A second tap on it does nothing; another large icon replaces the window; back closes.
    Tap(*icons_, kOptionIcon);
    EXPECT_EQ(Count("UI_config_title.png"), 1);
    Tap(*icons_, kFoodIcon);
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_FOOD);
    EXPECT_EQ(Count("UI_config_title.png"), 0);
    EXPECT_EQ(Count("UI_common_BG01.png"), 1);
    // The large icons replace an open window, but this one does not: the food window must be
    // closed first.
    Tap(*icons_, kOptionIcon);
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_FOOD) << "not while another window is open";
    Tap(*icons_, kBackButton);
    Tap(*icons_, kOptionIcon);
    Tap(*icons_, kBackButton);
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);
    EXPECT_EQ(Count("UI_config_title.png"), 0);
    EXPECT_EQ(Count("UI_common_BG01.png"), 0);
}

TEST_F(CIconManagerTest, PressPulseGrowsForTwoFramesAndSettlesBackToOne) {
    Tap(*icons_, kFoodIcon);
    engine::Sprite* food = Icon(kFoodIcon);
    std::vector<float> scales;
    for (int i = 0; i < 8; ++i) {
        Frame();
        scales.push_back(food->getScale());
    }
    // Each growing frame adds 8 × dt: 8 / 60 = 0.133 gives 1.133 after the first and 1.267 after
    // the second.
    EXPECT_GT(scales[0], 1.1f);
    // About 1.27 after two frames at 60 per second.
    EXPECT_NEAR(scales[1], 1.0f + 16.0f / 60.0f, 1e-4f);
    EXPECT_LT(scales[2], scales[1]);
    // Back to exactly 1 within the next two or three frames, and stays there.
    EXPECT_FLOAT_EQ(scales[4], 1.0f);
    // From the fifth frame on the scale must rest, neither dropping below 1 nor starting to grow
    // again.
    for (size_t i = 4; i < scales.size(); ++i) EXPECT_FLOAT_EQ(scales[i], 1.0f) << i;
    // The pulse belongs to the tapped icon alone.
    EXPECT_FLOAT_EQ(Icon(kWeaponIcon)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(Icon(kZukanIcon)->getScale(), 1.0f);
}

TEST_F(CIconManagerTest, PressPulseStepIsClampedOnALongFrame) {
    Tap(*icons_, kWeaponIcon);
    Frame(0.1f);
    // dt is taken as at most 0.02: one growing step of 8 × 0.02.
    EXPECT_FLOAT_EQ(Icon(kWeaponIcon)->getScale(), 1.16f);
    // At 60 frames per second the second frame still grows; after a long first frame the second
    // one already brings the icon back to exactly 1.
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Icon(kWeaponIcon)->getScale(), 1.0f);
}

}  // namespace
}  // namespace ui_test
