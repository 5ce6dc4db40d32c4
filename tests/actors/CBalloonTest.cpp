/*
 * Follows a balloon from its constructor to the end of its fade. The first test scripts the random
 * draws to show how the level limits the choice of picture. The second steps Update with a fixed
 * dt and checks scale, step and opacity by frame number. The sprite stays on the fixture's layer
 * until RemoveSprite takes it off.
 */
#include "actors/CBalloon.h"

#include <gtest/gtest.h>

#include "engine/core/Sprite.h"
#include "tests/actors/ActorTestSupport.h"

namespace {

using actortest::ActorTest;
using actortest::ScriptedDraws;

class CBalloonTest : public ActorTest {};

TEST_F(CBalloonTest, HigherPhrasesComeWithHigherLevels) {
    struct Case {
        int level;
        // The last entry the phrase draw may give, and so the picture of a top draw.
        int top;
        const char* topPicture;
    };
    // The bound fits level - 1 held between 3 and 9: level 1 gives 3, level 6 gives 5, level 60
    // gives 9. SetLevel can only raise the level, so the rows must stay in rising order.
    const Case cases[] = {
        {1, 3, "UI_fukidasi_04.png"},  {3, 3, "UI_fukidasi_04.png"},  {4, 3, "UI_fukidasi_04.png"},
        {6, 5, "UI_fukidasi_06.png"},  {10, 9, "UI_fukidasi_10.png"}, {11, 9, "UI_fukidasi_10.png"},
        {60, 9, "UI_fukidasi_10.png"},
    };
    for (const Case& c : cases) {
        SetLevel(c.level);
        ScriptedDraws draws;
        draws.Int(c.top).Float(519.0f).Float(350.0f);
        CBalloon balloon;
        ASSERT_EQ(draws.calls.size(), 3u);
        EXPECT_TRUE(draws.calls[0].isInt);
        EXPECT_EQ(draws.calls[0].a, 0.0f) << "level " << c.level;
        EXPECT_EQ(draws.calls[0].b, static_cast<float>(c.top)) << "level " << c.level;
        EXPECT_EQ(draws.calls[1].a, 120.0f);
        EXPECT_EQ(draws.calls[1].b, 520.0f);
        EXPECT_EQ(draws.calls[2].a, 350.0f);
        EXPECT_EQ(draws.calls[2].b, 720.0f);
        engine::Sprite* s = balloon.GetBalloonSprite();
        EXPECT_EQ(s->getPictureName(), c.topPicture) << "level " << c.level;
        EXPECT_EQ(s->getPosition(), engine::Vec2(519.0f, 350.0f));
        EXPECT_EQ(s->getGlobalZOrder(), 51.0f);
        balloon.RemoveSprite();
    }
}

// dt = 0.03 keeps every step clear of its bounds: scale 1.18, 1.2 (step 1), 1.02, 0.84, 0.8
// (step 2), 0.98, 1.16, 1.0 (step 3); held until the hold time passes 2 s (2.01 on the 68th
// frame of step 3), then 24 opacity a frame: 231 ... 15, below 0 on the 11th fading frame.
TEST_F(CBalloonTest, PopsHoldsTwoSecondsAndFades) {
    const float dt = 0.03f;
    CBalloon balloon;
    engine::Sprite* s = balloon.GetBalloonSprite();
    // The scale moves 0.18 a frame and stops at its bound: 1.18 + 0.18 would be 1.36, so frame 2
    // shows 1.2 and already reports the next step.
    const struct {
        int frame;
        float scale;
        int step;
    } pop[] = {{1, 1.18f, 0}, {2, 1.2f, 1},  {3, 1.02f, 1}, {4, 0.84f, 1},
               {5, 0.8f, 2},  {6, 0.98f, 2}, {7, 1.16f, 2}, {8, 1.0f, 3}};
    int frame = 0;
    for (const auto& p : pop) {
        while (frame < p.frame) {
            balloon.Update(dt);
            ++frame;
        }
        EXPECT_NEAR(s->getScale(), p.scale, 1e-5) << "frame " << frame;
        EXPECT_EQ(balloon.GetBalloonStep(), p.step) << "frame " << frame;
        EXPECT_EQ(s->getOpacity(), 255);
    }
    // Frames 9 to 75 add 67 × 0.03 = 2.01 s of hold, so frame 76 is the first to fade.
    while (frame < 75) {
        balloon.Update(dt);
        ++frame;
    }
    EXPECT_EQ(s->getOpacity(), 255);
    EXPECT_FLOAT_EQ(s->getScale(), 1.0f);
    balloon.Update(dt);
    ++frame;
    EXPECT_EQ(s->getOpacity(), 231);
    while (frame < 85) {
        balloon.Update(dt);
        ++frame;
    }
    EXPECT_EQ(s->getOpacity(), 15);
    EXPECT_FALSE(balloon.GetIsCanDelete());
    // 15 - 24 is below 0: the opacity stops at 0 and the balloon becomes deletable in the same
    // frame.
    balloon.Update(dt);
    EXPECT_EQ(s->getOpacity(), 0);
    EXPECT_TRUE(balloon.GetIsCanDelete());
    const size_t before = layer_->getChildren().size();
    balloon.RemoveSprite();
    EXPECT_EQ(layer_->getChildren().size(), before - 1);
}

}  // namespace
