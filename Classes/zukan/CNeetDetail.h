#pragma once

#include "engine/core/Types.h"
#include "ui/CWindowBase.h"

// Pictures of the encyclopedia texts, by type index: name, description, the mother's comment.
inline constexpr const char* neetDetailName[40] = {
    "UI_zukan_neet_text01_1.png", "UI_zukan_neet_text02_1.png", "UI_zukan_neet_text03_1.png",
    "UI_zukan_neet_text04_1.png", "UI_zukan_neet_text05_1.png", "UI_zukan_neet_text06_1.png",
    "UI_zukan_neet_text07_1.png", "UI_zukan_neet_text08_1.png", "UI_zukan_neet_text09_1.png",
    "UI_zukan_neet_text10_1.png", "UI_zukan_neet_text11_1.png", "UI_zukan_neet_text12_1.png",
    "UI_zukan_neet_text13_1.png", "UI_zukan_neet_text14_1.png", "UI_zukan_neet_text15_1.png",
    "UI_zukan_neet_text16_1.png", "UI_zukan_neet_text17_1.png", "UI_zukan_neet_text18_1.png",
    "UI_zukan_neet_text19_1.png", "UI_zukan_neet_text20_1.png", "UI_zukan_neet_text21_1.png",
    "UI_zukan_neet_text22_1.png", "UI_zukan_neet_text23_1.png", "UI_zukan_neet_text24_1.png",
    "UI_zukan_neet_text25_1.png", "UI_zukan_neet_text26_1.png", "UI_zukan_neet_text27_1.png",
    "UI_zukan_neet_text28_1.png", "UI_zukan_neet_text29_1.png", "UI_zukan_neet_text30_1.png",
    "UI_zukan_neet_text31_1.png", "UI_zukan_neet_text32_1.png", "UI_zukan_neet_text33_1.png",
    "UI_zukan_neet_text34_1.png", "UI_zukan_neet_text35_1.png", "UI_zukan_neet_text36_1.png",
    "UI_zukan_neet_text37_1.png", "UI_zukan_neet_text38_1.png", "UI_zukan_neet_text39_1.png",
    "UI_zukan_neet_text40_1.png",
};
inline constexpr const char* neetDetailText[40] = {
    "UI_zukan_neet_text01_2.png", "UI_zukan_neet_text02_2.png", "UI_zukan_neet_text03_2.png",
    "UI_zukan_neet_text04_2.png", "UI_zukan_neet_text05_2.png", "UI_zukan_neet_text06_2.png",
    "UI_zukan_neet_text07_2.png", "UI_zukan_neet_text08_2.png", "UI_zukan_neet_text09_2.png",
    "UI_zukan_neet_text10_2.png", "UI_zukan_neet_text11_2.png", "UI_zukan_neet_text12_2.png",
    "UI_zukan_neet_text13_2.png", "UI_zukan_neet_text14_2.png", "UI_zukan_neet_text15_2.png",
    "UI_zukan_neet_text16_2.png", "UI_zukan_neet_text17_2.png", "UI_zukan_neet_text18_2.png",
    "UI_zukan_neet_text19_2.png", "UI_zukan_neet_text20_2.png", "UI_zukan_neet_text21_2.png",
    "UI_zukan_neet_text22_2.png", "UI_zukan_neet_text23_2.png", "UI_zukan_neet_text24_2.png",
    "UI_zukan_neet_text25_2.png", "UI_zukan_neet_text26_2.png", "UI_zukan_neet_text27_2.png",
    "UI_zukan_neet_text28_2.png", "UI_zukan_neet_text29_2.png", "UI_zukan_neet_text30_2.png",
    "UI_zukan_neet_text31_2.png", "UI_zukan_neet_text32_2.png", "UI_zukan_neet_text33_2.png",
    "UI_zukan_neet_text34_2.png", "UI_zukan_neet_text35_2.png", "UI_zukan_neet_text36_2.png",
    "UI_zukan_neet_text37_2.png", "UI_zukan_neet_text38_2.png", "UI_zukan_neet_text39_2.png",
    "UI_zukan_neet_text40_2.png",
};
inline constexpr const char* motherDetailText[40] = {
    "UI_zukan_neet_text01_3.png", "UI_zukan_neet_text02_3.png", "UI_zukan_neet_text03_3.png",
    "UI_zukan_neet_text04_3.png", "UI_zukan_neet_text05_3.png", "UI_zukan_neet_text06_3.png",
    "UI_zukan_neet_text07_3.png", "UI_zukan_neet_text08_3.png", "UI_zukan_neet_text09_3.png",
    "UI_zukan_neet_text10_3.png", "UI_zukan_neet_text11_3.png", "UI_zukan_neet_text12_3.png",
    "UI_zukan_neet_text13_3.png", "UI_zukan_neet_text14_3.png", "UI_zukan_neet_text15_3.png",
    "UI_zukan_neet_text16_3.png", "UI_zukan_neet_text17_3.png", "UI_zukan_neet_text18_3.png",
    "UI_zukan_neet_text19_3.png", "UI_zukan_neet_text20_3.png", "UI_zukan_neet_text21_3.png",
    "UI_zukan_neet_text22_3.png", "UI_zukan_neet_text23_3.png", "UI_zukan_neet_text24_3.png",
    "UI_zukan_neet_text25_3.png", "UI_zukan_neet_text26_3.png", "UI_zukan_neet_text27_3.png",
    "UI_zukan_neet_text28_3.png", "UI_zukan_neet_text29_3.png", "UI_zukan_neet_text30_3.png",
    "UI_zukan_neet_text31_3.png", "UI_zukan_neet_text32_3.png", "UI_zukan_neet_text33_3.png",
    "UI_zukan_neet_text34_3.png", "UI_zukan_neet_text35_3.png", "UI_zukan_neet_text36_3.png",
    "UI_zukan_neet_text37_3.png", "UI_zukan_neet_text38_3.png", "UI_zukan_neet_text39_3.png",
    "UI_zukan_neet_text40_3.png",
};
// The hint of a type not met yet, by the food that attracts it.
inline constexpr const char* motherHintText[5] = {
    "UI_zukan_neet_text_hint01.png", "UI_zukan_neet_text_hint02.png", "UI_zukan_neet_text_hint03.png",
    "UI_zukan_neet_text_hint04.png", "UI_zukan_neet_text_hint05.png",
};
// Name and description of a type not met yet.
inline constexpr const char* kUnmetNeetName = "UI_zukan_neet_text00_1.png";
inline constexpr const char* kUnmetNeetText = "UI_zukan_neet_text00_2.png";
// The hint of a type that every food attracts.
inline constexpr const char* kAnyFoodHint = "UI_zukan_neet_text_hint06.png";
// Unmet types are drawn as a dark silhouette.
inline constexpr engine::Color3B kSilhouetteColor{29, 28, 26};

// One NEET type's page in the encyclopedia. A met type shows its animated picture, name,
// description, the mother's comment, its rarity as stars and its defeat count, and reacts to a
// tap for two seconds; an unmet one shows a silhouette and a hint naming a food that attracts it.
// Opening a met type marks it as viewed.
class CNeetDetail : public CWindowBase {
public:
    static constexpr int STAR_COUNT = 5;
    static constexpr int DIGIT_COUNT = 3;

    explicit CNeetDetail(int type);

    void Update(float dt) override;
    void OnTouchBegan(const engine::Vec2& point) override;
    void OnTouchMoved(const engine::Vec2& point) override;
    void OnTouchEnded(const engine::Vec2& point) override;
    void RemoveSprite() override;

    // One step of the tap reaction: hop, shake or rock.
    void TouchMove(float dt);

    int GetNeetType() const { return neetType; }

private:
    // The stored defeat count of the type shown.
    int DefeatCount() const;

    engine::Sprite* nameSprite = nullptr;
    engine::Sprite* iconSprite = nullptr;
    engine::Sprite* rareMarkSprite[STAR_COUNT]{};
    engine::Sprite* textSprite = nullptr;
    engine::Sprite* commentSprite = nullptr;
    // Hundreds, tens, ones.
    engine::Sprite* numSprite[DIGIT_COUNT]{};
    bool isReaction = false;
    float animTime = 0.0f;
    int shakeCount = 0;
    float swingTime = 0.0f;
    int neetType = 0;
    float reactionTime = 0.0f;
    bool isJump = false;
    // Only its y is used: the hop's vertical speed.
    engine::Vec2 jumpVelocity;
    // 0 hop, 3 shake, 4 rock, numbered as WAIT_MOVE_TYPE.
    int reactionType = 0;
};
