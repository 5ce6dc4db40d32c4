// The food window and its quantity window, opened from the menu bar on a real main layer with
// the HUD: the list, the tabs, the quantity rules and buttons, and what a purchase starts.
#include "ui/CFoodWindow.h"

#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "ui/CFoodNumWindow.h"

namespace ui_test {
namespace {

// Touch points that also serve as sprite positions: Button() looks up the picture at the same
// point the tests press.
const engine::Vec2 kFoodIcon{320, 181};
const engine::Vec2 kPlus{560, 626};
const engine::Vec2 kMinus{170, 626};
const engine::Vec2 kCancel{504, 365};
const engine::Vec2 kBuy{371, 448};

// The centre of a row, counted from the top: 833, 718, 603, 488, 373. The food constants are
// passed as the index too, so their order must match the list.
float RowY(int i) {
    return 833.0f - 115.0f * static_cast<float>(i);
}

// Touches go through icons_, the menu bar's manager, rather than to a window directly, and results
// are read from the sprites on screen, the sounds played and the game state in gm().
class CFoodWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the HUD would start on a half-built fixture.
        if (HasFatalFailure()) return;
        StartHud();
    }

    // The opening sounds are dropped here so that a test's first sound check sees only what it did
    // itself.
    void OpenFood() {
        Tap(*icons_, kFoodIcon);
        Frame();
        TakeSounds();
    }
    // A row of the list, tapped in its middle; then one frame, so the buttons show their state.
    void OpenQuantity(int food) {
        Tap(*icons_, engine::Vec2(320, RowY(food)));
        Frame();
    }
    // The frame lets the buttons, digits and closing windows catch up. Tests that must look before
    // that frame call Tap alone.
    void Press(engine::Vec2 p) {
        Tap(*icons_, p);
        Frame();
    }

    engine::Sprite* Row(int i) const { return At(320, RowY(i), 80); }
    engine::Sprite* Tab(int i) const { return At(65.5f, RowY(i), 90); }
    engine::Sprite* Button(engine::Vec2 p) const { return At(p.x, p.y, 100); }
    // The digits drawn, as text. They mean nothing without the unit picture beside them: 15 and 30
    // are minutes, 1, 4 and 8 are hours.
    std::string Duration() const { return Digits(563, 100, 490, 520); }
    std::string DurationUnit() const { return NameAt(555, 564, 100); }
    std::string Price() const { return Digits(514, 100, 480, 560); }
    // The pictures of the five quantity slots from left to right, at x = 250, 310, 370, 430 and
    // 490, between the minus and plus buttons.
    std::vector<std::string> Slots() const {
        std::vector<std::string> names;
        for (int i = 0; i < 5; ++i) names.push_back(NameAt(250.0f + 60.0f * static_cast<float>(i), 626, 100));
        return names;
    }
    // Needs the list on screen, since every row found is dereferenced.
    std::vector<int> RowOpacities() const {
        std::vector<int> o;
        for (int i = 0; i < 5; ++i) o.push_back(Row(i)->getOpacity());
        return o;
    }
    // Counts open quantity windows by their background picture, so 1 after a switch of food also
    // shows that the old window is gone.
    int Panels() const { return Count("UI_common_TabBG02.png"); }
};

TEST_F(CFoodWindowTest, ListShowsTheFiveFoodsUnderTheTitle) {
    OpenFood();
    engine::Sprite* bg = At(321, 568, 60);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getPictureName(), "UI_common_BG01.png");
    EXPECT_TRUE(bg->isSheetFrame());
    EXPECT_EQ(NameAt(57, 933, 61), "UI_esa_title.png");
    EXPECT_EQ(NameAt(454, 932, 100), "UI_common_icon_spirit.png");
    const char* const rows[] = {"UI_esa_list01.png", "UI_esa_list02.png", "UI_esa_list03.png",
                                "UI_esa_list04.png", "UI_esa_list05.png"};
    const char* const tabs[] = {"UI_esa_tab01.png", "UI_esa_tab02.png", "UI_esa_tab03.png",
                                "UI_esa_tab04.png", "UI_esa_tab05.png"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(Row(i), nullptr) << i;
        EXPECT_EQ(Row(i)->getPictureName(), rows[i]);
        EXPECT_EQ(Row(i)->getOpacity(), 255);
        // The tabs exist as soon as the list does but stay hidden until a quantity window covers
        // the rows.
        ASSERT_NE(Tab(i), nullptr) << i;
        EXPECT_EQ(Tab(i)->getPictureName(), tabs[i]);
        EXPECT_FALSE(Tab(i)->isVisible());
    }
    EXPECT_EQ(Panels(), 0);
}

TEST_F(CFoodWindowTest, RowOpensItsQuantityWindowAndTabsSwitchFood) {
    OpenFood();
    OpenQuantity(GameManager::DVD);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_001.mp3"});
    EXPECT_TRUE(Tab(3)->isVisible());
    // 178 is the dimmed opacity; the row of the open food, here the fourth, keeps 255.
    EXPECT_EQ(RowOpacities(), (std::vector<int>{178, 178, 178, 255, 178}));
    EXPECT_EQ(NameAt(374, 603.5f, 90), "UI_common_TabBG02.png");
    EXPECT_EQ(NameAt(372, 798, 91), "UI_esa_tab_explanation04.png");
    EXPECT_EQ(NameAt(372, 558, 91), "UI_esa_tab_explanation06.png");
    // The marker sits one above the row's centre: 488 + 1 for the DVD here, 718 + 1 for the potato
    // below.
    EXPECT_EQ(NameAt(59, 489, 91), "UI_common_list_selected.png");
    EXPECT_EQ(Button(kPlus)->getPictureName(), "UI_esa_tab_button02_off.png");
    EXPECT_EQ(Button(kMinus)->getPictureName(), "UI_esa_tab_button01_off.png");
    EXPECT_EQ(Button(kCancel)->getPictureName(), "UI_common_tab_button_off.png");
    EXPECT_EQ(Button(kBuy)->getPictureName(), "UI_esa_tab_button03_off.png");
    EXPECT_EQ(Price(), "50");

    // The potato tab, at the left end of its row.
    Press(engine::Vec2(65.5f, RowY(1)));
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_001.mp3"});
    EXPECT_EQ(Panels(), 1);
    EXPECT_EQ(NameAt(372, 798, 91), "UI_esa_tab_explanation02.png");
    EXPECT_EQ(NameAt(59, 719, 91), "UI_common_list_selected.png");
    EXPECT_EQ(Count("UI_common_list_selected.png"), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Tab(i)->isVisible(), i == 1) << i;
    EXPECT_EQ(RowOpacities(), (std::vector<int>{178, 255, 178, 178, 178}));
    EXPECT_EQ(Price(), "10");

    // The tab of the food already open does nothing.
    engine::Sprite* panel = At(374, 603.5f, 90);
    Press(engine::Vec2(65.5f, RowY(1)));
    EXPECT_EQ(TakeSounds(), Sounds{});
    // Comparing the sprite itself, not its picture name, shows that the window was left alone; a
    // rebuilt one would look the same.
    EXPECT_EQ(At(374, 603.5f, 90), panel);
}

TEST_F(CFoodWindowTest, RowOpensOnlyWhenTheTouchEndsOnIt) {
    OpenFood();
    // The row's rectangle is twice its width: 1080 wide around x = 320.
    icons_->OnTouchBegan(engine::Vec2(20, RowY(2)));
    // The row's centre is at 603, so this release at 547 falls just below it, while 658 in the
    // second try is still inside. Both touches begin at x = 20, far from the release, which shows
    // that the two points need not be close.
    icons_->OnTouchEnded(engine::Vec2(320, RowY(2) - 56));
    EXPECT_EQ(Panels(), 0);
    EXPECT_EQ(TakeSounds(), Sounds{});
    icons_->OnTouchBegan(engine::Vec2(20, RowY(2)));
    icons_->OnTouchEnded(engine::Vec2(620, RowY(2) + 55));
    EXPECT_EQ(Panels(), 1);
    EXPECT_EQ(NameAt(372, 798, 91), "UI_esa_tab_explanation03.png");
}

TEST_F(CFoodWindowTest, BuyingWaterForFifteenMinutesStartsTheArrivalWindow) {
    gm()->AddCreateNeetCount();
    OpenFood();
    OpenQuantity(GameManager::WATER);
    EXPECT_EQ(Duration(), "15");
    EXPECT_EQ(DurationUnit(), "UI_esa_tab_explanation07.png");
    EXPECT_EQ(Price(), "0");
    TakeSounds();

    // Tap without a frame: the purchase must be in the game state at once, while the windows close
    // only on the frame after.
    Tap(*icons_, kBuy);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_022.mp3"});
    EXPECT_TRUE(gm()->GetCanCreateNeet());
    EXPECT_EQ(gm()->GetCreateStartTime(), kStartClock);
    // In seconds: 15 × 60.
    EXPECT_EQ(gm()->GetCreateTimeMax(), 900);
    EXPECT_EQ(gm()->GetCreateNeetCount(), 1);
    EXPECT_EQ(gm()->GetNowSelectFood(), GameManager::WATER);
    EXPECT_EQ(gm()->GetMoney(), 500);

    // Both windows close by themselves on the next frame, without the back sound.
    Frame();
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(Count("UI_common_BG01.png"), 0);
    EXPECT_EQ(Panels(), 0);
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);
    EXPECT_FALSE(gm()->GetIsOpenMenu());
    EXPECT_FALSE(At(80, 278, 70)->isVisible());
    EXPECT_EQ(NameAt(320, 181, 70), "UI_common_icon_feed_off.png");

    // The HUD: the water icon, a full time gauge that shrinks, the money back in white.
    EXPECT_EQ(HudMoney(), "w500");
    engine::Sprite* icon = At(298.5f, 942, 42);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getPictureName(), "UI_esa_tab_icon01_on.png");
    // The same gauge sprite is followed through the clock changes below, so it has to be resized
    // in place.
    engine::Sprite* gauge = Named("UI_graph_TIME.png").at(0);
    EXPECT_FLOAT_EQ(gauge->getScaleX(), 146.0f);
    // 300 of 900 seconds gone leaves two thirds, a scale of about 97.3. The next 600 use up the
    // rest and bring it to exactly 0.
    clock_ += 300;
    Frame();
    EXPECT_FLOAT_EQ(gauge->getScaleX(), 146.0f * (600.0f / 900.0f));
    clock_ += 600;
    Frame();
    EXPECT_FLOAT_EQ(gauge->getScaleX(), 0.0f);
}

TEST_F(CFoodWindowTest, BuyingWithExactlyThePriceLeavesNothing) {
    struct Case {
        int food, quantity, money, duration;
    };
    // Money is the unit price times the quantity: book 200, potato 10, drink 20, DVD 50. The
    // duration follows the quantity alone: 900, 1800, 3600, 14400 and 28800 seconds for 1 to 5.
    const Case cases[] = {
        {GameManager::BOOK, 1, 200, 900},    {GameManager::BOOK, 3, 600, 3600},
        {GameManager::BOOK, 5, 1000, 28800}, {GameManager::POTATO, 2, 20, 1800},
        {GameManager::DRINK, 4, 80, 14400},  {GameManager::DVD, 1, 50, 900},
    };
    OpenFood();
    for (const Case& c : cases) {
        SetMoney(c.money);
        // Stored before the window opens, because the window starts from the quantity kept in the
        // game state.
        gm()->SetFoodSelectNum(c.food, c.quantity);
        // A purchase closes the whole menu, so from the second case on the list has to be opened
        // again.
        if (icons_->GetOpenType() != CIconManager::ICON_FOOD) OpenFood();
        OpenQuantity(c.food);
        // The edge being tested: money equal to the price still counts as enough. With a dimmed
        // button the purchase checks below would mean nothing, so the test stops here.
        ASSERT_EQ(Button(kBuy)->getOpacity(), 255) << c.food << " × " << c.quantity;
        TakeSounds();
        Press(kBuy);
        EXPECT_EQ(TakeSounds(), Sounds{"SYS_022.mp3"});
        EXPECT_EQ(gm()->GetMoney(), 0);
        EXPECT_EQ(gm()->GetNowSelectFood(), c.food);
        EXPECT_EQ(gm()->GetCreateTimeMax(), c.duration);
        EXPECT_EQ(gm()->GetFoodSelectNum(c.food), c.quantity);
        EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);
    }
}

TEST_F(CFoodWindowTest, QuantityIsLoweredToWhatTheMoneyPays) {
    struct Case {
        int food, stored, money, expected;
        std::vector<std::string> slots;
    };
    // The picture of a slot the money does not reach.
    const std::string out = "UI_esa_tab_icon_off.png";
    // The expected quantity is the money divided by the unit price, rounded down: 450 / 200 gives
    // 2 books and 249 / 50 gives 4 DVDs. It does not go below 1, so a potato with no money stays
    // at 1 with every slot out of reach. A stored quantity that is affordable is kept, and free
    // water keeps its 5.
    const Case cases[] = {
        {GameManager::BOOK,
         5,
         450,
         2,
         {"UI_esa_tab_icon05_on.png", "UI_esa_tab_icon05_on.png", out, out, out}},
        {GameManager::POTATO, 3, 0, 1, {out, out, out, out, out}},
        {GameManager::DVD,
         4,
         200,
         4,
         {"UI_esa_tab_icon04_on.png", "UI_esa_tab_icon04_on.png", "UI_esa_tab_icon04_on.png",
          "UI_esa_tab_icon04_on.png", out}},
        {GameManager::DVD,
         5,
         249,
         4,
         {"UI_esa_tab_icon04_on.png", "UI_esa_tab_icon04_on.png", "UI_esa_tab_icon04_on.png",
          "UI_esa_tab_icon04_on.png", out}},
        {GameManager::WATER,
         5,
         0,
         5,
         {"UI_esa_tab_icon01_on.png", "UI_esa_tab_icon01_on.png", "UI_esa_tab_icon01_on.png",
          "UI_esa_tab_icon01_on.png", "UI_esa_tab_icon01_on.png"}},
        // Affordable: kept, and the slots above it offered by slot number.
        {GameManager::DRINK,
         2,
         100,
         2,
         {"UI_esa_tab_icon03_on.png", "UI_esa_tab_icon03_on.png", "UI_esa_tab_icon03_off.png",
          "UI_esa_tab_icon04_off.png", "UI_esa_tab_icon05_off.png"}},
    };
    OpenFood();
    for (const Case& c : cases) {
        SetMoney(c.money);
        gm()->SetFoodSelectNum(c.food, c.stored);
        OpenQuantity(c.food);
        // Opening the window is enough to write the lowered quantity back to the game state; no
        // button has been pressed yet.
        EXPECT_EQ(gm()->GetFoodSelectNum(c.food), c.expected) << c.food << " " << c.stored << " " << c.money;
        EXPECT_EQ(Slots(), c.slots) << c.food << " " << c.stored << " " << c.money;
        // Closes the quantity window but not the list, so the next case can tap its row straight
        // away.
        Press(kCancel);
        ASSERT_EQ(Panels(), 0);
    }
}

TEST_F(CFoodWindowTest, DurationDigitsFollowTheQuantity) {
    struct Step {
        const char* duration;
        const char* unit;
    };
    // Indexed by quantity - 1. The unit picture changes between 30 minutes and 1 hour.
    const Step steps[] = {
        {"15", "UI_esa_tab_explanation07.png"}, {"30", "UI_esa_tab_explanation07.png"},
        {"1", "UI_esa_tab_explanation08.png"},  {"4", "UI_esa_tab_explanation08.png"},
        {"8", "UI_esa_tab_explanation08.png"},
    };
    // Water is free: every quantity is in reach with no money.
    SetMoney(0);
    OpenFood();
    OpenQuantity(GameManager::WATER);
    TakeSounds();
    for (int q = 1; q <= 5; ++q) {
        EXPECT_EQ(gm()->GetFoodSelectNum(GameManager::WATER), q);
        EXPECT_EQ(Duration(), steps[q - 1].duration) << q;
        EXPECT_EQ(DurationUnit(), steps[q - 1].unit) << q;
        EXPECT_EQ(Price(), "0");
        // No press in the last round, so the loop ends at 5 with the refusal still to be tested.
        if (q < 5) {
            Press(kPlus);
            EXPECT_EQ(TakeSounds(), Sounds{"SYS_001.mp3"});
        }
    }
    // At 5 the plus button is dimmed: refused at once, and nothing above 5 is offered.
    EXPECT_EQ(Button(kPlus)->getOpacity(), 178);
    Press(kPlus);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_023.mp3"});
    EXPECT_EQ(gm()->GetFoodSelectNum(GameManager::WATER), 5);

    // Four presses, from 5 down to 1, the lower limit, where minus is dimmed in its turn.
    for (int q = 5; q > 1; --q) Press(kMinus);
    EXPECT_EQ(gm()->GetFoodSelectNum(GameManager::WATER), 1);
    EXPECT_EQ(Duration(), "15");
    EXPECT_EQ(Button(kMinus)->getOpacity(), 178);
    TakeSounds();
    Press(kMinus);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_023.mp3"});
    EXPECT_EQ(gm()->GetFoodSelectNum(GameManager::WATER), 1);
}

TEST_F(CFoodWindowTest, ButtonsDimAndRefuseWhatTheMoneyCannotPay) {
    // With no money the quantity rests at 1, so plus, minus and buy are all dimmed and cancel is
    // the one way on. The price of that one potato is still shown.
    SetMoney(0);
    OpenFood();
    OpenQuantity(GameManager::POTATO);
    TakeSounds();
    EXPECT_EQ(Button(kPlus)->getOpacity(), 178);
    EXPECT_EQ(Button(kMinus)->getOpacity(), 178);
    EXPECT_EQ(Button(kBuy)->getOpacity(), 178);
    EXPECT_EQ(Button(kCancel)->getOpacity(), 255);
    EXPECT_EQ(Price(), "10");

    // A dimmed button answers on touch and forgets it: the release buys nothing.
    for (engine::Vec2 button : {kBuy, kPlus, kMinus}) {
        icons_->OnTouchBegan(button);
        EXPECT_EQ(TakeSounds(), Sounds{"SYS_023.mp3"});
        // The refused button must not change to its pressed picture either; those names end in
        // "_on" before the extension.
        EXPECT_EQ(Button(button)->getPictureName().find("_on."), std::string::npos);
        icons_->OnTouchEnded(button);
        EXPECT_EQ(TakeSounds(), Sounds{});
    }
    EXPECT_FALSE(gm()->GetCanCreateNeet());
    EXPECT_EQ(gm()->GetFoodSelectNum(GameManager::POTATO), 1);

    // 30 pays for up to three potatoes.
    SetMoney(30);
    // The buttons take up a change of money on the next frame, without the window being reopened.
    Frame();
    EXPECT_EQ(Button(kPlus)->getOpacity(), 255);
    EXPECT_EQ(Button(kBuy)->getOpacity(), 255);
    // Still dimmed with money in hand, since minus depends on the quantity, which is 1.
    EXPECT_EQ(Button(kMinus)->getOpacity(), 178);
    Press(kPlus);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_001.mp3"});
    EXPECT_EQ(Price(), "20");
    // Three kinds of slot at once: two chosen, the third affordable at 30 but not chosen, the last
    // two beyond the money.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"UI_esa_tab_icon02_on.png", "UI_esa_tab_icon02_on.png",
                                                 "UI_esa_tab_icon03_off.png", "UI_esa_tab_icon_off.png",
                                                 "UI_esa_tab_icon_off.png"}));
    EXPECT_EQ(Button(kMinus)->getOpacity(), 255);
    Press(kPlus);
    EXPECT_EQ(Price(), "30");
    EXPECT_EQ(Duration(), "1");
    // A fourth potato would bring the price to 40, so plus dims at 3, well before the limit of 5.
    EXPECT_EQ(Button(kPlus)->getOpacity(), 178);
    TakeSounds();
    Press(kPlus);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_023.mp3"});
    EXPECT_EQ(gm()->GetFoodSelectNum(GameManager::POTATO), 3);

    // Money spent elsewhere while the window is open: the buy button dims and refuses.
    SetMoney(29);
    Frame();
    // Three potatoes still cost 30, one more than is left.
    EXPECT_EQ(Button(kBuy)->getOpacity(), 178);
    Press(kBuy);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_023.mp3"});
    EXPECT_FALSE(gm()->GetCanCreateNeet());
    EXPECT_EQ(gm()->GetMoney(), 29);
}

TEST_F(CFoodWindowTest, APressedButtonActsOnlyWhenReleasedOnIt) {
    OpenFood();
    OpenQuantity(GameManager::POTATO);
    TakeSounds();
    icons_->OnTouchBegan(kPlus);
    EXPECT_EQ(Button(kPlus)->getPictureName(), "UI_esa_tab_button02_on.png");
    // 74 above the button's centre, well outside its touch area, so it drops its pressed picture
    // while the finger is still down.
    icons_->OnTouchMoved(engine::Vec2(560, 700));
    EXPECT_EQ(Button(kPlus)->getPictureName(), "UI_esa_tab_button02_off.png");
    icons_->OnTouchEnded(engine::Vec2(560, 700));
    EXPECT_EQ(TakeSounds(), Sounds{});
    EXPECT_EQ(gm()->GetFoodSelectNum(GameManager::POTATO), 1);

    // The touch stays with its button: back on it, the release acts.
    icons_->OnTouchBegan(kPlus);
    icons_->OnTouchMoved(engine::Vec2(560, 700));
    icons_->OnTouchEnded(kPlus);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_001.mp3"});
    EXPECT_EQ(gm()->GetFoodSelectNum(GameManager::POTATO), 2);
    EXPECT_EQ(Button(kPlus)->getPictureName(), "UI_esa_tab_button02_off.png");
    // At 2 the minus button is enabled again.
    Frame();

    const struct {
        engine::Vec2 at;
        const char* pressed;
    } buttons[] = {{kMinus, "UI_esa_tab_button01_on.png"},
                   {kCancel, "UI_common_tab_button_on.png"},
                   {kBuy, "UI_esa_tab_button03_on.png"}};
    // Quantity 2 matters here: at 1 the minus button would be dimmed and would refuse the touch
    // instead of showing its pressed picture. The release at y = 1100 is far from all three
    // buttons.
    for (const auto& b : buttons) {
        icons_->OnTouchBegan(b.at);
        EXPECT_EQ(Button(b.at)->getPictureName(), b.pressed);
        icons_->OnTouchEnded(engine::Vec2(320, 1100));
        EXPECT_EQ(Button(b.at)->getPictureName().find("_on."), std::string::npos);
    }
    EXPECT_EQ(TakeSounds(), Sounds{});
}

TEST_F(CFoodWindowTest, PlusAndMinusAnswerALittleOutsideTheirPicture) {
    // 64 × 64 at 1.2: 76 square around the centre; cancel and buy only their own picture.
    OpenFood();
    OpenQuantity(GameManager::WATER);
    // The offsets below rest on this width: 64 × 1.2 / 2 = 38.4, so 38 from the centre still hits
    // and 39 misses.
    ASSERT_FLOAT_EQ(Button(kPlus)->getContentSize().width, 64.0f);
    TakeSounds();
    Press(engine::Vec2(kPlus.x + 38, kPlus.y + 38));
    EXPECT_EQ(gm()->GetFoodSelectNum(GameManager::WATER), 2);
    Press(engine::Vec2(kPlus.x + 39, kPlus.y));
    EXPECT_EQ(gm()->GetFoodSelectNum(GameManager::WATER), 2);
    Press(engine::Vec2(kMinus.x - 38, kMinus.y - 38));
    EXPECT_EQ(gm()->GetFoodSelectNum(GameManager::WATER), 1);
    // Three presses but two sounds: the one that missed is silent, unlike a press on a dimmed
    // button.
    EXPECT_EQ(TakeSounds(), (Sounds{"SYS_001.mp3", "SYS_001.mp3"}));
    // 130 × 60: a point just past its edge is no cancel.
    Press(engine::Vec2(kCancel.x + 66, kCancel.y));
    // Half of 130 is 65, so 66 from the centre misses by one, and the quantity window stays open.
    EXPECT_EQ(Panels(), 1);
    EXPECT_EQ(TakeSounds(), Sounds{});
}

TEST_F(CFoodWindowTest, CancelReturnsToTheList) {
    OpenFood();
    OpenQuantity(GameManager::DRINK);
    TakeSounds();
    Tap(*icons_, kCancel);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_002.mp3"});
    Frame();
    EXPECT_EQ(Panels(), 0);
    EXPECT_EQ(Count("UI_esa_tab_explanation03.png"), 0);
    EXPECT_EQ(RowOpacities(), (std::vector<int>{255, 255, 255, 255, 255}));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Tab(i)->isVisible());
    EXPECT_EQ(Count("UI_esa_title.png"), 1);
    // Cancel goes back one step: the quantity window is gone while the list and the menu stay
    // open.
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_FOOD);
    EXPECT_TRUE(gm()->GetIsOpenMenu());
    // The money keeps its "b" digits while the menu is open; they turn to "w" once a purchase has
    // closed it.
    EXPECT_EQ(HudMoney(), "b500");
    EXPECT_FALSE(gm()->GetCanCreateNeet());

    // The list works again.
    OpenQuantity(GameManager::BOOK);
    EXPECT_EQ(NameAt(372, 798, 91), "UI_esa_tab_explanation05.png");
}

TEST_F(CFoodWindowTest, APurchaseReplacesTheFoodBeingServed) {
    gm()->SetFoodSelectNum(GameManager::POTATO, 2);
    OpenFood();
    OpenQuantity(GameManager::POTATO);
    Press(kBuy);
    ASSERT_EQ(gm()->GetCreateTimeMax(), 1800);
    // Moves the clock so that the second purchase's start time differs from the first one's.
    clock_ += 100;
    // A purchase leaves this count at 1, so raising it in between shows that the second purchase
    // sets it again.
    gm()->AddCreateNeetCount();
    OpenFood();
    OpenQuantity(GameManager::DVD);
    Press(kBuy);
    EXPECT_EQ(gm()->GetNowSelectFood(), GameManager::DVD);
    EXPECT_EQ(gm()->GetCreateStartTime(), kStartClock + 100);
    // The new duration stands alone: nothing of the potatoes' remaining 1700 seconds is added to
    // it.
    EXPECT_EQ(gm()->GetCreateTimeMax(), 900);
    EXPECT_EQ(gm()->GetCreateNeetCount(), 1);
    // Both purchases are paid in full, 430 left, with nothing given back for the potatoes cut
    // short.
    EXPECT_EQ(gm()->GetMoney(), 500 - 20 - 50);
    EXPECT_EQ(NameAt(298.5f, 942, 42), "UI_esa_tab_icon04_on.png");
}

}  // namespace
}  // namespace ui_test
