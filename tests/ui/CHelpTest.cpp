// The tutorial on a real main layer: page slides frame by frame, gestures, and its end.
#include "ui/CHelp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/CGameMain.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"

#include "UiTestFixture.h"

namespace {

const char* const kPageNames[4] = {"Tutorial04_prologue.png", "Tutorial01.png", "Tutorial02.png",
                                   "Tutorial03.png"};
// Sprite i rests at 640 × i + offset(page).
const double kOffset[6] = {0, 320, -320, -960, -1600, -2560};
const std::vector<std::string> kPageTurn = {"SYS_004.mp3"};
const std::vector<std::string> kSilence = {};

// The slide rule worked in doubles: a step of 80 × d / |(d, 568)| towards the target, and a
// snap onto it from within 0.5.
double SlideStep(double x, double target) {
    double d = target - x;
    double nx = x + 80.0 * d / std::sqrt(d * d + 568.0 * 568.0);
    return std::fabs(nx - target) < 0.5 ? target : nx;
}

// Expected positions of the four pages; `End()` says whether this frame reaches the end.
struct PageModel {
    double x[4] = {960, 1600, 2240, 2880};
    int page = 1;
    bool Step() {
        bool end = false;
        for (int i = 0; i < 4; ++i) {
            double target = 640.0 * i + kOffset[page];
            x[i] = SlideStep(x[i], target);
            if (page == 5 && std::fabs(x[i] - target) < 20.0) end = true;
        }
        return end;
    }
};

class CHelpTest : public ui_test::UiEngineTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartEngine("help"));
        engine::Director::getInstance()->runWithScene(CGameMain::scene());
        ASSERT_NE(gm()->GetMainScene(), nullptr);
    }
    void TearDown() override {
        // Before the scene goes: the tutorial removes what it still shows.
        gm()->DelHelp();
        engine::Director::getInstance()->purge();
        for (engine::Sprite* s : held_) s->release();
        StopEngine();
    }

    static engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

    // The tutorial, made as the main scene or the options window makes it.
    CHelp* Open() {
        if (!gm()->GetHelpPtr()) gm()->CreateHelp();
        TakeSounds();
        return gm()->GetHelpPtr();
    }

    // The page sprites now in the main layer, in page order; held so a removed one can be looked at.
    std::vector<engine::Sprite*> FindPages() {
        std::vector<engine::Sprite*> found;
        for (const char* name : kPageNames) {
            for (engine::Node* child : gm()->GetMainScene()->getChildren()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                if (sprite && sprite->getPictureName() == name) {
                    sprite->retain();
                    held_.push_back(sprite);
                    found.push_back(sprite);
                }
            }
        }
        return found;
    }

    // Began at the first x, moved through the middle ones, ended at the last.
    static void Gesture(CHelp* help, const std::vector<float>& xs) {
        help->OnTouch(engine::Vec2(xs.front(), 500));
        for (size_t i = 1; i + 1 < xs.size(); ++i) help->OnTouchMoved(engine::Vec2(xs[i], 500));
        help->OnTouchEnded(engine::Vec2(xs.back(), 500));
    }
    static void Tap(CHelp* help) { Gesture(help, {300}); }

    // Runs frames until the pages rest; the page they rest on, or 5 once the tutorial has ended.
    static int SettledPage(CHelp* help, const std::vector<engine::Sprite*>& pages) {
        for (int f = 0; f < 200 && !help->GetCanDelete(); ++f) help->Update();
        if (help->GetCanDelete()) return 5;
        for (int n = 1; n <= 4; ++n) {
            bool all = true;
            for (int i = 0; i < 4; ++i)
                all = all && pages[i]->getPositionX() == static_cast<float>(640 * i + kOffset[n]);
            if (all) return n;
        }
        return 0;
    }

    static void ExpectAtModel(const std::vector<engine::Sprite*>& pages, const PageModel& model, int frame) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(pages[i]->getPositionX(), model.x[i], 0.01) << "sprite " << i << ", frame " << frame;
            EXPECT_EQ(pages[i]->getPositionY(), 568.0f) << "sprite " << i << ", frame " << frame;
        }
    }

    // A second reader of the same file sees only what was committed.
    int CommittedIsStartHelp() const {
        engine::SettingsStore reader(WritableDir() + "/settings.sqlite");
        return reader.getIntegerForKey("isStartHelp", -1);
    }

    std::vector<engine::Sprite*> held_;
};

TEST_F(CHelpTest, PagesStartOffTheRightAndTheFirstSlidesIn) {
    CHelp* help = Open();
    ASSERT_NE(help, nullptr);
    std::vector<engine::Sprite*> pages = FindPages();
    ASSERT_EQ(pages.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages[i]->getPosition(), engine::Vec2(320.0f + 640.0f * (i + 1), 568.0f)) << i;
        EXPECT_EQ(pages[i]->getGlobalZOrder(), 100.0f) << i;
        EXPECT_EQ(pages[i]->getParent(), gm()->GetMainScene()) << i;
    }

    // d = −640 for every sprite: a step of 80 × 640 / √(640² + 568²) = 59.834.
    help->Update();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(pages[i]->getPositionX(), 900.166 + 640.0 * i, 1e-3) << i;

    PageModel model;
    model.Step();
    for (int f = 2; f <= 120; ++f) {
        help->Update();
        model.Step();
        ExpectAtModel(pages, model, f);
    }
    // The snap puts each page exactly on its place; the first page shows at the centre.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pages[i]->getPositionX(), 320.0f + 640.0f * i) << i;
    EXPECT_FALSE(help->GetCanDelete());
    EXPECT_EQ(TakeSounds(), kSilence);
}

TEST_F(CHelpTest, GesturesTurnPagesByTheirHorizontalDistance) {
    struct Case {
        const char* what;
        int tapsBefore;  // from page 1
        std::vector<float> xs;
        int page;
        bool sound;
    };
    const Case cases[] = {
        {"right swipe on the first page", 0, {100, 400}, 1, false},
        {"tap on the first page", 0, {300}, 2, true},
        {"left swipe", 0, {500, 100}, 2, true},
        {"20 to the right is still a tap", 1, {300, 320}, 3, true},
        {"21 to the right goes back", 2, {300, 321}, 2, true},
        {"right swipe on page 2", 1, {100, 400}, 1, true},
        {"right swipe on page 4", 3, {100, 400}, 3, true},
        // Each move under 20 re-anchors, so the drag ends 15 from its anchor: a tap.
        {"slow drag to the right", 1, {100, 115, 130, 145, 160, 175, 190}, 3, true},
        {"fast drag keeps its anchor", 1, {100, 150, 200, 250}, 1, true},
        {"slow start, then a flick", 2, {100, 110, 140}, 2, true},
        {"moves of exactly 20 keep the anchor", 2, {100, 120, 140}, 2, true},
        // Page 5 is still a page until the slide-out ends.
        {"right swipe during the slide-out", 4, {100, 400}, 4, true},
        {"tap during the slide-out", 4, {300}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm()->DelHelp();
        CHelp* help = Open();
        std::vector<engine::Sprite*> pages = FindPages();
        ASSERT_EQ(pages.size(), 4u);
        for (int t = 0; t < c.tapsBefore; ++t) Tap(help);
        EXPECT_EQ(TakeSounds().size(), static_cast<size_t>(c.tapsBefore));
        Gesture(help, c.xs);
        EXPECT_EQ(TakeSounds(), c.sound ? kPageTurn : kSilence);
        EXPECT_EQ(SettledPage(help, pages), c.page);
    }
}

TEST_F(CHelpTest, QuickTapsRunAheadAndEveryPageCatchesUpByTheSlideRule) {
    CHelp* help = Open();
    std::vector<engine::Sprite*> pages = FindPages();
    ASSERT_EQ(pages.size(), 4u);
    PageModel model;
    int frame = 0;
    auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            help->Update();
            EXPECT_FALSE(model.Step());
            ExpectAtModel(pages, model, ++frame);
        }
    };

    // Three taps before the first frame: page 4 at once, far ahead of the pictures.
    for (int t = 0; t < 3; ++t) Tap(help);
    model.page = 4;
    EXPECT_EQ(TakeSounds().size(), 3u);
    // From 2560 away the step is close to its limit of 80.
    help->Update();
    model.Step();
    ++frame;
    EXPECT_NEAR(pages[0]->getPositionX(), 960.0 - 80.0 * 2560.0 / std::sqrt(2560.0 * 2560.0 + 568.0 * 568.0),
                1e-3);
    ExpectAtModel(pages, model, frame);
    run(10);

    // Back one page in mid-slide, then forward again.
    Gesture(help, {100, 400});
    model.page = 3;
    run(5);
    Tap(help);
    model.page = 4;
    run(120);
    EXPECT_EQ(TakeSounds().size(), 2u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pages[i]->getPositionX(), 640.0f * i - 1600.0f) << i;
    EXPECT_FALSE(help->GetCanDelete());
}

TEST_F(CHelpTest, TapOnTheLastPageSlidesOutThenEndsAndMarksTheTutorialDone) {
    ASSERT_EQ(store()->getIntegerForKey("isStartHelp"), 0);
    CHelp* help = Open();
    std::vector<engine::Sprite*> pages = FindPages();
    ASSERT_EQ(pages.size(), 4u);
    for (int t = 0; t < 3; ++t) Tap(help);
    ASSERT_EQ(SettledPage(help, pages), 4);
    TakeSounds();

    PageModel model;
    for (int i = 0; i < 4; ++i) model.x[i] = 640.0 * i - 1600.0;
    model.page = 5;
    Tap(help);
    EXPECT_EQ(TakeSounds(), kPageTurn);

    // Every frame before the end moves the pictures by the rule and keeps them on screen.
    int frame = 0;
    while (!model.Step()) {
        help->Update();
        ++frame;
        ASSERT_FALSE(help->GetCanDelete()) << frame;
        ExpectAtModel(pages, model, frame);
        for (int i = 0; i < 4; ++i) ASSERT_NE(pages[i]->getParent(), nullptr) << frame;
        ASSERT_EQ(store()->getIntegerForKey("isStartHelp"), 0) << frame;
        ASSERT_LT(frame, 100);
    }
    // The frame where a picture comes within 20 of its place beyond the left edge ends it.
    help->Update();
    EXPECT_TRUE(help->GetCanDelete());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pages[i]->getParent(), nullptr) << i;
    EXPECT_EQ(store()->getIntegerForKey("isStartHelp"), 1);
    EXPECT_EQ(CommittedIsStartHelp(), 1);

    // Ended: gestures and frames do nothing.
    Tap(help);
    Gesture(help, {100, 400});
    help->Update();
    EXPECT_EQ(TakeSounds(), kSilence);
    EXPECT_TRUE(help->GetCanDelete());

    gm()->DelHelp();
    EXPECT_EQ(gm()->GetHelpPtr(), nullptr);
    EXPECT_TRUE(FindPages().empty());
}

TEST_F(CHelpTest, ReopenedTutorialStartsOverAndLeavesTheFlagAtOne) {
    auto finish = [&](CHelp* help, const std::vector<engine::Sprite*>& pages) {
        for (int t = 0; t < 4; ++t) Tap(help);
        EXPECT_EQ(SettledPage(help, pages), 5);
        EXPECT_TRUE(help->GetCanDelete());
        gm()->DelHelp();
    };
    CHelp* first = Open();
    finish(first, FindPages());
    ASSERT_EQ(store()->getIntegerForKey("isStartHelp"), 1);

    // From the options window: new pictures off the right, on page 1.
    gm()->CreateHelp();
    CHelp* again = gm()->GetHelpPtr();
    ASSERT_NE(again, nullptr);
    std::vector<engine::Sprite*> pages = FindPages();
    ASSERT_EQ(pages.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pages[i]->getPositionX(), 960.0f + 640.0f * i) << i;
    TakeSounds();
    Gesture(again, {100, 400});
    EXPECT_EQ(TakeSounds(), kSilence);
    EXPECT_EQ(SettledPage(again, pages), 1);

    finish(again, pages);
    EXPECT_EQ(store()->getIntegerForKey("isStartHelp"), 1);
    EXPECT_EQ(CommittedIsStartHelp(), 1);
}

TEST_F(CHelpTest, TheStateHoldsOneTutorialAndDeletingItClearsTheScreen) {
    gm()->CreateHelp();
    CHelp* help = gm()->GetHelpPtr();
    ASSERT_NE(help, nullptr);
    // A second request while one shows keeps the one.
    gm()->CreateHelp();
    EXPECT_EQ(gm()->GetHelpPtr(), help);
    std::vector<engine::Sprite*> pages = FindPages();
    ASSERT_EQ(pages.size(), 4u);

    Tap(help);
    help->Update();
    gm()->DelHelp();
    EXPECT_EQ(gm()->GetHelpPtr(), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pages[i]->getParent(), nullptr) << i;
    // Deleted before its end: the tutorial is not marked done.
    EXPECT_EQ(store()->getIntegerForKey("isStartHelp"), 0);
    gm()->DelHelp();
    EXPECT_EQ(gm()->GetHelpPtr(), nullptr);
}

}  // namespace
