// Every control answers where it is drawn: a tap half a point inside each edge of its hit
// rectangle acts, half a point outside does not. The rectangles are worked out here from the
// sprite's place, its picture's size and the factors the layout gives, not read from the game,
// so a control whose factor drifts (an arrow's 1.5, the ending button's 0.8 × 0.9) fails.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ZukanTestFixture.h"
#include "ui/CFoodWindow.h"
#include "ui/CWeaponWindow.h"
#include "zukan/CZukanWindow.h"

namespace ui_test {
namespace {

const engine::Vec2 kWeaponIcon{160, 181}, kFoodIcon{320, 181}, kBookIcon{480, 181}, kOptionIcon{590, 918};
const engine::Vec2 kFirstRow{320, 833}, kLastDiaryLabel{356, 457};

class HitEdgeTest : public ZukanUiTest {
public:
    // The table's steps below reach the fixture's menu bar and state.
    using UiTest::At;
    using UiTest::gm;
    using UiTest::icons_;
    void SetUp() override {
        ZukanUiTest::SetUp();
        if (HasFatalFailure()) return;
        gm()->DelHelp();  // the new game's tutorial would take the touches
        StartHud();
    }
    // A new game with no window, as each probe starts from.
    void Restart() {
        icons_.reset();
        ui_.reset();
        ClearEffects();
        ResetState();
        gm()->DelHelp();
        // The first pages, as a new game stores them.
        gm()->AddPage(0, true);
        gm()->AddPage(0, false);
        StartHud();
        Frame();
    }
    void Press(engine::Vec2 p) {
        Tap(*icons_, p);
        Frame();
    }
    engine::Sprite* Find(const std::string& name, float x, float y) const {
        for (engine::Sprite* s : Named(name))
            if (s->getPositionX() == x && s->getPositionY() == y) return s;
        return nullptr;
    }
    CZukanWindow* Zukan() const { return dynamic_cast<CZukanWindow*>(icons_->GetWindow()); }
    CFoodWindow* Food() const { return dynamic_cast<CFoodWindow*>(icons_->GetWindow()); }
    CWeaponWindow* Weapon() const { return dynamic_cast<CWeaponWindow*>(icons_->GetWindow()); }
};

struct Control {
    const char* name;
    // Brings the control on screen from a new game and returns its sprite.
    std::function<engine::Sprite*(HitEdgeTest&)> show;
    float fx, fy;  // the layout's factors on the picture's size
    std::function<bool(HitEdgeTest&)> acted;
    // Where along the left and right edges to tap, from the bottom (0) to the top (1): away from
    // another control that lies over an edge.
    float along = 0.5f;
};

struct Probe {
    const char* where;
    engine::Vec2 at;
    bool inside;
};

// Half a point in and out of each edge, at the middle of the other axis. Probes off the screen
// are left out: no finger lands there.
std::vector<Probe> ProbesOf(engine::Sprite* s, float fx, float fy, float along) {
    const engine::Vec2 p = s->getPosition();
    const engine::Size size = s->getContentSize();
    // Whole points, halved in whole points: the rectangles' arithmetic.
    const int w = static_cast<int>(size.width * fx), h = static_cast<int>(size.height * fy);
    const int halfW = w / 2, halfH = h / 2;
    const float left = p.x - static_cast<float>(halfW), bottom = p.y - static_cast<float>(halfH);
    const float right = left + static_cast<float>(w), top = bottom + static_cast<float>(h);
    const float cx = (left + right) / 2, cy = bottom + (top - bottom) * along;
    std::vector<Probe> all = {
        {"left, inside", {left + 0.5f, cy}, true},     {"left, outside", {left - 0.5f, cy}, false},
        {"right, inside", {right - 0.5f, cy}, true},   {"right, outside", {right + 0.5f, cy}, false},
        {"bottom, inside", {cx, bottom + 0.5f}, true}, {"bottom, outside", {cx, bottom - 0.5f}, false},
        {"top, inside", {cx, top - 0.5f}, true},       {"top, outside", {cx, top + 0.5f}, false},
    };
    std::vector<Probe> out;
    for (const Probe& pr : all)
        if (pr.at.x >= 0 && pr.at.x <= 640 && pr.at.y >= 0 && pr.at.y <= 1136) out.push_back(pr);
    return out;
}

std::vector<Control> Controls() {
    using T = HitEdgeTest;
    auto openFood = [](T& t) { t.Press(kFoodIcon); };
    auto openQuantity = [openFood](T& t) {
        openFood(t);
        t.Press(kFirstRow);
    };
    auto openZukan = [](T& t) { t.Press(kBookIcon); };
    return {
        // The menu bar: half size for the three icons, 1.5 for options, 0.6 for back.
        {"weapon icon", [](T& t) { return t.Find("UI_common_icon_weapon_off.png", 160, 181); }, 0.5f, 0.5f,
         [](T& t) { return t.icons_->GetOpenType() == CIconManager::ICON_WEAPON; }},
        {"food icon", [](T& t) { return t.Find("UI_common_icon_feed_off.png", 320, 181); }, 0.5f, 0.5f,
         [](T& t) { return t.icons_->GetOpenType() == CIconManager::ICON_FOOD; }},
        {"book icon", [](T& t) { return t.Find("UI_common_icon_book_off.png", 480, 181); }, 0.5f, 0.5f,
         [](T& t) { return t.icons_->GetOpenType() == CIconManager::ICON_ZUKAN; }},
        {"options icon", [](T& t) { return t.Find("UI_common_icon_config.png", 590, 918); }, 1.5f, 1.5f,
         [](T& t) { return t.icons_->GetOpenType() == CIconManager::ICON_OPTION; }},
        {"back button",
         [openFood](T& t) {
             openFood(t);
             return t.Find("UI_common_button01.png", 80, 278);
         },
         0.6f, 0.6f, [](T& t) { return t.icons_->GetOpenType() == CIconManager::ICON_NONE; }},
        // The food window: rows twice their width; the quantity panel's buttons.
        {"water row",
         [openFood](T& t) {
             openFood(t);
             return t.Find("UI_esa_list01.png", 320, 833);
         },
         2.0f, 1.0f, [](T& t) { return t.Food() && t.Food()->GetIsNumWindow(); }},
        {"plus",
         [openQuantity](T& t) {
             openQuantity(t);
             return t.Find("UI_esa_tab_button02_off.png", 560, 626);
         },
         1.2f, 1.2f, [](T& t) { return t.gm()->GetFoodSelectNum(0) == 2; }},
        {"minus",
         [openQuantity](T& t) {
             t.gm()->SetFoodSelectNum(0, 3);
             openQuantity(t);
             return t.Find("UI_esa_tab_button01_off.png", 170, 626);
         },
         1.2f, 1.2f, [](T& t) { return t.gm()->GetFoodSelectNum(0) == 2; }},
        {"buy",
         [openQuantity](T& t) {
             openQuantity(t);
             return t.Find("UI_esa_tab_button03_off.png", 371, 448);
         },
         1.0f, 1.0f, [](T& t) { return t.gm()->GetCanCreateNeet(); }},
        {"cancel",
         [openQuantity](T& t) {
             openQuantity(t);
             return t.Find("UI_common_tab_button_off.png", 504, 365);
         },
         1.0f, 1.0f, [](T& t) { return t.Food() && !t.Food()->GetIsNumWindow(); }},
        // The weapon window: the row's button at three quarters, the row 6.5 times its tab.
        {"frying pan's equip button",
         [](T& t) {
             t.Press(kWeaponIcon);
             return t.Find("UI_weapon_button01_equip_off.png", 573, 834);
         },
         0.75f, 0.75f, [](T& t) { return t.Weapon() && t.Weapon()->GetIsEquipWindow(); }},
        {"broom's row",
         [](T& t) {
             t.gm()->AddWeaponLv(GameManager::TYPE_B);
             t.Press(kWeaponIcon);
             return t.Find("UI_weapon_tab02.png", 65.5f, 718);
         },
         // Its right edge runs under its own button: tapped below the button.
         6.5f, 1.0f, [](T& t) { return t.gm()->GetEquipWeapon() == GameManager::TYPE_B; }, 0.15f},
        // The options window's rows at their size.
        {"music row",
         [](T& t) {
             t.gm()->SetBgm(true);
             t.Press(kOptionIcon);
             return t.Find("UI_config_list01.png", 320, 833);
         },
         1.0f, 1.0f, [](T& t) { return !t.gm()->GetBgm(); }},
        // The encyclopedia: arrows at 1.5, the ending button at 0.8 × 0.9, the rest at their size.
        {"next-page arrow",
         [openZukan](T& t) {
             openZukan(t);
             return t.Find("UI_zukan_pagemark.png", 567, 391);
         },
         1.5f, 1.5f, [](T& t) { return t.gm()->GetZukanPage() == 2; }},
        {"previous-page arrow",
         [openZukan](T& t) {
             t.gm()->AddPage(1, true);
             openZukan(t);
             return t.Find("UI_zukan_pagemark.png", 431, 391);
         },
         1.5f, 1.5f, [](T& t) { return t.gm()->GetZukanPage() == 1; }},
        {"diary tab",
         [openZukan](T& t) {
             openZukan(t);
             return t.Find("UI_zukan_tab02.png", 65.5f, 718);
         },
         1.0f, 1.0f, [](T& t) { return t.gm()->GetPageType() == GameManager::DIARY; }},
        {"first entry",
         [openZukan](T& t) {
             openZukan(t);
             return t.At(221, 806, 100);  // the first NEET's picture
         },
         1.0f, 1.0f, [](T& t) { return t.Zukan() && t.Zukan()->GetIsCreateNeetDetail(); }},
        {"ending button",
         [openZukan](T& t) {
             for (int d = 0; d < 16; ++d) t.gm()->AddDiaryNum();
             t.gm()->SetPageType(GameManager::DIARY);
             for (int p = 1; p < 4; ++p) t.gm()->AddPage(1, false);
             openZukan(t);
             t.Press(kLastDiaryLabel);
             return t.Find("UI_zukan_Ending.png", 242, 416);
         },
         0.8f, 0.9f, [](T& t) { return t.gm()->GetIsEndingSprite(); }},
    };
}

TEST_F(HitEdgeTest, EachControlActsHalfAPointInsideEveryEdgeAndNotHalfAPointOutside) {
    for (const Control& c : Controls()) {
        SCOPED_TRACE(c.name);
        Restart();
        engine::Sprite* first = c.show(*this);
        ASSERT_NE(first, nullptr) << c.name << " is not on screen";
        ASSERT_FALSE(c.acted(*this)) << c.name << " acted before the tap";
        const std::vector<Probe> probes = ProbesOf(first, c.fx, c.fy, c.along);
        ASSERT_GE(probes.size(), 4u);
        for (const Probe& pr : probes) {
            Restart();
            engine::Sprite* s = c.show(*this);
            ASSERT_NE(s, nullptr);
            Press(pr.at);
            EXPECT_EQ(c.acted(*this), pr.inside)
                << c.name << ", " << pr.where << " at (" << pr.at.x << ", " << pr.at.y << ")";
        }
    }
}

}  // namespace
}  // namespace ui_test
