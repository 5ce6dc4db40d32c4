/*
 * Drives the director frame by frame and checks when its work takes effect: scene replacement,
 * queued functions, after-draw commands, stopping, ending and purging. Handlers append to a local
 * vector or bump a counter, and the test compares it after the frame, so the order of entries
 * shows the order of steps inside a frame. The handlers hold those locals by reference, so they
 * may run only while the test body is still active. One test also posts from worker threads while
 * the main thread keeps running frames.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EngineTestSupport.h"

namespace engine_test {
namespace {

using engine::Director;

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame) {
    engine::Scene* first = runScene();
    // The director lets go of this scene when the replacement takes effect, yet the test still
    // queries it afterwards. Without this reference isRunning() at the end would read a freed
    // node.
    first->retain();
    engine::Scene* second = engine::Scene::create();
    std::vector<std::string> seen;
    Tracked* asker = Tracked::create(nullptr);
    Tracked* later = Tracked::create(nullptr);
    first->addChild(asker);
    first->addChild(later);
    asker->onUpdate = [&](float) {
        Director::getInstance()->replaceScene(second);
        seen.push_back(Director::getInstance()->getRunningScene() == first ? "asker: first"
                                                                           : "asker: second");
    };
    later->onUpdate = [&](float) {
        seen.push_back(Director::getInstance()->getRunningScene() == first ? "later: first"
                                                                           : "later: second");
    };
    // The order matters: the asker updates first, so by the time the second node looks, the
    // replacement has been requested. Both must still see the first scene, which shows the switch
    // does not happen in the middle of a frame.
    asker->scheduleUpdate();
    later->scheduleUpdate();
    Tracked* incoming = Tracked::create(nullptr);
    second->addChild(incoming);
    incoming->onUpdate = [&](float) { seen.push_back("incoming"); };
    incoming->scheduleUpdate();

    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"asker: first", "later: first"}));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), first);
    seen.clear();

    // What the queue delivers at the next frame reaches the new scene, never the one going away.
    Director::getInstance()->getScheduler()->performInMainThread([&] {
        seen.push_back(Director::getInstance()->getRunningScene() == second ? "queue: second"
                                                                            : "queue: first");
    });
    frame();
    // The two entries pin the order of a frame: scene switch, then the queue, then updates. The
    // old scene's two nodes add nothing, although they were never unscheduled here.
    EXPECT_EQ(seen, (std::vector<std::string>{"queue: second", "incoming"}));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    first->release();
}

TEST_F(DirectorTest, StoppedAnimationHoldsUpdatesAndTheQueueUntilRestarted) {
    engine::Scene* scene = runScene();
    Tracked* n = Tracked::create(nullptr);
    scene->addChild(n);
    std::vector<std::string> ran;
    n->onUpdate = [&](float) { ran.push_back("update"); };
    n->scheduleUpdate();
    frame();
    // Taken after a frame has run and compared only relatively, so the test does not depend on
    // where the count starts.
    const uint64_t frames = Director::getInstance()->getFrameCount();

    Director::getInstance()->stopAnimation();
    Director::getInstance()->getScheduler()->performInMainThread([&] { ran.push_back("queued 1"); });
    Director::getInstance()->getScheduler()->performInMainThread([&] { ran.push_back("queued 2"); });
    frame();
    frame();
    // The single entry comes from the frame before the stop. The two posts are held back, not
    // dropped, and stopped frames do not count.
    EXPECT_EQ(ran, std::vector<std::string>{"update"});
    EXPECT_EQ(Director::getInstance()->getFrameCount(), frames);

    Director::getInstance()->startAnimation();
    frame();
    // On restart both posts run in posting order ahead of the update. The update runs once, not
    // once more for each of the two frames held back.
    EXPECT_EQ(ran, (std::vector<std::string>{"update", "queued 1", "queued 2", "update"}));
    EXPECT_EQ(Director::getInstance()->getFrameCount(), frames + 1);
}

TEST_F(DirectorTest, QueuedWorkRunsOnTheMainThreadInPostingOrder) {
    runScene();
    constexpr int kThreads = 4;
    constexpr int kPosts = 200;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Only the main thread touches these: the posted functions run there.
    std::vector<std::vector<int>> got(kThreads);
    int offMain = 0;
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // A start gate: each thread counts itself in and spins until all four have arrived, so
            // the posting really overlaps instead of one thread finishing before the next begins.
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            for (int i = 0; i < kPosts; ++i) {
                // The thread number and the loop counter are captured by value, because the
                // function runs later, when the loop has moved on. The vectors and the counter are
                // captured by reference and outlive the posts, as the loop below waits for them.
                Director::getInstance()->getScheduler()->performInMainThread([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    got[t].push_back(i);
                });
            }
        });
    }
    // Frames run while the threads post: nothing is lost between a frame's take and a post.
    bool done = false;
    while (!done) {
        frame();
        size_t total = 0;
        for (const auto& g : got) total += g.size();
        // Each thread posts 200 functions, so the loop ends at 4 × 200 = 800 recorded numbers.
        done = total == size_t(kThreads) * kPosts;
        if (!done) std::this_thread::yield();
    }
    // Joining has to come before the vector goes out of scope, since destroying a joinable
    // std::thread terminates the process. The extra frame afterwards would deliver a duplicate,
    // which would then show up in the comparison below.
    for (auto& th : threads) th.join();
    frame();
    EXPECT_EQ(offMain, 0);
    std::vector<int> inOrder(kPosts);
    for (int i = 0; i < kPosts; ++i) inOrder[i] = i;
    // Order is promised per thread only: each list must read 0 to 199, while the interleaving
    // between threads is left open.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(got[t], inOrder) << "thread " << t;
}

TEST_F(DirectorTest, WorkPostedByQueuedWorkWaitsForTheNextFrame) {
    runScene();
    std::vector<std::string> ran;
    auto* s = Director::getInstance()->getScheduler();
    s->performInMainThread([&] {
        ran.push_back("first");
        // Posted while the queue is being delivered. It must land in the next frame's batch, so
        // work that keeps reposting itself cannot stop a frame from ending.
        s->performInMainThread([&] { ran.push_back("posted by first"); });
    });
    s->performInMainThread([&] { ran.push_back("second"); });
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by first"}));
}

TEST_F(DirectorTest, AfterDrawCommandsRunOnceAfterTheFrameIsDrawn) {
    engine::Scene* scene = runScene();
    scene->addChild(box(1, 1, "x"));
    std::vector<size_t> seen;
    // Reading the draw count inside the command proves the timing: it is already 1, for the single
    // box. The second frame adds no entry, so the command was dropped after its first run.
    Director::getInstance()->addAfterDrawCommand([&] { seen.push_back(graphics_.lastDrawCount()); });
    frame();
    frame();
    EXPECT_EQ(seen, std::vector<size_t>{1});
}

TEST_F(DirectorTest, EndStopsTheLoop) {
    engine::Scene* scene = runScene();
    Tracked* n = Tracked::create(nullptr);
    scene->addChild(n);
    int updates = 0;
    n->onUpdate = [&](float) {
        ++updates;
        // Called in the middle of a frame, so the counter reaches 1; the second frame must not
        // update again. purge() then clears the ended state, which leaves the shared director
        // usable.
        Director::getInstance()->end();
    };
    n->scheduleUpdate();
    frame();
    frame();
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(Director::getInstance()->isEnded());
    Director::getInstance()->purge();
    EXPECT_FALSE(Director::getInstance()->isEnded());
}

TEST_F(DirectorTest, PurgeDropsTheSceneScheduledWorkAndTheLastFrame) {
    engine::Scene* scene = runScene();
    scene->addChild(box(1, 1, "x"));
    // A node kept outside the scene, still scheduled.
    Tracked* kept = Tracked::create(nullptr);
    // This reference keeps the node alive through purge(), so the missing schedule below is the
    // work of purge() and not of the node's destructor.
    kept->retain();
    kept->schedule([](float) {}, "k");
    frame();
    // Makes sure there is a command to drop; otherwise the empty list after purge() would prove
    // nothing.
    ASSERT_EQ(Director::getInstance()->getLastCommands().size(), 1u);
    Director::getInstance()->purge();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isScheduled(kept, "k"));
    // The commands pointed at nodes that are gone now.
    EXPECT_TRUE(Director::getInstance()->getLastCommands().empty());
    kept->release();
}

}  // namespace
}  // namespace engine_test
