// The HUD on a real main layer: its layout, the digit rules, the two gauges and the money's
// two places.
#include "ui/CUI.h"

#include <gtest/gtest.h>

#include "UiTestFixture.h"

namespace ui_test {
namespace {

class CUITest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (HasFatalFailure()) return;
        ui_ = std::make_unique<CUI>();
    }

    std::string Level() const { return Digits(1009, 42, 80, 120); }
    std::string NowExp() const { return Digits(1009, 42, 160, 235); }
    std::string NeedExp() const { return Digits(1009, 42, 255, 330); }
    engine::Sprite* Separator() const { return At(245, 1009, 42); }
    // The gauges move with their length, so they are found by picture.
    engine::Sprite* ExpGauge() const { return Named("UI_graph_EXP.png").at(0); }
    engine::Sprite* TimeGauge() const { return Named("UI_graph_TIME.png").at(0); }
    engine::Sprite* FoodIcon() const { return At(298.5f, 942, 42); }

    static void SetLevel(int level) {
        while (gm()->GetSocialReturnLevel() < level) gm()->AddSocialReturnLevel();
    }
};

TEST_F(CUITest, NewGameShowsLevelOneNoExperienceAndFiveHundred) {
    EXPECT_EQ(Sprites().size(), 21u);
    EXPECT_EQ(Level(), "1");
    EXPECT_EQ(NowExp(), "0");
    ASSERT_NE(Separator(), nullptr);
    EXPECT_TRUE(Separator()->isVisible());
    EXPECT_EQ(Separator()->getPictureName(), "UI_common_wh10.png");
    EXPECT_EQ(NeedExp(), "5");
    // Read left to right as the player sees the line.
    EXPECT_EQ(Digits(1009, 42, 0, 640), "10/5");

    // White money right-aligned on the ones place at 517 + 21 × 5.
    EXPECT_EQ(HudMoney(), "w500");
    EXPECT_EQ(NameAt(580, 994, 62), "UI_common_wh05.png");
    EXPECT_EQ(NameAt(601, 994, 62), "UI_common_wh00.png");
    EXPECT_EQ(NameAt(622, 994, 62), "UI_common_wh00.png");

    EXPECT_EQ(NameAt(320, 1026, 41), "UI_common_BG02.png");
    // No experience: a gauge of zero width whose left edge is at 30.
    EXPECT_FLOAT_EQ(ExpGauge()->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(ExpGauge()->getPositionX(), 30.0f);
    EXPECT_FLOAT_EQ(ExpGauge()->getPositionY(), 980.0f);
    // No food served: no icon and no time left.
    ASSERT_NE(FoodIcon(), nullptr);
    EXPECT_FALSE(FoodIcon()->isVisible());
    EXPECT_EQ(At(31, 904, 42), TimeGauge());
    EXPECT_FLOAT_EQ(TimeGauge()->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(TimeGauge()->getScaleY(), 0.0f);
}

TEST_F(CUITest, ExperienceDigitsAreSmallerThanTheLevel) {
    for (float x : {169.0f, 188.0f, 207.0f, 226.0f, 264.0f, 283.0f, 302.0f, 321.0f}) {
        ASSERT_NE(At(x, 1009, 42), nullptr) << x;
        EXPECT_FLOAT_EQ(At(x, 1009, 42)->getScale(), 0.9f) << x;
    }
    EXPECT_FLOAT_EQ(At(112, 1009, 42)->getScale(), 1.0f);
}

TEST_F(CUITest, NumbersHideLeadingZerosAndStayRightAligned) {
    struct Case {
        int level, exp, money;
        const char *lv, *now, *need, *cash;
    };
    const Case cases[] = {
        {1, 0, 0, "1", "0", "5", "w0"},
        {2, 7, 9, "2", "7", "10", "w9"},
        {9, 44, 10, "9", "44", "45", "w10"},
        {10, 9, 99, "10", "9", "50", "w99"},
        {12, 59, 100, "12", "59", "60", "w100"},
        {21, 104, 999, "21", "104", "105", "w999"},
        {40, 199, 1000, "40", "199", "200", "w1000"},
        {98, 9999, 99999, "98", "9999", "490", "w99999"},
        // Four digits show only the last four of a larger number.
        {98, 12345, 100000, "98", "2345", "490", "w100000"},
        {98, 10000, 999999, "98", "0000", "490", "w999999"},
    };
    for (const Case& c : cases) {
        ResetState();
        SetLevel(c.level);
        gm()->AddExp(c.exp);
        SetMoney(c.money);
        ui_->Update(kDt);
        EXPECT_EQ(Level(), c.lv) << c.level;
        EXPECT_EQ(NowExp(), c.now) << c.exp;
        EXPECT_EQ(NeedExp(), c.need) << c.level;
        EXPECT_EQ(HudMoney(), c.cash) << c.money;
        EXPECT_TRUE(Separator()->isVisible());
    }
}

TEST_F(CUITest, LevelNinetyNineHidesTheExperience) {
    SetLevel(99);
    gm()->AddExp(120);
    ui_->Update(kDt);
    EXPECT_EQ(Level(), "99");
    EXPECT_EQ(Digits(1009, 42, 150, 340), "");
    EXPECT_FALSE(Separator()->isVisible());
    EXPECT_FLOAT_EQ(ExpGauge()->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(ExpGauge()->getScaleY(), 0.0f);
}

TEST_F(CUITest, ExperienceGaugeGrowsFromTheLeftEdgeAndCapsWhenFull) {
    struct Case {
        int level, exp;
        float length;  // 292 × share of the level's need
    };
    // Before the mother's level-up has run, experience may reach or pass the need: full.
    const Case cases[] = {{1, 0, 0}, {2, 5, 146}, {4, 5, 73}, {3, 15, 292}, {3, 20, 292}, {50, 1, 1.168f}};
    for (const Case& c : cases) {
        ResetState();
        SetLevel(c.level);
        gm()->AddExp(c.exp);
        ui_->Update(kDt);
        engine::Sprite* gauge = ExpGauge();
        // The picture is two units wide.
        EXPECT_FLOAT_EQ(gauge->getScaleX() * 2.0f, c.length) << c.level << " " << c.exp;
        EXPECT_FLOAT_EQ(gauge->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(gauge->getPositionX() - gauge->getScaleX(), 30.0f);
        EXPECT_FLOAT_EQ(gauge->getPositionY(), 980.0f);
    }
}

TEST_F(CUITest, FoodTimeGaugeShowsTheShareLeftAndTheServedFood) {
    gm()->SetNowSelectFood(GameManager::DRINK);
    gm()->SetCanCreateNeet(true);
    gm()->SetCreateStartTime();
    gm()->SetCreateTimeMax(900);
    struct Step {
        int elapsed;
        float length;
    };
    // Past its end the spawner has not yet closed the window: empty, never flipped.
    const Step steps[] = {{0, 292}, {450, 146}, {675, 73}, {899, 292.0f / 900.0f}, {900, 0}, {1000, 0}};
    for (const Step& s : steps) {
        clock_ = kStartClock + s.elapsed;
        ui_->Update(kDt);
        ASSERT_TRUE(FoodIcon()->isVisible());
        EXPECT_EQ(FoodIcon()->getPictureName(), "UI_esa_tab_icon03_on.png");
        engine::Sprite* gauge = TimeGauge();
        EXPECT_NEAR(gauge->getScaleX() * 2.0f, s.length, 1e-3f) << s.elapsed;
        EXPECT_FLOAT_EQ(gauge->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(gauge->getPositionX() - gauge->getScaleX(), 30.0f);
        EXPECT_FLOAT_EQ(gauge->getPositionY(), 904.0f);
    }

    gm()->SetCanCreateNeet(false);
    ui_->Update(kDt);
    EXPECT_FALSE(FoodIcon()->isVisible());
    EXPECT_EQ(At(31, 904, 42), TimeGauge());
    EXPECT_FLOAT_EQ(TimeGauge()->getScaleX(), 0.0f);
}

TEST_F(CUITest, FoodIconFollowsTheFoodServed) {
    gm()->SetCanCreateNeet(true);
    gm()->SetCreateTimeMax(900);
    gm()->SetCreateStartTime();
    const char* const icons[] = {"UI_esa_tab_icon01_on.png", "UI_esa_tab_icon02_on.png",
                                 "UI_esa_tab_icon03_on.png", "UI_esa_tab_icon04_on.png",
                                 "UI_esa_tab_icon05_on.png"};
    for (int f = 0; f < 5; ++f) {
        gm()->SetNowSelectFood(static_cast<GameManager::FOOD_TYPE>(f));
        ui_->Update(kDt);
        EXPECT_EQ(FoodIcon()->getPictureName(), icons[f]);
        EXPECT_TRUE(FoodIcon()->isVisible());
    }
}

TEST_F(CUITest, FoodIconIsShownAtCreationWhileAFoodIsServed) {
    ui_.reset();
    gm()->SetNowSelectFood(GameManager::BOOK);
    gm()->SetCanCreateNeet(true);
    gm()->SetCreateTimeMax(28800);
    gm()->SetCreateStartTime();
    // A second HUD on the same layer: read the newest sprites.
    auto hud = std::make_unique<CUI>();
    engine::Sprite* icon = Named("UI_esa_tab_icon05_on.png").back();
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FLOAT_EQ(Named("UI_graph_TIME.png").back()->getScaleX(), 146.0f);
}

TEST_F(CUITest, MoneyMovesIntoTheWindowHeaderInBlack) {
    gm()->SetWhiteMoney(false);
    ui_->Update(kDt);
    EXPECT_EQ(HudMoney(), "b500");
    EXPECT_EQ(NameAt(551, 932, 62), "UI_common_bl05.png");
    EXPECT_EQ(NameAt(572, 932, 62), "UI_common_bl00.png");
    EXPECT_EQ(NameAt(593, 932, 62), "UI_common_bl00.png");
    // The hidden leading digits move too, so a growing sum stays in the header.
    EXPECT_NE(At(488, 932, 62), nullptr);

    gm()->SetWhiteMoney(true);
    ui_->Update(kDt);
    EXPECT_EQ(HudMoney(), "w500");
    EXPECT_NE(At(517, 994, 62), nullptr);
}

TEST_F(CUITest, GraphProgressCapsAtOneButHasNoFloor) {
    struct Case {
        float value, max, expected;
    };
    const Case cases[] = {{0, 5, 0}, {5, 10, 0.5f}, {10, 10, 1}, {11, 10, 1}, {-3, 6, -0.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CUI::GetGraphProgress(c.value, c.max), c.expected);
}

}  // namespace
}  // namespace ui_test
