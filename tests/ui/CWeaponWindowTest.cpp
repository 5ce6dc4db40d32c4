// The weapon window and its upgrade panel, opened from the menu bar on a real main layer with
// the HUD: the new game's list, buying, equipping, upgrading to level 5 and the sparkles.
#include "ui/CWeaponWindow.h"

#include <gtest/gtest.h>

#include <iterator>

#include "UiTestFixture.h"
#include "ui/CWeaponEquipWindow.h"

namespace ui_test {
namespace {

// The icon in the menu bar that opens the window, followed by the two buttons of the upgrade
// panel.
const engine::Vec2 kWeaponIcon{160, 181};
const engine::Vec2 kUpgrade{371, 460};
const engine::Vec2 kClose{504, 365};

// The rows' own sprites, and the sprites placed on a row one point higher.
float RowY(int i) {
    // Gives 833, 718, 603, 488 and 373 for rows 0 to 4. The row pictures, gray-outs and tabs sit
    // at these heights.
    return 833.0f - 115.0f * static_cast<float>(i);
}
// Gives 834, 719, 604, 489 and 374. Buttons, level marks, prices and sparkles sit at these
// heights, so a lookup with the wrong one of the two functions misses its sprite by one point.
float OnRowY(int i) {
    return 834.0f - 115.0f * static_cast<float>(i);
}
// One button serves two purposes: it buys a weapon not yet owned and opens the upgrade panel for
// an owned one.
engine::Vec2 BuyButton(int i) {
    return {573, OnRowY(i)};
}
// A point of the row away from its button: the row's tab rectangle spans the width.
engine::Vec2 RowPoint(int i) {
    return {200, OnRowY(i)};
}

// All touches go through the menu bar in icons_, as in play, and never to the weapon window
// directly. The helpers find sprites by position, depth or picture, so the tests check what is on
// screen next to the values the game manager holds.
class CWeaponWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A failed ASSERT in the base SetUp does not stop this function, and the HUD needs the
        // layer that the base has made.
        if (HasFatalFailure()) return;
        StartHud();
    }

    // The frame lets the new window update once, and the sound of opening it is dropped so that
    // tests hear only their own touches.
    void OpenWeapons() {
        Tap(*icons_, kWeaponIcon);
        Frame();
        TakeSounds();
    }
    // A tap followed by one frame. Use Tap alone to look at the state between the touch and the
    // next update, as the purchase and close tests do.
    void Press(engine::Vec2 p) {
        Tap(*icons_, p);
        Frame();
    }

    // Searches by position alone because the button's depth changes: 91 while it can be bought, 80
    // otherwise. Comparing floats exactly works here since all these coordinates are whole
    // numbers.
    engine::Sprite* FindButton(int i) const {
        for (engine::Sprite* s : Sprites())
            if (s->getPositionX() == 573 && s->getPositionY() == OnRowY(i)) return s;
        return nullptr;
    }
    // Returns a word for a missing button, so a test fails with a readable message and does not
    // follow a null pointer.
    std::string ButtonName(int i) const {
        engine::Sprite* s = FindButton(i);
        return s ? s->getPictureName() : "(none)";
    }
    // Its depth of 90 lies between the two depths of a button, so a button at 91 stays bright
    // above it and one at 80 is covered.
    engine::Sprite* GrayOut(int i) const { return At(320, RowY(i), 90); }
    engine::Sprite* Row(int i) const { return At(320, RowY(i), 61); }
    engine::Sprite* Tab(int i) const { return At(65.5f, RowY(i), 90); }
    engine::Sprite* RowSoul(int i) const { return At(350, OnRowY(i), 80); }
    std::string Price(int i) const { return Digits(OnRowY(i), 62, 380, 500); }
    // The row's level marks as "*" (attained) and "." (not yet); "" while hidden.
    std::string Marks(int i) const { return MarksAt(344, OnRowY(i), 65); }
    std::string PanelMarks() const { return MarksAt(434, 623, 100); }
    // Walks five marks placed 33 apart, so a row's are at x = 344, 377, 410, 443 and 476. Hidden
    // marks are skipped, a missing sprite ends the walk with "(none)", and an unexpected picture
    // gives "?". A weapon at level 2 reads "**...".
    std::string MarksAt(float x0, float y, float z) const {
        std::string marks;
        for (int k = 0; k < 5; ++k) {
            engine::Sprite* s = At(x0 + 33.0f * static_cast<float>(k), y, z);
            if (s == nullptr) return "(none)";
            if (!s->isVisible()) continue;
            marks += s->getPictureName() == "UI_weapon_star01.png"   ? '*'
                     : s->getPictureName() == "UI_weapon_star02.png" ? '.'
                                                                     : '?';
        }
        return marks;
    }
    // At the top level there is no next step, and placeholder pictures make this read "-----".
    std::string PanelPrice() const { return Digits(552, 100, 470, 600); }
    std::string PanelLevel() const { return NameAt(204, 617, 100); }
    // A row in focus is at 255 and the rows dimmed behind an open panel are at 178.
    std::vector<int> RowOpacities() const {
        std::vector<int> o;
        for (int i = 0; i < 5; ++i) o.push_back(Row(i)->getOpacity());
        return o;
    }
    // Counts the panel's background picture: 0 means closed and 1 open, while 2 would mean that an
    // old panel was left behind.
    int Panels() const { return Count("UI_common_TabBG02.png"); }
    // The sparkles in the shared slots, as (x, y, z) of their pictures.
    std::vector<std::vector<float>> Stars() const {
        // Lists the sparkles in slot order. Tests compare the whole list, so the number, the
        // places and the order must all match.
        std::vector<std::vector<float>> found;
        for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
            CEffect* e = gm()->GetAlphaEffectPtr(i);
            if (e == nullptr) continue;
            // EXPECT and not ASSERT, because an ASSERT can only be used in a function returning
            // void.
            EXPECT_EQ(e->GetEffectType(), CEffect::EFFECT_STAR);
            engine::Sprite* s = e->GetEffectSprite();
            EXPECT_EQ(s->getPictureName(), "UI_weapon_star01.png");
            EXPECT_TRUE(s->isAdditive());
            found.push_back({s->getPositionX(), s->getPositionY(), s->getGlobalZOrder()});
        }
        return found;
    }
};

TEST_F(CWeaponWindowTest, NewGameListOwnsTheFirstWeaponAndOffersTheSecond) {
    OpenWeapons();
    engine::Sprite* bg = At(321, 568, 60);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getPictureName(), "UI_common_BG01.png");
    EXPECT_TRUE(bg->isSheetFrame());
    EXPECT_EQ(NameAt(57, 933, 61), "UI_weapon_title.png");
    EXPECT_EQ(NameAt(454, 932, 100), "UI_common_icon_spirit.png");
    EXPECT_EQ(NameAt(57, 834, 91), "UI_weapon_list_equip.png");

    // What one row must show. Marks and price exclude each other in this list: an owned weapon has
    // marks and no price, the others a price and no marks.
    struct Expect {
        const char* image;
        const char* button;
        float buttonZ;
        bool grayedOut;
        const char* marks;
        const char* price;
    };
    // 500 money buys weapon 1 at once: its button is drawn above its gray-out.
    const Expect rows[] = {
        {"UI_weapon_list01.png", "UI_weapon_button01_equip_off.png", 80, false, "*....", ""},
        {"UI_weapon_list02.png", "UI_weapon_button03_buy_off.png", 91, true, "", "500"},
        {"UI_weapon_list03.png", "UI_weapon_button03_buy_off.png", 80, true, "", "1000"},
        {"UI_weapon_list04.png", "UI_weapon_button03_buy_off.png", 80, true, "", "2000"},
        {"UI_weapon_list05.png", "UI_weapon_button03_buy_off.png", 80, true, "", "25000"},
    };
    const char* const tabs[] = {"UI_weapon_tab01.png", "UI_weapon_tab02.png", "UI_weapon_tab03.png",
                                "UI_weapon_tab04.png", "UI_weapon_tab05.png"};
    for (int i = 0; i < 5; ++i) {
        const Expect& r = rows[i];
        ASSERT_NE(Row(i), nullptr) << i;
        EXPECT_EQ(Row(i)->getPictureName(), r.image);
        EXPECT_EQ(ButtonName(i), r.button) << i;
        EXPECT_FLOAT_EQ(FindButton(i)->getGlobalZOrder(), r.buttonZ) << i;
        EXPECT_EQ(GrayOut(i)->getPictureName(), "UI_common_list_GrayOut.png");
        EXPECT_EQ(GrayOut(i)->isVisible(), r.grayedOut) << i;
        EXPECT_EQ(Marks(i), r.marks) << i;
        EXPECT_EQ(Price(i), r.price) << i;
        EXPECT_EQ(RowSoul(i)->isVisible(), r.grayedOut) << i;
        EXPECT_EQ(Tab(i)->getPictureName(), tabs[i]);
        // The tabs exist from the start but stay hidden until a panel is opened.
        EXPECT_FALSE(Tab(i)->isVisible());
    }
    // The price right-aligned on the ones place at 394 + 21 × 4.
    EXPECT_EQ(NameAt(436, 719, 62), "UI_common_wh05.png");
    EXPECT_EQ(NameAt(478, 719, 62), "UI_common_wh00.png");
    // While the window is open, the HUD shows the money in black in the window's header.
    EXPECT_EQ(HudMoney(), "b500");
}

TEST_F(CWeaponWindowTest, BuyingWeaponOneWithExactlyFiveHundred) {
    OpenWeapons();
    // No frame is run yet. The money, level, price and button picture must already be right after
    // the touch itself.
    Tap(*icons_, BuyButton(1));
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_003.mp3"});
    EXPECT_EQ(gm()->GetMoney(), 0);
    EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_B), 1);
    // Buying a weapon also equips it, without a further tap on its row.
    EXPECT_EQ(gm()->GetEquipWeapon(), GameManager::TYPE_B);
    // One sparkle on the one mark attained, over the mark.
    EXPECT_EQ(Stars(), (std::vector<std::vector<float>>{{344, 719, 66}}));
    EXPECT_EQ(Price(1), "");
    EXPECT_FALSE(RowSoul(1)->isVisible());
    EXPECT_EQ(ButtonName(1), "UI_weapon_button01_equip_off.png");

    // The marks, the gray-out, the button's depth, the equip sign and the HUD's money are checked
    // after an update.
    Frame();
    EXPECT_EQ(Marks(1), "*....");
    EXPECT_FALSE(GrayOut(1)->isVisible());
    EXPECT_FLOAT_EQ(FindButton(1)->getGlobalZOrder(), 80.0f);
    EXPECT_EQ(NameAt(57, 719, 91), "UI_weapon_list_equip.png");
    EXPECT_EQ(HudMoney(), "b0");
}

TEST_F(CWeaponWindowTest, AWeaponOutOfReachIsRefused) {
    OpenWeapons();
    Tap(*icons_, BuyButton(2));
    // One tap on the button may sound the refusal more than once, so the test asks for at least
    // one sound and accepts no other. The tap on the row further down must sound exactly once.
    Sounds sounds = TakeSounds();
    ASSERT_FALSE(sounds.empty());
    for (const std::string& s : sounds) EXPECT_EQ(s, "SYS_023.mp3");
    Tap(*icons_, RowPoint(3));
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_023.mp3"});
    Frame();
    EXPECT_EQ(gm()->GetMoney(), 500);
    EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_C), 0);
    EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_D), 0);
    EXPECT_EQ(gm()->GetEquipWeapon(), GameManager::TYPE_A);
    EXPECT_EQ(ButtonName(2), "UI_weapon_button03_buy_off.png");
    EXPECT_EQ(Marks(2), "");
    EXPECT_EQ(Price(2), "1000");
    EXPECT_EQ(Stars().size(), 0u);
    EXPECT_EQ(Panels(), 0);
}

TEST_F(CWeaponWindowTest, TappingARowEquipsAnOwnedWeapon) {
    // Raises the weapon from level 0 to 1 without a purchase, which leaves weapon A equipped and
    // the money untouched.
    gm()->AddWeaponLv(GameManager::TYPE_C);
    OpenWeapons();
    Press(RowPoint(2));
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_021.mp3"});
    EXPECT_EQ(gm()->GetEquipWeapon(), GameManager::TYPE_C);
    EXPECT_EQ(NameAt(57, 604, 91), "UI_weapon_list_equip.png");
    EXPECT_EQ(Panels(), 0);

    // The equipped weapon's row does nothing.
    Press(RowPoint(2));
    EXPECT_EQ(TakeSounds(), Sounds{});
    Press(RowPoint(0));
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_021.mp3"});
    EXPECT_EQ(gm()->GetEquipWeapon(), GameManager::TYPE_A);
    EXPECT_EQ(NameAt(57, 834, 91), "UI_weapon_list_equip.png");
}

TEST_F(CWeaponWindowTest, PressedButtonsAreReleasedWhereverTheTouchEnds) {
    OpenWeapons();
    // Row 0 is owned and row 1 can be bought, so both pictures of a pressed button are covered.
    // Each touch ends far above the list and must restore the picture without opening a panel or
    // buying.
    icons_->OnTouchBegan(BuyButton(0));
    EXPECT_EQ(ButtonName(0), "UI_weapon_button02_equip_on.png");
    icons_->OnTouchMoved(engine::Vec2(573, 1100));
    icons_->OnTouchEnded(engine::Vec2(573, 1100));
    EXPECT_EQ(ButtonName(0), "UI_weapon_button01_equip_off.png");
    icons_->OnTouchBegan(BuyButton(1));
    EXPECT_EQ(ButtonName(1), "UI_weapon_button04_equip_on.png");
    icons_->OnTouchMoved(engine::Vec2(573, 1100));
    icons_->OnTouchEnded(engine::Vec2(573, 1100));
    EXPECT_EQ(ButtonName(1), "UI_weapon_button03_buy_off.png");
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(Panels(), 0);
    // There was money enough for this weapon, so only the place where the touch ended kept it from
    // being bought.
    EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_B), 0);
}

TEST_F(CWeaponWindowTest, UpgradePanelRaisesTheWeaponToLevelFive) {
    // Exactly the four steps of weapon 0.
    SetMoney(500 + 2500 + 5000 + 10000);
    OpenWeapons();
    Press(BuyButton(0));
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_001.mp3"});
    EXPECT_EQ(NameAt(374, 603.5f, 90), "UI_common_TabBG02.png");
    EXPECT_EQ(NameAt(372, 799, 91), "UI_weapon_tab_explanation01.png");
    EXPECT_EQ(NameAt(372, 558, 91), "UI_weapon_tab_explanation06.png");
    EXPECT_EQ(NameAt(504, 365, 100), "UI_common_tab_button_off.png");
    EXPECT_EQ(NameAt(59, 834, 100), "UI_common_list_selected.png");
    EXPECT_TRUE(Tab(0)->isVisible());
    // Only the row of the panel's weapon keeps full opacity.
    EXPECT_EQ(RowOpacities(), (std::vector<int>{255, 178, 178, 178, 178}));
    EXPECT_FALSE(At(320, 281, 91)->isVisible()) << "help text under the panel";

    struct Step {
        const char* level;  // digit picture of the level
        const char* marks;
        const char* price;  // of the next step
        int moneyAfter;
    };
    // Each row is the panel before a tap, and moneyAfter is what the tap leaves: 18000 - 500 =
    // 17500, then 15000, 10000 and 0.
    const Step steps[] = {
        {"UI_common_wh01.png", "*....", "500", 17500},
        {"UI_common_wh02.png", "**...", "2500", 15000},
        {"UI_common_wh03.png", "***..", "5000", 10000},
        {"UI_common_wh04.png", "****.", "10000", 0},
    };
    for (int s = 0; s < 4; ++s) {
        const Step& step = steps[s];
        EXPECT_EQ(PanelLevel(), step.level) << s;
        EXPECT_EQ(PanelMarks(), step.marks) << s;
        EXPECT_EQ(PanelPrice(), step.price) << s;
        // Full opacity means the step can be paid. The assertion also stops the test if the button
        // is missing or dimmed, since the taps after it would then mean nothing.
        ASSERT_EQ(At(kUpgrade.x, kUpgrade.y, 100)->getOpacity(), 255) << s;
        // Beginning and end are sent separately so that the pressed picture can be seen in
        // between.
        icons_->OnTouchBegan(kUpgrade);
        EXPECT_EQ(NameAt(kUpgrade.x, kUpgrade.y, 100), "UI_weapon_tab_button01_on.png");
        icons_->OnTouchEnded(kUpgrade);
        EXPECT_EQ(TakeSounds(), Sounds{"SYS_024.mp3"}) << s;
        EXPECT_EQ(NameAt(kUpgrade.x, kUpgrade.y, 100), "UI_weapon_tab_button01_off.png");
        EXPECT_EQ(gm()->GetMoney(), step.moneyAfter) << s;
        // The weapon starts at level 1, so the tap of step 0 brings it to 2.
        EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_A), s + 2);
        // A sparkle over every mark now attained.
        std::vector<std::vector<float>> expected;
        // After step 0 there are two sparkles, at x = 434 and 467, at depth 101 and so just above
        // the marks at 100.
        for (int k = 0; k < s + 2; ++k)
            expected.push_back({434.0f + 33.0f * static_cast<float>(k), 623, 101});
        EXPECT_EQ(Stars(), expected) << s;
        // Removes this step's sparkles, so the next comparison sees only new ones. The frame then
        // brings the panel to the new level, which the next pass reads first.
        ClearEffects();
        Frame();
    }

    // Level 5: placeholder digits, a dimmed button that takes the touch silently and refuses.
    EXPECT_EQ(PanelLevel(), "UI_common_wh05.png");
    EXPECT_EQ(PanelMarks(), "*****");
    EXPECT_EQ(PanelPrice(), "-----");
    EXPECT_EQ(At(kUpgrade.x, kUpgrade.y, 100)->getOpacity(), 178);
    icons_->OnTouchBegan(kUpgrade);
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(NameAt(kUpgrade.x, kUpgrade.y, 100), "UI_weapon_tab_button01_off.png");
    icons_->OnTouchEnded(kUpgrade);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_023.mp3"});
    EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_A), 5);
    // A refused upgrade adds no sparkle.
    EXPECT_EQ(Stars().size(), 0u);
    // The list behind the panel follows.
    EXPECT_EQ(Marks(0), "*****");
}

TEST_F(CWeaponWindowTest, UpgradePanelPricesFollowTheCostTable) {
    struct Case {
        GameManager::WEAPON_TYPE weapon;
        int level;
        const char* price;
    };
    // The order matters, because a level can only be raised here: each weapon's levels ascend, and
    // the entry for A at 5 comes after all its lower ones.
    const Case cases[] = {
        {GameManager::TYPE_A, 1, "500"},   {GameManager::TYPE_A, 2, "2500"},
        {GameManager::TYPE_A, 3, "5000"},  {GameManager::TYPE_A, 4, "10000"},
        {GameManager::TYPE_B, 1, "500"},   {GameManager::TYPE_B, 2, "2500"},
        {GameManager::TYPE_B, 3, "5000"},  {GameManager::TYPE_B, 4, "10000"},
        {GameManager::TYPE_C, 1, "1500"},  {GameManager::TYPE_C, 2, "3000"},
        {GameManager::TYPE_C, 3, "6000"},  {GameManager::TYPE_C, 4, "15000"},
        {GameManager::TYPE_D, 1, "2500"},  {GameManager::TYPE_D, 2, "5000"},
        {GameManager::TYPE_D, 3, "10000"}, {GameManager::TYPE_D, 4, "20000"},
        {GameManager::TYPE_A, 5, "-----"},
    };
    OpenWeapons();
    for (const Case& c : cases) {
        while (gm()->GetWeaponLv(c.weapon) < c.level) gm()->AddWeaponLv(c.weapon);
        // The weapon's value serves as its row number. All weapons in the table are owned by now,
        // so the button opens the panel and buys nothing.
        Press(BuyButton(c.weapon));
        // Stops at once if no panel or more than one is open, since the price read next would not
        // belong to this case alone.
        ASSERT_EQ(Panels(), 1) << c.weapon << " at " << c.level;
        EXPECT_EQ(PanelPrice(), c.price) << c.weapon << " at " << c.level;
        Press(kClose);
        ASSERT_EQ(Panels(), 0);
    }
}

TEST_F(CWeaponWindowTest, RowButtonsAnswerInsideThreeQuartersOfTheirPicture) {
    // 110 × 76 at 0.75: 82 × 57, from x = 532 to 614.
    OpenWeapons();
    ASSERT_FLOAT_EQ(FindButton(0)->getContentSize().width, 110.0f);
    // One point left of the button. The touch falls on the row of the equipped weapon, which does
    // nothing.
    Press(engine::Vec2(531, OnRowY(0)));
    EXPECT_EQ(Panels(), 0);
    // The right edge, 28 above the centre, still counts as the button: half of the height of 57 is
    // 28.5.
    Press(engine::Vec2(614, OnRowY(0) + 28));
    EXPECT_EQ(Panels(), 1);

    // Under the panel the tabs narrow to 0.8: 131 × 88 from x = 0.5 to 131.5.
    gm()->AddWeaponLv(GameManager::TYPE_B);
    // Just past the tab's right edge, so the panel stays on the first weapon. The next touch is
    // inside, 44 above the centre and so at the upper limit of a height of 88.
    Press(engine::Vec2(132, RowY(1)));
    EXPECT_EQ(NameAt(372, 799, 91), "UI_weapon_tab_explanation01.png");
    Press(engine::Vec2(131, RowY(1) + 44));
    EXPECT_EQ(NameAt(372, 799, 91), "UI_weapon_tab_explanation02.png");
}

TEST_F(CWeaponWindowTest, UpgradeWithoutTheMoneyIsRefused) {
    // One short of the 500 that the first step costs.
    SetMoney(499);
    OpenWeapons();
    Press(BuyButton(0));
    TakeSounds();
    // Dimmed but not dead: the button still takes the tap and answers with the refusal sound.
    EXPECT_EQ(At(kUpgrade.x, kUpgrade.y, 100)->getOpacity(), 178);
    Tap(*icons_, kUpgrade);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_023.mp3"});
    EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_A), 1);
    EXPECT_EQ(gm()->GetMoney(), 499);
    EXPECT_EQ(PanelLevel(), "UI_common_wh01.png");

    // Enough money arrives while the panel is open.
    SetMoney(500);
    // The panel compares the money with the price again on an update, so the button brightens
    // without being reopened.
    Frame();
    EXPECT_EQ(At(kUpgrade.x, kUpgrade.y, 100)->getOpacity(), 255);
}

TEST_F(CWeaponWindowTest, CloseButtonReturnsToTheListOnTheNextFrame) {
    OpenWeapons();
    Press(BuyButton(0));
    TakeSounds();
    // The touch only asks for the panel to close. It is still there right afterwards and goes with
    // the next update, which is why Tap is used and not Press.
    Tap(*icons_, kClose);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_002.mp3"});
    EXPECT_EQ(Panels(), 1);
    Frame();
    EXPECT_EQ(Panels(), 0);
    EXPECT_EQ(Count("UI_common_list_selected.png"), 0);
    EXPECT_EQ(RowOpacities(), (std::vector<int>{255, 255, 255, 255, 255}));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Tab(i)->isVisible()) << i;
    // Only the panel closes; the weapon window underneath stays open.
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_WEAPON);
    EXPECT_EQ(Count("UI_weapon_title.png"), 1);
}

TEST_F(CWeaponWindowTest, AnotherOwnedWeaponsTabSwitchesThePanel) {
    // A tab switches the panel only to an owned weapon, so the second one has to be owned first.
    gm()->AddWeaponLv(GameManager::TYPE_B);
    OpenWeapons();
    Press(BuyButton(0));
    TakeSounds();
    Press(engine::Vec2(65.5f, RowY(1)));
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_001.mp3"});
    // The old panel must be gone once the new one shows, and so must its selection mark.
    EXPECT_EQ(Panels(), 1);
    EXPECT_EQ(NameAt(372, 799, 91), "UI_weapon_tab_explanation02.png");
    EXPECT_EQ(NameAt(59, 719, 100), "UI_common_list_selected.png");
    EXPECT_EQ(Count("UI_common_list_selected.png"), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Tab(i)->isVisible(), i == 1) << i;
    EXPECT_EQ(RowOpacities(), (std::vector<int>{178, 255, 178, 178, 178}));
    // Switching the panel equips nothing.
    EXPECT_EQ(gm()->GetEquipWeapon(), GameManager::TYPE_A);

    // The tab of the panel's own weapon does nothing.
    engine::Sprite* panel = At(374, 603.5f, 90);
    Press(engine::Vec2(65.5f, RowY(1)));
    EXPECT_EQ(TakeSounds(), Sounds{});
    // The same sprite at the same address shows that the panel was left alone and not built anew.
    EXPECT_EQ(At(374, 603.5f, 90), panel);
}

TEST_F(CWeaponWindowTest, WithAPanelOpenABuyButtonDoesNothing) {
    // Enough for weapon 2 at 1000, so it is the open panel and not the price that stops the
    // purchase.
    SetMoney(5000);
    OpenWeapons();
    Press(BuyButton(0));
    TakeSounds();
    Press(BuyButton(2));
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_C), 0);
    EXPECT_EQ(gm()->GetMoney(), 5000);
    EXPECT_EQ(NameAt(372, 799, 91), "UI_weapon_tab_explanation01.png");
    // Under a panel every buy button is drawn below the gray-outs.
    EXPECT_FLOAT_EQ(FindButton(1)->getGlobalZOrder(), 80.0f);
    // Weapon 1 could be paid for too, yet its row stays gray like the others.
    EXPECT_TRUE(GrayOut(1)->isVisible());

    // Nor does the row of a weapon not owned: the panel stays with its weapon, so that
    // weapon's own tab still does nothing.
    engine::Sprite* panel = At(374, 603.5f, 90);
    // This point lies within the fourth row's tab. If the touch had changed which weapon the panel
    // counts as its own, the next one on row 0 would switch panels and make a sound.
    Press(engine::Vec2(20, OnRowY(3)));
    Press(engine::Vec2(65.5f, RowY(0)));
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(At(374, 603.5f, 90), panel);
}

TEST_F(CWeaponWindowTest, TheCleanerBoughtAtTwentyFiveThousandIsAtLevelFive) {
    SetMoney(25000);
    OpenWeapons();
    // The money covers the price exactly, so the button is already raised above its gray-out.
    EXPECT_FLOAT_EQ(FindButton(4)->getGlobalZOrder(), 91.0f);
    Tap(*icons_, BuyButton(4));
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_003.mp3"});
    EXPECT_EQ(gm()->GetMoney(), 0);
    // This purchase goes from level 0 straight to 5, where the other weapons start at 1.
    EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_E), 5);
    EXPECT_EQ(gm()->GetEquipWeapon(), GameManager::TYPE_E);
    std::vector<std::vector<float>> expected;
    // All five marks are attained at once, so five sparkles appear, from x = 344 to 476 on the
    // last row at 834 - 460 = 374.
    for (int k = 0; k < 5; ++k) expected.push_back({344.0f + 33.0f * static_cast<float>(k), 374, 66});
    EXPECT_EQ(Stars(), expected);
    Frame();
    EXPECT_EQ(Marks(4), "*****");
    EXPECT_EQ(Price(4), "");

    // The same button now opens the panel, which has no further step to offer.
    Press(BuyButton(4));
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_001.mp3"});
    EXPECT_EQ(NameAt(372, 799, 91), "UI_weapon_tab_explanation05.png");
    EXPECT_EQ(PanelPrice(), "-----");
    EXPECT_EQ(PanelLevel(), "UI_common_wh05.png");
    EXPECT_EQ(At(kUpgrade.x, kUpgrade.y, 100)->getOpacity(), 178);

    // Reopened, the list starts with the cleaner owned at the top level: no price to show.
    Press(engine::Vec2(80, 278));
    // The window is built afresh here, so its rows must come out right from the stored levels
    // alone, with no purchase to update them.
    OpenWeapons();
    EXPECT_EQ(Marks(4), "*****");
    EXPECT_EQ(Price(4), "");
    EXPECT_FALSE(RowSoul(4)->isVisible());
    EXPECT_FALSE(GrayOut(4)->isVisible());
    EXPECT_EQ(ButtonName(4), "UI_weapon_button01_equip_off.png");
    EXPECT_EQ(NameAt(57, 374, 91), "UI_weapon_list_equip.png");
}

TEST_F(CWeaponWindowTest, PurchasesStandWhenTheEffectSlotsAreFull) {
    // All but two slots taken: the cleaner gets two of its five sparkles.
    for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i)
        if (i != 7 && i != 200)
            gm()->SetAlphaEffect(i, new CEffect(CEffect::EFFECT_STAR, engine::Vec2(1, 1), 0));
    // Pays for the cleaner and leaves exactly the 500 for weapon 1.
    SetMoney(25000 + 500);
    OpenWeapons();
    Press(BuyButton(4));
    EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_E), 5);
    // A full count also guarantees that slots 7 and 200 are filled before they are read. The lower
    // slot holds the first mark's sparkle and the higher one the second's; the other three are
    // dropped.
    ASSERT_EQ(AlphaEffectCount(), GameManager::EFFECT_SLOTS);
    EXPECT_EQ(gm()->GetAlphaEffectPtr(7)->GetEffectSprite()->getPosition(), engine::Vec2(344, 374));
    EXPECT_EQ(gm()->GetAlphaEffectPtr(200)->GetEffectSprite()->getPosition(), engine::Vec2(377, 374));

    // None left: buying and upgrading still work, without sparkles.
    Press(BuyButton(1));
    EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_B), 1);
    EXPECT_EQ(gm()->GetMoney(), 0);
    // Pays for the first upgrade. The weapon is owned now, so the next press on its button opens
    // the panel.
    SetMoney(500);
    Press(BuyButton(1));
    TakeSounds();
    Tap(*icons_, kUpgrade);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_024.mp3"});
    EXPECT_EQ(gm()->GetWeaponLv(GameManager::TYPE_B), 2);
    // No slot was added to or emptied: the upgrade left the existing effects in place.
    EXPECT_EQ(AlphaEffectCount(), GameManager::EFFECT_SLOTS);
}

TEST_F(CWeaponWindowTest, HelpTextBlinksOffForTheStartOfEachCycle) {
    OpenWeapons();
    engine::Sprite* help = At(320, 281, 91);
    // The sprite is looked up once and kept, because blinking only changes its visibility.
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getPictureName(), "UI_weapon_helptext.png");
    // Quarter-second frames after the 1/60 s one that opened the window: hidden below 0.3 s,
    // shown up to the frame that passes 2 s, then the cycle starts again.
    const bool shown[] = {false, false, true, true, true, true, true, true, true, false, true};
    // Counting from the opening frame, frames 0 and 1 begin at about 0.017 and 0.267 s and are
    // hidden, and frame 2 begins at 0.517 s and is shown. Frame 8 begins at 2.017 s and is still
    // shown; the restart hides only frame 9.
    for (size_t f = 0; f < std::size(shown); ++f) {
        Frame(0.25f);
        EXPECT_EQ(help->isVisible(), shown[f]) << "frame " << f;
    }
}

}  // namespace
}  // namespace ui_test
