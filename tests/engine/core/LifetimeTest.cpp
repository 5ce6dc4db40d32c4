/*
 * Checks when nodes are freed and when their updates, timers and listeners stop. A node from
 * create() is held by a pool until the frame ends; after that it lives on the references of its
 * parent and of whoever retained it. Tracked nodes set a flag in their destructor, so the tests
 * can see the moment of destruction. Several tests run a frame straight after building the tree,
 * to empty the pool, so that a later removal frees a node at once.
 */
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"

namespace engine_test {
namespace {

using engine::Node;

class LifetimeTest : public EngineTest {};

TEST_F(LifetimeTest, CreatedObjectsLiveUntilThePoolDrainsUnlessKept) {
    engine::Scene* scene = runScene();
    bool loose = false, kept = false, child = false, removedEarly = false;
    Tracked::create(&loose);
    Tracked* k = Tracked::create(&kept);
    k->retain();
    scene->addChild(Tracked::create(&child));
    Tracked* r = Tracked::create(&removedEarly);
    scene->addChild(r);
    r->removeFromParent();  // still in the pool: lives to the end of the frame
    EXPECT_FALSE(removedEarly);

    frame();
    EXPECT_TRUE(loose);
    EXPECT_TRUE(removedEarly);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(child);
    // The pool has given up its reference and only the one from retain() is left, which is why the
    // release below frees the node on the spot.
    EXPECT_EQ(k->getReferenceCount(), 1u);
    k->release();
    EXPECT_TRUE(kept);

    // Out of the pool, the parent holds the last reference: removing frees at once, subtree too.
    Node* parent = scene->getChildren().front();
    bool grandchild = false;
    parent->addChild(Tracked::create(&grandchild));
    // Takes the grandchild out of the pool too; otherwise it would outlive the removal below.
    frame();
    parent->removeFromParent();
    EXPECT_TRUE(child);
    EXPECT_TRUE(grandchild);
}

TEST_F(LifetimeTest, FailedInitFreesTheObjectAndGivesNull) {
    // Static because a member function of a local struct cannot use an automatic variable of the
    // enclosing function. It keeps its value between runs in one process, so it is reset before
    // use.
    static bool destroyed;
    destroyed = false;
    struct Failing : Node {
        bool init() override { return false; }
        ~Failing() override { destroyed = true; }
    };
    EXPECT_EQ(engine::createNode<Failing>(), nullptr);
    EXPECT_TRUE(destroyed);
    frame();  // nothing of it reached the pool: no second release
}

TEST_F(LifetimeTest, RemovingWithCleanupStopsSchedulesAndListenersOfTheSubtree) {
    engine::Scene* scene = runScene();
    Tracked* parent = Tracked::create(nullptr);
    Tracked* child = Tracked::create(nullptr);
    parent->addChild(child);
    scene->addChild(parent);
    int updates = 0, ticks = 0;
    child->onUpdate = [&](float) { ++updates; };
    child->scheduleUpdate();
    parent->schedule([&](float) { ++ticks; }, "tick");
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // The two listeners are tied to nodes in different ways: one to the child through the scene
    // graph, the other by fixed priority with the parent given as its owner. Removing the parent
    // has to drop both.
    dispatcher()->addEventListenerWithSceneGraphPriority(l, child);
    dispatcher()->addEventListenerWithFixedPriority(engine::EventListenerTouchOneByOne::create(), 1, parent);
    frame();
    ASSERT_EQ(updates, 1);
    ASSERT_EQ(ticks, 1);
    ASSERT_EQ(dispatcher()->listenerCount(), 2u);

    // Keeps the parent, and with it the child, alive through the removal. What stops the schedules
    // is then the clean-up and not a destructor, and the same nodes can be added back.
    parent->retain();
    parent->removeFromParent();
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled(child, ""));
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled(parent, "tick"));
    scene->addChild(parent);
    frame();
    EXPECT_EQ(updates, 1) << "clean-up is for good: re-adding does not reschedule";
    EXPECT_EQ(ticks, 1);
    parent->release();
}

TEST_F(LifetimeTest, RemovingWithoutCleanupPausesUntilReAdded) {
    engine::Scene* scene = runScene();
    Tracked* n = Tracked::create(nullptr);
    scene->addChild(n);
    int updates = 0;
    n->onUpdate = [&](float) { ++updates; };
    n->scheduleUpdate();
    frame();
    // The scene holds the last reference after the frame above, so without this the removal would
    // free the node that is added back later.
    n->retain();
    n->removeFromParentAndCleanup(false);
    frame();
    EXPECT_EQ(updates, 1) << "a node out of the running scene gets no updates";
    scene->addChild(n);
    frame();
    // Goes from 1 to 2 without a new scheduleUpdate(): the schedule was only paused.
    EXPECT_EQ(updates, 2);
    n->release();
}

TEST_F(LifetimeTest, NodesFreedWhileScheduledNeverRunAgain) {
    engine::Scene* scene = runScene();
    std::vector<std::string> ran;
    bool victimFreed = false, selfFreed = false, looseFreed = false;
    Tracked* killer = Tracked::create(nullptr);
    Tracked* self = Tracked::create(&selfFreed);
    Tracked* victim = Tracked::create(&victimFreed);
    Tracked* loose = Tracked::create(&looseFreed);  // retained, never in a scene
    loose->retain();
    scene->addChild(killer);
    scene->addChild(self);
    scene->addChild(victim);
    frame();  // out of the pool: the scene holds the last references

    // This node never enters a scene, so its timer must not fire while it is alive, nor after the
    // release below frees it.
    loose->schedule([&](float) { ran.push_back("loose"); }, "t");
    // Scheduled in this order: the killer frees a node whose update and callback come later.
    killer->onUpdate = [&](float) {
        ran.push_back("killer");
        if (victim) victim->removeFromParent();
        // This handler runs again in later frames. Clearing the pointer keeps it from touching the
        // freed node a second time.
        victim = nullptr;
    };
    self->onUpdate = [&](float) {
        ran.push_back("self");
        // Drops the last reference, so the node is gone once this call returns and nothing after
        // it may use the node.
        self->removeFromParent();  // frees itself inside its own update
    };
    victim->onUpdate = [&](float) { ran.push_back("victim"); };
    killer->scheduleUpdate();
    self->scheduleUpdate();
    victim->scheduleUpdate();
    // Both nodes also carry a timer, to show that freeing a node during the update pass cancels
    // its timers for that same frame.
    victim->schedule([&](float) { ran.push_back("victim tick"); }, "tick");
    self->schedule([&](float) { ran.push_back("self tick"); }, "tick");
    frame();
    EXPECT_TRUE(victimFreed);
    EXPECT_TRUE(selfFreed);
    EXPECT_EQ(ran, (std::vector<std::string>{"killer", "self"}));
    ran.clear();
    loose->release();
    EXPECT_TRUE(looseFreed);
    frame();
    frame();
    // Two more frames give two more entries from the only node left.
    EXPECT_EQ(ran, (std::vector<std::string>{"killer", "killer"}));
}

TEST_F(LifetimeTest, ExitHandlersMayRemoveSiblingsAndThemselves) {
    engine::Scene* scene = runScene();
    Node* parent = Node::create();
    scene->addChild(parent);
    bool aFreed = false, bFreed = false, cFreed = false;
    Tracked* a = Tracked::create(&aFreed);
    Tracked* b = Tracked::create(&bFreed);
    Tracked* c = Tracked::create(&cFreed);
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    // Empties the pool, so each removal below frees its node immediately and a stale pointer in
    // the child list would matter.
    frame();
    // b's exit takes a (before it among the children) along, as an actor removes the sprites
    // it keeps.
    b->onExitHook = [&] { a->removeFromParent(); };
    // c leaves by itself when its parent leaves the stage.
    c->onExitHook = [&] { c->removeFromParent(); };
    // The exit hook removes a while b itself is being removed, so b moves from index 1 to index 0
    // in the child list. A position found before the hook ran would no longer point at b; c must
    // be left untouched.
    b->removeFromParent();
    EXPECT_TRUE(aFreed);
    EXPECT_TRUE(bFreed);
    ASSERT_EQ(parent->getChildren(), std::vector<Node*>{c});
    EXPECT_EQ(c->getParent(), parent);
    // c exits together with its parent and removes itself from the list in its hook, so the
    // parent's children shrink while they are being told to exit.
    parent->removeFromParent();
    EXPECT_TRUE(cFreed);
}

// The destructor writes through the pointer without a null check, so the flag has to be set before
// the scene can be destroyed.
struct TrackedScene : engine::Scene {
    bool* freed = nullptr;
    ~TrackedScene() override { *freed = true; }
};

TEST_F(LifetimeTest, SceneReplacementFreesTheOldSceneAtTheNextFrame) {
    bool oldFreed = false, oldChildFreed = false;
    auto* old = engine::createNode<TrackedScene>();
    old->freed = &oldFreed;
    engine::Director::getInstance()->runWithScene(old);
    old->addChild(Tracked::create(&oldChildFreed));
    frame();
    engine::Scene* next = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(next);
    // Up to the next frame the replacement is only a request: the old scene stays alive, current
    // and running.
    EXPECT_FALSE(oldFreed);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), old);
    EXPECT_TRUE(old->isRunning());
    frame();
    // Only the flags may be read from here on, since the old scene's pointer now refers to freed
    // memory.
    EXPECT_TRUE(oldFreed);
    EXPECT_TRUE(oldChildFreed);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
}

}  // namespace
}  // namespace engine_test
