// The NEET detail view on a real main layer: the three tap reactions frame by frame, a tap during
// a reaction, the four-frame animation, and a stored count that is not a count.
#include "zukan/CNeetDetail.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ZukanTestFixture.h"
#include "actors/NeetTables.h"
#include "state/CRandom.h"

namespace ui_test {
namespace {

const engine::Vec2 kPicture{475, 728};

// Integer draws handed out in order; once they run out the generator draws as usual.
class Draws : public CRandom::Replay {
public:
    explicit Draws(std::deque<int> ints) : ints_(std::move(ints)) { CRandom::SetReplay(this); }
    ~Draws() override { CRandom::SetReplay(nullptr); }
    Draws(const Draws&) = delete;
    Draws& operator=(const Draws&) = delete;

    bool NextInt(int a, int b, int& value) override {
        asked.push_back({a, b});
        if (ints_.empty()) return false;
        value = ints_.front();
        ints_.pop_front();
        return true;
    }
    bool NextFloat(float, float, float&) override { return false; }

    std::vector<std::pair<int, int>> asked;

private:
    std::deque<int> ints_;
};

struct Pose {
    float x, y, rotation;
    std::string picture;
};

class CNeetDetailTest : public ZukanUiTest {
protected:
    static void SetDefeats(int type, int count) {
        engine::SettingsStore::getInstance()->setIntegerForKey(NeetDefeatKey(type), count);
    }
    engine::Sprite* Picture() const {
        for (engine::Sprite* s : Sprites())
            if (s->getPictureName().rfind("Cha_neet_", 0) == 0) return s;
        return nullptr;
    }
    Pose Step(CNeetDetail& detail) {
        detail.Update(kDt);
        engine::Sprite* p = Picture();
        return {p->getPositionX(), p->getPositionY(), p->getRotation(), p->getPictureName()};
    }
    // Frames a reaction runs: until its seconds, summed frame by frame, pass two.
    static int ReactionFrames() {
        float t = 0;
        int n = 0;
        while (!(t > 2.0f)) {
            t += kDt;
            ++n;
        }
        return n;
    }
};

TEST_F(CNeetDetailTest, EachReactionRunsTwoSecondsThenThePictureSnapsBack) {
    const int frames = ReactionFrames();
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE("draw " + std::to_string(kind));
        SetDefeats(1, 1);
        auto detail = std::make_unique<CNeetDetail>(1);
        // The kind, then the shake's offsets.
        Draws draws({kind, -3, 3, 2, -1});
        detail->OnTouchEnded(kPicture);
        std::vector<Pose> poses;
        for (int i = 0; i < frames + 1; ++i) poses.push_back(Step(*detail));
        const Pose& after = poses.back();
        EXPECT_EQ(after.x, 475);
        EXPECT_EQ(after.y, 728);
        EXPECT_EQ(after.rotation, 0);

        if (kind == 0) {
            // Two hops of one second. Each frame the speed drops by 200 × dt before the step, so
            // the top is the sum of (100 − 200 k / 60) / 60 for k = 1 … 30: 24.17 points.
            float highest = 728;
            int lifts = 0;
            for (int i = 0; i < frames; ++i) {
                EXPECT_EQ(poses[i].x, 475);
                EXPECT_EQ(poses[i].rotation, 0);
                highest = std::max(highest, poses[i].y);
                if (i > 0 && poses[i - 1].y == 728 && poses[i].y > 728) ++lifts;
            }
            EXPECT_NEAR(highest, 728 + 24.17f, 0.01f);
            EXPECT_EQ(lifts, 2);
        } else if (kind == 1) {
            // A new offset every third frame, the height kept.
            const float offsets[4] = {-3, 3, 2, -1};
            for (int i = 0; i < 12; ++i) {
                EXPECT_EQ(poses[i].y, 728);
                EXPECT_EQ(poses[i].rotation, 0);
                EXPECT_EQ(poses[i].x, 475 + offsets[i / 3]) << "frame " << i;
            }
            int shakes = 0;
            for (const auto& [a, b] : draws.asked) shakes += a == -3 && b == 3;
            EXPECT_EQ(shakes, (frames + 2) / 3);
        } else {
            // 0.5 − sin(6 t) × 6 degrees, t from 0: it leans both ways, about 6.5 at most.
            EXPECT_FLOAT_EQ(poses[0].rotation, 0.5f);
            float low = 0, high = 0;
            for (int i = 0; i < frames; ++i) {
                EXPECT_EQ(poses[i].x, 475);
                EXPECT_EQ(poses[i].y, 728);
                low = std::min(low, poses[i].rotation);
                high = std::max(high, poses[i].rotation);
            }
            EXPECT_NEAR(low, -5.5f, 0.05f);
            EXPECT_NEAR(high, 6.5f, 0.05f);
        }
        detail->RemoveSprite();
        EXPECT_TRUE(Sprites().empty()) << "the detail left sprites behind";
    }
}

TEST_F(CNeetDetailTest, ATapDuringAReactionChangesItsKindButNotItsTwoSeconds) {
    SetDefeats(1, 1);
    CNeetDetail detail(1);
    Draws draws({0, 2});
    detail.OnTouchEnded(kPicture);
    for (int i = 0; i < 30; ++i) Step(detail);
    // Mid-hop: the rock takes over from here.
    const Pose mid = Step(detail);
    EXPECT_GT(mid.y, 728);
    detail.OnTouchEnded(kPicture);
    const Pose rocking = Step(detail);
    EXPECT_NE(rocking.rotation, 0);
    EXPECT_EQ(rocking.y, mid.y);
    // The second tap did not restart the clock: the snap comes at the first tap's two seconds.
    for (int i = 32; i < ReactionFrames(); ++i) Step(detail);
    const Pose home = Step(detail);
    EXPECT_EQ(home.y, 728);
    EXPECT_EQ(home.rotation, 0);
    detail.RemoveSprite();
}

TEST_F(CNeetDetailTest, AMetPictureCyclesThroughItsFourFramesAndASilhouetteDoesNotReact) {
    SetDefeats(2, 7);
    CNeetDetail met(2);
    std::vector<std::string> shown;
    for (int i = 0; i < 75; ++i) {
        const std::string name = Step(met).picture;
        if (shown.empty() || shown.back() != name) shown.push_back(name);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Cha_neet_03_01.png", "Cha_neet_03_02.png", "Cha_neet_03_03.png",
                                        "Cha_neet_03_02.png", "Cha_neet_03_01.png"}));
    met.RemoveSprite();

    CNeetDetail unmet(4);
    Draws draws({0});
    unmet.OnTouchEnded(kPicture);
    for (int i = 0; i < 60; ++i) {
        const Pose p = Step(unmet);
        EXPECT_EQ(p.picture, "Cha_neet_05_01.png");
        EXPECT_EQ(p.y, 728);
    }
    unmet.RemoveSprite();
}

TEST_F(CNeetDetailTest, ANegativeStoredCountShowsTheTypeAsNotMet) {
    // A damaged save: a count below zero must not index the digit pictures.
    SetDefeats(5, -42);
    CNeetDetail detail(5);
    EXPECT_EQ(NameAt(280, 833, 100), "UI_zukan_neet_text00_1.png");
    EXPECT_EQ(Picture()->getColor(), kSilhouetteColor);
    EXPECT_EQ(Digits(737, 100, 180, 240), "0");
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("isNewZukan6"));
    detail.RemoveSprite();
}

}  // namespace
}  // namespace ui_test
