// The encyclopedia opened from the menu bar on a real main layer with the HUD: the book icon,
// the arrows' pulse and nudge, the held back button, and closing the window under its ending.
#include "zukan/CZukanWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZukanTestFixture.h"

namespace ui_test {
namespace {

const engine::Vec2 kZukanIcon{480, 181};
const engine::Vec2 kMenuBack{80, 278};
const engine::Vec2 kBack{553, 396};
const engine::Vec2 kLeftArrow{431, 391};
const engine::Vec2 kRightArrow{567, 391};
const engine::Vec2 kFirstIcon{221, 806};
const engine::Vec2 kLastDiaryLabel{356, 457};
const engine::Vec2 kEndingButton{242, 416};
// The menu bar's five icons and the HUD's sprites stay with the scene.
constexpr size_t kMenuAndHud = 5 + 21;

class CZukanWindowTest : public ZukanUiTest {
protected:
    void SetUp() override {
        ZukanUiTest::SetUp();
        if (HasFatalFailure()) return;
        StartHud();
    }
    void Open() {
        Tap(*icons_, kZukanIcon);
        Frame();
        TakeSounds();
    }
    void Press(engine::Vec2 p) {
        Tap(*icons_, p);
        Frame();
    }
    // The arrows: the mirrored one is the right arrow.
    engine::Sprite* Arrow(bool right) const {
        for (engine::Sprite* s : Named("UI_zukan_pagemark.png"))
            if (s->isFlippedX() == right) return s;
        return nullptr;
    }
    int ZukanSprites() const {
        int n = 0;
        for (engine::Sprite* s : Sprites()) n += s->getPictureName().rfind("UI_zukan_", 0) == 0;
        return n;
    }
};

TEST_F(CZukanWindowTest, TheBookIconOpensTheEncyclopediaAndTheBackButtonClosesIt) {
    // The ending flag does not block the book icon, and the window clears it on its first frame.
    gm()->SetIsEndingSprite(true);
    Tap(*icons_, kZukanIcon);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_005.mp3"});
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_ZUKAN);
    EXPECT_EQ(NameAt(480, 181, 70), "UI_common_icon_book_on.png");
    EXPECT_TRUE(At(80, 278, 70)->isVisible());
    EXPECT_TRUE(gm()->GetIsOpenMenu());
    EXPECT_EQ(Count("UI_zukan_BG01.png"), 1);
    Frame();
    EXPECT_FALSE(gm()->GetIsEndingSprite());
    // The money stays where it was: the encyclopedia leaves the white-money flag alone.
    EXPECT_EQ(HudMoney(), "w500");

    Press(kMenuBack);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_002.mp3"});
    EXPECT_EQ(icons_->GetOpenType(), CIconManager::ICON_NONE);
    EXPECT_EQ(NameAt(480, 181, 70), "UI_common_icon_book_off.png");
    EXPECT_EQ(Sprites().size(), kMenuAndHud);
}

TEST_F(CZukanWindowTest, TheArrowsPulseBetweenOneAndOnePointTwoAndNudgeWhenTapped) {
    Open();
    std::vector<float> scales;
    for (int i = 0; i < 100; ++i) {
        Frame();
        ASSERT_EQ(Arrow(false)->getScale(), Arrow(true)->getScale());
        scales.push_back(Arrow(false)->getScale());
    }
    // Down from 1.2 at 0.5 a second to 1.0 in 0.4 s, then back up.
    EXPECT_LT(scales[0], 1.2f);
    EXPECT_EQ(*std::min_element(scales.begin(), scales.end()), 1.0f);
    EXPECT_EQ(*std::max_element(scales.begin(), scales.end()), 1.2f);
    const auto bottom = std::find(scales.begin(), scales.end(), 1.0f) - scales.begin();
    EXPECT_NEAR(static_cast<double>(bottom), 22, 2);
    EXPECT_GT(scales[bottom + 10], scales[bottom]);

    // The left arrow on page 2 nudges right by 20 and back, 8 a frame with a snap within 12.
    Press(kRightArrow);
    for (int i = 0; i < 5; ++i) Frame();
    Tap(*icons_, kLeftArrow);
    EXPECT_EQ(gm()->GetZukanPage(), 1);
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        Frame();
        xs.push_back(Arrow(false)->getPositionX());
    }
    EXPECT_EQ(xs, (std::vector<float>{439, 451, 443, 431, 431}));
}

TEST_F(CZukanWindowTest, TheBackButtonShowsHeldAndActsOnlyWhenReleasedOnIt) {
    Open();
    Press(kFirstIcon);
    ASSERT_TRUE(Named("UI_zukan_neet_button01_off.png").at(0)->isVisible());
    icons_->OnTouchBegan(kBack);
    EXPECT_EQ(Count("UI_zukan_neet_button01_on.png"), 1);
    icons_->OnTouchMoved(engine::Vec2(400, 300));
    EXPECT_EQ(Count("UI_zukan_neet_button01_off.png"), 1);
    // Back over the button without a new touch: it stays released and does nothing.
    icons_->OnTouchMoved(kBack);
    icons_->OnTouchEnded(kBack);
    Frame();
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_001.mp3"});
    EXPECT_EQ(Count("UI_zukan_neetBG02.png"), 1);

    Press(kBack);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_002.mp3"});
    EXPECT_EQ(Count("UI_zukan_neetBG01.png"), 1);
    EXPECT_EQ(Count("UI_zukan_neet_text00_2.png"), 0) << "the detail's sprites are gone";
}

TEST_F(CZukanWindowTest, ClosingTheWindowUnderItsEndingTakesThePictureAndFreesTheMenu) {
    for (int d = 0; d < 16; ++d) gm()->AddDiaryNum();
    gm()->SetPageType(GameManager::DIARY);
    for (int p = 1; p < 4; ++p) gm()->AddPage(1, false);
    Open();
    Press(kLastDiaryLabel);
    Press(kEndingButton);
    ASSERT_EQ(Count("BG07_ending.png"), 1);
    ASSERT_TRUE(gm()->GetIsEndingSprite());
    // The menu bar goes with the scene: its window closes under the picture.
    icons_.reset();
    EXPECT_EQ(Count("BG07_ending.png"), 0);
    EXPECT_EQ(ZukanSprites(), 0);
    EXPECT_FALSE(gm()->GetIsEndingSprite());
    EXPECT_EQ(Sprites().size(), kMenuAndHud);
}

}  // namespace
}  // namespace ui_test
