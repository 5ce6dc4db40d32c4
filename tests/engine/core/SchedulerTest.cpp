/*
 * Checks the order and timing of per-frame updates and keyed callbacks by stepping frames by hand
 * and comparing what was recorded. Updates of the fixture's nodes and the tests' own callbacks
 * append strings to one shared list, so a single comparison covers both who ran and in which
 * order. A node must be in the running scene for its callbacks to run, so the fixture starts a
 * scene before each test.
 */
#include <string>
#include <vector>

#include "EngineTestSupport.h"

namespace engine_test {
namespace {

class SchedulerTest : public EngineTest {
protected:
    Tracked* add(const std::string& name) {
        Tracked* t = Tracked::create(nullptr);
        t->setName(name);
        // The name is captured by value because the handler runs long after this call. Setting the
        // handler schedules nothing: a test that wants the name recorded must also call
        // scheduleUpdate().
        t->onUpdate = [this, name](float) { ran.push_back(name); };
        scene_->addChild(t);
        return t;
    }
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        // Swapping leaves the shared list empty, so the next expectation sees only what ran since
        // this call.
        out.swap(ran);
        return out;
    }

    engine::Scene* scene_ = nullptr;
    std::vector<std::string> ran;
};

TEST_F(SchedulerTest, UpdatesRunInSchedulingOrderThenCallbacks) {
    Tracked* a = add("a");
    Tracked* b = add("b");
    Tracked* c = add("c");
    // c was added to the scene last but is scheduled first. The expected order c, a, b therefore
    // comes from the scheduling calls and not from the scene.
    c->schedule([this](float) { ran.push_back("c tick"); }, "tick");
    c->scheduleUpdate();
    a->schedule([this](float) { ran.push_back("a tick"); }, "tick");
    a->scheduleUpdate();
    b->scheduleUpdate();
    a->scheduleUpdate();  // already scheduled: once only
    frame();
    frame();
    const std::vector<std::string> one = {"c", "a", "b", "c tick", "a tick"};
    std::vector<std::string> two = one;
    two.insert(two.end(), one.begin(), one.end());
    EXPECT_EQ(take(), two);
}

TEST_F(SchedulerTest, KeyedCallbacksFireByIntervalWithTheTimeSinceTheirLastRun) {
    struct Case {
        const char* what;
        float interval;
        bool once;
        int frames;
        std::vector<int> fired;  // frame numbers, from 1
    };
    // dt 0.25 is exact in binary, so these sums are exact too.
    const Case cases[] = {
        {"every frame", 0.0f, false, 3, {1, 2, 3}},
        {"every other frame", 0.5f, false, 6, {2, 4, 6}},
        {"a remainder is not carried", 0.3f, false, 6, {2, 4, 6}},
        {"once after a delay", 0.5f, true, 6, {2}},
        {"once at the next frame", 0.0f, true, 3, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tracked* n = add("n");
        std::vector<int> fired;
        std::vector<float> elapsed;
        int frameNo = 0;
        auto cb = [&](float e) {
            fired.push_back(frameNo);
            elapsed.push_back(e);
        };
        if (c.once)
            n->scheduleOnce(cb, c.interval, "k");
        else
            n->schedule(cb, c.interval, "k");
        // The callback reads frameNo by reference, so it records the frame that is running. With
        // interval 0.3 the time is 0.25 after frame 1 and 0.5 after frame 2, which fires; carrying
        // over the extra 0.2 would fire again at frame 3 instead of 4.
        for (frameNo = 1; frameNo <= c.frames; ++frameNo) frame(0.25f);
        EXPECT_EQ(fired, c.fired);
        // The callback gets the time that really passed, not its interval: 0.3 and 0.5 both need
        // two frames, giving 0.5.
        const float expectedElapsed = c.interval > 0.25f ? 0.5f : 0.25f;
        for (float e : elapsed) EXPECT_FLOAT_EQ(e, expectedElapsed);
        EXPECT_EQ(engine::Director::getInstance()->getScheduler()->isScheduled(n, "k"), !c.once);
        // The callback refers to locals of this iteration, so its node must leave the stage before
        // the next case runs frames.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesIt) {
    Tracked* n = add("n");
    int first = 0, second = 0;
    n->schedule([&](float) { ++first; }, 0.0f, "k");
    n->schedule([&](float) { ++second; }, 0.5f, "k");
    for (int i = 0; i < 4; ++i) frame(0.25f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    // The same key on another node is another callback.
    Tracked* m = add("m");
    int other = 0;
    m->schedule([&](float) { ++other; }, 0.0f, "k");
    frame(0.25f);
    EXPECT_EQ(other, 1);
    n->unschedule("k");
    frame(0.25f);
    frame(0.25f);
    // One frame of 0.25 had already counted towards the 0.5 interval, so without unschedule() the
    // next frame would have made this 3.
    EXPECT_EQ(second, 2);
    EXPECT_EQ(other, 3);
}

TEST_F(SchedulerTest, ChangesMadeDuringUpdateApplyAsDocumented) {
    Tracked* a = add("a");
    Tracked* b = add("b");
    Tracked* c = add("c");
    a->scheduleUpdate();
    b->scheduleUpdate();
    c->scheduleUpdate();
    // a stops b before b's turn; b's removal is immediate, in this very frame.
    a->onUpdate = [&](float) {
        ran.push_back("a");
        b->unscheduleUpdate();
        // Scheduled during the update: from the next frame on.
        b->schedule([this](float) { ran.push_back("b tick"); }, "tick");
    };
    // c stops itself and arms a one-shot that re-arms itself.
    int shots = 0;
    std::function<void(float)> shot = [&](float) {
        ran.push_back("shot");
        // Shots 1 and 2 re-arm and shot 3 does not, so it fires in frames 2, 3 and 4 and is absent
        // from frame 5.
        if (++shots < 3) c->scheduleOnce(shot, 0.0f, "shot");
    };
    c->onUpdate = [&](float) {
        ran.push_back("c");
        c->unscheduleUpdate();
        c->scheduleOnce(shot, 0.0f, "shot");
    };
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"a", "c"}));
    // The first handler would schedule b's tick anew in each frame, so it is replaced once it has
    // done its work.
    a->onUpdate = [this](float) { ran.push_back("a"); };
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"a", "b tick", "shot"}));
    // A callback that unschedules itself runs no more.
    b->schedule(
        [&](float) {
            ran.push_back("b tick");
            b->unschedule("tick");
        },
        "tick");
    frame();
    frame();
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"a", "b tick", "shot", "a", "shot", "a"}));
}

TEST_F(SchedulerTest, ANodeOffStageNeitherRunsNorAccumulates) {
    Tracked* n = add("n");
    std::vector<float> elapsed;
    n->schedule([&](float e) { elapsed.push_back(e); }, 0.5f, "k");
    frame(0.25f);
    n->retain();
    // Without clean-up the callback stays scheduled on the node while it is off stage.
    n->removeFromParentAndCleanup(false);
    frame(0.25f);
    frame(0.25f);
    EXPECT_TRUE(elapsed.empty());
    scene_->addChild(n);
    n->release();
    frame(0.25f);
    // 0.25 before the removal and 0.25 after the return make 0.5. Counting the two frames off
    // stage would have given 1.0.
    EXPECT_EQ(elapsed, std::vector<float>{0.5f});
}

}  // namespace
}  // namespace engine_test
