// The four notice kinds on a real main layer: what each shows and how long it lives.
#include "ui/CNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CGameMain.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"

#include "UiTestFixture.h"

namespace {

const char* const kPictures[4] = {"UI_levelup_01.png", "UI_common_info01.png", "UI_common_info02.png",
                                  "UI_common_info03.png"};

class CNoticeTest : public ui_test::UiEngineTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartEngine("notice"));
        engine::Director::getInstance()->runWithScene(CGameMain::scene());
        ASSERT_NE(GameManager::GetInstance()->GetMainScene(), nullptr);
        TakeSounds();
    }
    void TearDown() override {
        GameManager::GetInstance()->DelHelp();
        engine::Director::getInstance()->purge();
        for (engine::Sprite* s : held_) s->release();
        StopEngine();
    }

    // The one sprite of that picture in the main layer, held so it can be looked at once removed;
    // null unless there is exactly one.
    engine::Sprite* FindPicture(const char* name) {
        engine::Sprite* found = nullptr;
        int count = 0;
        for (engine::Node* child : GameManager::GetInstance()->GetMainScene()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getPictureName() == name) {
                found = sprite;
                ++count;
            }
        }
        if (count != 1) return nullptr;
        found->retain();
        held_.push_back(found);
        return found;
    }

    std::vector<engine::Sprite*> held_;
};

TEST_F(CNoticeTest, EachKindShowsItsPictureWhereItBelongs) {
    struct Case {
        CNotice::TYPE type;
        engine::Vec2 position;
        float drawOrder;
        float scale;
        int opacity;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {CNotice::TYPE_LEVEL_UP, {320, 568}, 52, 0.0f, 0, {}},
        {CNotice::TYPE_NEW_NEET, {320, 828}, 51, 1.0f, 255, {"SYS_008.mp3"}},
        {CNotice::TYPE_NEW_DIARY, {320, 759}, 51, 1.0f, 255, {"SYS_008.mp3"}},
        {CNotice::TYPE_FOOD, {320, 688.5f}, 51, 1.0f, 255, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kPictures[c.type]);
        auto* notice = new CNotice(c.type);
        EXPECT_EQ(TakeSounds(), c.sounds);
        engine::Sprite* picture = FindPicture(kPictures[c.type]);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPosition(), c.position);
        EXPECT_EQ(picture->getGlobalZOrder(), c.drawOrder);
        EXPECT_EQ(picture->getScaleX(), c.scale);
        EXPECT_EQ(picture->getScaleY(), c.scale);
        EXPECT_EQ(picture->getOpacity(), c.opacity);
        EXPECT_FALSE(notice->GetIsCanDelete());

        notice->RemoveSprite();
        EXPECT_EQ(picture->getParent(), nullptr);
        delete notice;
        EXPECT_EQ(TakeSounds(), std::vector<std::string>{});
    }
}

TEST_F(CNoticeTest, InfoNoticesStayUnchangedForThreeSecondsThenAskToGo) {
    struct Case {
        float dt;
        int deletableAt;  // the update that first reports can-delete
    };
    // The elapsed time is tested before this frame's dt is added: it must exceed 3.
    const Case cases[] = {
        {0.5f, 8},      // 3.0 is not past 3; 3.5 is
        {0.25f, 14},    // 13 × 0.25 = 3.25
        {0.0625f, 50},  // 49 / 16 = 3.0625
        {4.0f, 2},      // one long frame: 4 only shows on the next
    };
    for (CNotice::TYPE type : {CNotice::TYPE_NEW_NEET, CNotice::TYPE_NEW_DIARY, CNotice::TYPE_FOOD}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kPictures[type]) + " dt " + std::to_string(c.dt));
            auto* notice = new CNotice(type);
            engine::Sprite* picture = FindPicture(kPictures[type]);
            ASSERT_NE(picture, nullptr);
            const engine::Vec2 position = picture->getPosition();
            int update = 0;
            while (!notice->GetIsCanDelete() && update < 1000) {
                notice->Update(c.dt);
                ++update;
                EXPECT_EQ(picture->getPosition(), position);
                EXPECT_EQ(picture->getScale(), 1.0f);
                EXPECT_EQ(picture->getOpacity(), 255);
                EXPECT_EQ(picture->getParent(), GameManager::GetInstance()->GetMainScene());
            }
            EXPECT_EQ(update, c.deletableAt);
            notice->RemoveSprite();
            EXPECT_EQ(picture->getParent(), nullptr);
            delete notice;
        }
    }
    // The new-NEET and diary kinds sound at each creation; the food kind is silent.
    EXPECT_EQ(TakeSounds().size(), 2u * 4u);
}

TEST_F(CNoticeTest, InfoNoticeAtSixtyFramesASecondGoesAfterTheFloatSumPassesThree) {
    const float dt = 1.0f / 60.0f;
    // The frame whose elapsed time before it, summed as floats, first exceeds 3.
    float sum = 0.0f;
    int expected = 1;
    while (!(sum > 3.0f)) {
        sum += dt;
        ++expected;
    }
    auto* notice = new CNotice(CNotice::TYPE_NEW_DIARY);
    int update = 0;
    while (!notice->GetIsCanDelete() && update < 1000) {
        notice->Update(dt);
        ++update;
    }
    EXPECT_EQ(update, expected);
    // 181 / 60 is the first elapsed time past 3 in exact arithmetic; rounding may gain a frame.
    EXPECT_GE(update, 181);
    EXPECT_LE(update, 182);
    notice->RemoveSprite();
    delete notice;
}

TEST_F(CNoticeTest, LevelUpPopsPastFullSizeSettlesHoldsAndFades) {
    struct Frame {
        int update;
        float scale;
        int opacity;
        bool deletable;
    };
    struct Case {
        float dt;
        std::vector<Frame> frames;  // updates not listed keep the previous row's values
        int last;
    };
    // dt 1/16: scale ±0.5 and opacity ±50 per frame; settled at the 6th update, then phase 3
    // adds 1/16 after its test, so the fade starts once 13 frames have passed 0.8 s (0.8125).
    // dt 1/32: scale ±0.25, opacity +25 only reaches 225 before settling; the fade from 225 hits
    // 0 exactly, which is not below 0, so one more frame is needed.
    const Case cases[] = {
        {1.0f / 16.0f,
         {{1, 0.5f, 50, false},
          {2, 1.0f, 100, false},
          {3, 1.2f, 150, false},
          {4, 0.8f, 200, false},
          {5, 1.3f, 250, false},
          {6, 1.0f, 255, false},
          {20, 1.0f, 205, false},
          {21, 1.0f, 155, false},
          {22, 1.0f, 105, false},
          {23, 1.0f, 55, false},
          {24, 1.0f, 5, false},
          {25, 1.0f, 0, true}},
         25},
        {1.0f / 32.0f,
         {{1, 0.25f, 25, false},
          {2, 0.5f, 50, false},
          {3, 0.75f, 75, false},
          {4, 1.0f, 100, false},
          {5, 1.2f, 125, false},
          {6, 0.95f, 150, false},
          {7, 0.8f, 175, false},
          {8, 1.05f, 200, false},
          {9, 1.0f, 225, false},
          {36, 1.0f, 200, false},
          {37, 1.0f, 175, false},
          {38, 1.0f, 150, false},
          {39, 1.0f, 125, false},
          {40, 1.0f, 100, false},
          {41, 1.0f, 75, false},
          {42, 1.0f, 50, false},
          {43, 1.0f, 25, false},
          {44, 1.0f, 0, false},
          {45, 1.0f, 0, true}},
         45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt));
        auto* notice = new CNotice(CNotice::TYPE_LEVEL_UP);
        engine::Sprite* picture = FindPicture(kPictures[CNotice::TYPE_LEVEL_UP]);
        ASSERT_NE(picture, nullptr);
        size_t row = 0;
        for (int update = 1; update <= c.last; ++update) {
            notice->Update(c.dt);
            if (row + 1 < c.frames.size() && c.frames[row + 1].update == update) ++row;
            const Frame& want = c.frames[row];
            ASSERT_LE(want.update, update);
            EXPECT_FLOAT_EQ(picture->getScaleX(), want.scale) << "update " << update;
            EXPECT_FLOAT_EQ(picture->getScaleY(), want.scale) << "update " << update;
            EXPECT_EQ(picture->getOpacity(), want.opacity) << "update " << update;
            EXPECT_EQ(notice->GetIsCanDelete(), want.deletable) << "update " << update;
            EXPECT_EQ(picture->getPosition(), engine::Vec2(320, 568)) << "update " << update;
        }
        notice->RemoveSprite();
        EXPECT_EQ(picture->getParent(), nullptr);
        delete notice;
    }
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{});
}

TEST_F(CNoticeTest, DeletingANoticeTakesItsPictureAlong) {
    auto* notice = new CNotice(CNotice::TYPE_FOOD);
    engine::Sprite* picture = FindPicture(kPictures[CNotice::TYPE_FOOD]);
    ASSERT_NE(picture, nullptr);
    delete notice;
    EXPECT_EQ(picture->getParent(), nullptr);
}

}  // namespace
