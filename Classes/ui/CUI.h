#pragma once

namespace engine {
class Sprite;
}

// Digit pictures indexed by the digit's value: black (money inside a window's header) and white.
inline constexpr const char* NumTexture[10] = {
    "UI_common_bl00.png", "UI_common_bl01.png", "UI_common_bl02.png", "UI_common_bl03.png",
    "UI_common_bl04.png", "UI_common_bl05.png", "UI_common_bl06.png", "UI_common_bl07.png",
    "UI_common_bl08.png", "UI_common_bl09.png",
};
inline constexpr const char* NumTexture_wh[10] = {
    "UI_common_wh00.png", "UI_common_wh01.png", "UI_common_wh02.png", "UI_common_wh03.png",
    "UI_common_wh04.png", "UI_common_wh05.png", "UI_common_wh06.png", "UI_common_wh07.png",
    "UI_common_wh08.png", "UI_common_wh09.png",
};
// The icon of a food when chosen, by food type (shared with the quantity window).
inline constexpr const char* foodNumTextureOn[5] = {
    "UI_esa_tab_icon01_on.png", "UI_esa_tab_icon02_on.png", "UI_esa_tab_icon03_on.png",
    "UI_esa_tab_icon04_on.png", "UI_esa_tab_icon05_on.png",
};

// The heads-up display over the house: level, experience, the experience and food-time gauges,
// the served food's icon and the money. It keeps no game values: every frame it reads them from
// the game state. Its sprites stay in the main scene as long as the scene.
class CUI {
public:
    static constexpr int SPRITE_COUNT = 21;
    // Roles of the sprite handles, in their order.
    enum SPRITE {
        MONEY_DIGIT = 0,  // 6: hundred-thousands … ones
        HUD_BAR = 6,
        LEVEL_DIGIT = 7,     // 2: tens, ones
        NEED_EXP_DIGIT = 9,  // 4: thousands … ones
        EXP_SEPARATOR = 13,
        NOW_EXP_DIGIT = 14,  // 4: thousands … ones
        EXP_GAUGE = 18,
        TIME_GAUGE = 19,
        FOOD_ICON = 20,
    };

    CUI();
    CUI(const CUI&) = delete;
    CUI& operator=(const CUI&) = delete;

    // The elapsed time is not used: everything shown follows the game state.
    void Update(float dt);
    // value / max, but at most 1; no lower bound.
    static float GetGraphProgress(float value, float max);
    void UpdateNowExp();
    void UpdateNeedExp();
    void UpdateLv();
    void UpdateMoney();

    // Shows n right-aligned on `count` digit sprites (most significant first) with the given
    // ten pictures: leading zeros hidden, the ones digit always shown, only the last `count`
    // digits of a longer number.
    static void ShowNumber(engine::Sprite* const* digits, int count, int n, const char* const* images);

private:
    // A number as its digit sprites show it, so an unchanged number is not drawn again.
    struct Shown {
        bool valid = false;
        int n = 0;
        const char* const* images = nullptr;
    };
    static void ShowChanged(Shown& last, engine::Sprite* const* digits, int count, int n,
                            const char* const* images);

    engine::Sprite* uiSprite[SPRITE_COUNT]{};
    Shown shownLevel, shownMoney, shownNowExp, shownNeedExp;
};
