/*
 * Checks who receives touches and keys, in what order, and what happens when listeners, nodes or
 * scenes go away in the middle of a touch. The fixture's listeners append "name:phase" to one
 * shared list, which take() empties, so each comparison covers just the events sent since the one
 * before. Returning true from began claims a touch, and its later phases go to the claimers alone.
 * Many tests therefore send began, change something, and then send later phases with the same
 * touch id to see who is left.
 */
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/core/EventDispatcher.h"

namespace engine_test {
namespace {

using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Vec2;

class TouchDispatchTest : public EngineTest {
protected:
    // A listener that records "name:phase" and claims and swallows as told.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claims = false,
                                         bool swallows = false) {
        // The handlers copy name and claims, so they stay valid after the caller's arguments are
        // gone. The listener is not registered yet; onNode() and fixed() do that. A test may
        // replace single handlers afterwards, and a replaced handler records only what the test
        // makes it record.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        l->onTouchBegan = [this, name, claims](engine::Touch*, engine::Event*) {
            events.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](engine::Touch*, engine::Event*) { events.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](engine::Touch*, engine::Event*) { events.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            events.push_back(name + ":cancelled");
        };
        return l;
    }
    EventListenerTouchOneByOne* onNode(Node* node, const std::string& name, bool claims = false,
                                       bool swallows = false) {
        // The listener takes its turn from the node's place in the drawing order and goes away
        // with the node.
        auto* l = recorder(name, claims, swallows);
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    EventListenerTouchOneByOne* fixed(int priority, const std::string& name, bool claims = false,
                                      bool swallows = false, Node* owner = nullptr) {
        // Lower priorities come first: negative ones run before all listeners on nodes, positive
        // ones after them. With an owner, the listener is removed when that node is freed; without
        // one it stays registered across scene changes.
        auto* l = recorder(name, claims, swallows);
        dispatcher()->addEventListenerWithFixedPriority(l, priority, owner);
        return l;
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    std::vector<std::string> events;
};

TEST_F(TouchDispatchTest, OrderIsNegativeFixedThenTopmostNodeFirstThenPositiveFixed) {
    engine::Scene* scene = runScene();
    Node* back = Node::create();
    back->setGlobalZOrder(-1);
    Node* a = Node::create();
    Node* aChild = Node::create();
    Node* aUnder = Node::create();  // negative local z: drawn before a, so below it
    a->addChild(aChild);
    a->addChild(aUnder, -1);
    Node* b = Node::create();  // same global z as a, later in scene order: above a
    Node* top = Node::create();
    top->setGlobalZOrder(3);  // first in scene order, but on top of everything
    scene->addChild(top);
    scene->addChild(back);
    scene->addChild(a);
    scene->addChild(b);
    Node* detached = Node::create();  // never in the scene: its listener gets nothing
    // No parent holds this node, so the test keeps its own reference until the end, while the
    // listener is registered on it.
    detached->retain();

    // Registered out of order on purpose: the order comes from priority and the graph only.
    fixed(7, "fixed+7");
    onNode(a, "a");
    fixed(1, "fixed+1");
    onNode(aUnder, "aUnder");
    onNode(detached, "detached");
    fixed(-1, "fixed-1");
    onNode(back, "back");
    onNode(top, "top");
    fixed(-5, "fixed-5");
    onNode(b, "b");
    onNode(aChild, "aChild");
    auto* disabled = fixed(-3, "disabled");
    // Priority -3 would put it between fixed-5 and fixed-1. It stays registered, but its absence
    // from the list below shows that it is passed over.
    disabled->setEnabled(false);

    dispatcher()->touchBegan(0, Vec2(10, 10));
    // The nodes are drawn in the order back, aUnder, a, aChild, b, top: global z decides first,
    // then the scene order. Touches go through them in reverse, so that what is seen on top is
    // asked first.
    EXPECT_EQ(take(), (std::vector<std::string>{"fixed-5:began", "fixed-1:began", "top:began", "b:began",
                                                "aChild:began", "a:began", "aUnder:began", "back:began",
                                                "fixed+1:began", "fixed+7:began"}));
    // Nobody claimed: the later phases go nowhere.
    dispatcher()->touchMoved(0, Vec2(11, 11));
    dispatcher()->touchEnded(0, Vec2(12, 12));
    EXPECT_TRUE(take().empty());

    // The graph order follows changes made after registration.
    b->setGlobalZOrder(-2);
    dispatcher()->touchBegan(1, Vec2(10, 10));
    auto got = take();
    ASSERT_EQ(got.size(), 10u);
    // At global z -2, b is now below back at -1 and comes last of the nodes. Two negative
    // priorities, then top, aChild, a, aUnder and back make seven entries before it, hence index
    // 7.
    EXPECT_EQ(got[7], "b:began");
    detached->release();
}

TEST_F(TouchDispatchTest, SwallowingClaimerHidesTheTouchFromLaterListeners) {
    // Positions 0, 1 and 2 in the arrays belong to l0, l1 and l2, in the order they are asked. The
    // began list names those who see the touch start, the ended list those who claimed it. In the
    // last case l2 would claim too, but l1 swallows the touch before l2 is asked.
    struct Case {
        const char* what;
        bool claims[3];
        bool swallows[3];
        std::vector<std::string> began;
        std::vector<std::string> ended;
    };
    const std::vector<Case> cases = {
        {"nobody claims", {false, false, false}, {true, true, true}, {"l0", "l1", "l2"}, {}},
        {"first claims and swallows", {true, false, false}, {true, false, false}, {"l0"}, {"l0"}},
        {"first claims without swallowing",
         {true, true, false},
         {false, false, false},
         {"l0", "l1", "l2"},
         {"l0", "l1"}},
        {"swallowing without claiming hides nothing",
         {false, true, true},
         {true, false, false},
         {"l0", "l1", "l2"},
         {"l1", "l2"}},
        {"middle claims and swallows", {false, true, true}, {false, true, false}, {"l0", "l1"}, {"l1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fixed listeners without an owner outlive their scene, so a new scene alone would not
        // remove those of the previous case. They have the same names and would add extra entries
        // to the list.
        engine::Director::getInstance()->purge();
        engine::Scene* scene = runScene();
        Node* low = Node::create();
        Node* high = Node::create();
        scene->addChild(low);
        scene->addChild(high);
        // One of each kind, so swallowing crosses the bands: fixed < 0, graph, fixed > 0.
        fixed(-1, "l0", c.claims[0], c.swallows[0]);
        onNode(high, "l1", c.claims[1], c.swallows[1]);
        fixed(2, "l2", c.claims[2], c.swallows[2]);

        dispatcher()->touchBegan(4, Vec2(1, 1));
        dispatcher()->touchMoved(4, Vec2(2, 2));
        dispatcher()->touchEnded(4, Vec2(3, 3));
        std::vector<std::string> began, moved, ended;
        for (const auto& e : take()) {
            auto colon = e.find(':');
            // "l1:moved" splits into l1 and moved. Whatever is neither began nor moved is sorted
            // under ended.
            std::string who = e.substr(0, colon), phase = e.substr(colon + 1);
            (phase == "began" ? began : phase == "moved" ? moved : ended).push_back(who);
        }
        EXPECT_EQ(began, c.began);
        EXPECT_EQ(moved, c.ended);  // claimers get moved and ended alike
        EXPECT_EQ(ended, c.ended);
    }
}

TEST_F(TouchDispatchTest, EachTouchGoesToItsOwnClaimersWithItsLocations) {
    runScene();
    std::vector<std::string> seen;
    auto* left = EventListenerTouchOneByOne::create();
    // Claims only touches that begin on the left half.
    left->onTouchBegan = [](engine::Touch* t, engine::Event*) { return t->getLocation().x < 320; };
    // The previous location is that of the last event of the same touch. For touch 1 the moves go
    // from 100 to 110 and then from 110 to 130, undisturbed by touch 2, which moves in between.
    left->onTouchMoved = [&](engine::Touch* t, engine::Event*) {
        seen.push_back("left moved " + std::to_string(t->getId()) + " " +
                       std::to_string(int(t->getLocation().x)) + " from " +
                       std::to_string(int(t->getPreviousLocation().x)));
    };
    // The start location stays at 100 however far the touch has moved since; only the previous
    // location follows along.
    left->onTouchEnded = [&](engine::Touch* t, engine::Event*) {
        seen.push_back("left ended " + std::to_string(t->getId()) + " started " +
                       std::to_string(int(t->getStartLocation().x)));
    };
    left->onTouchCancelled = [&](engine::Touch* t, engine::Event*) {
        seen.push_back("left cancelled " + std::to_string(t->getId()));
    };
    dispatcher()->addEventListenerWithFixedPriority(left, 1);

    dispatcher()->touchBegan(1, Vec2(100, 5));
    dispatcher()->touchBegan(2, Vec2(500, 5));  // not claimed
    dispatcher()->touchMoved(2, Vec2(50, 5));   // moving onto the left half claims nothing
    dispatcher()->touchMoved(1, Vec2(110, 5));
    dispatcher()->touchMoved(1, Vec2(130, 5));
    dispatcher()->touchEnded(2, Vec2(40, 5));
    dispatcher()->touchEnded(1, Vec2(140, 5));
    dispatcher()->touchMoved(1, Vec2(150, 5));  // over: nothing
    dispatcher()->touchBegan(3, Vec2(10, 5));
    dispatcher()->touchCancelled(3, Vec2(10, 5));
    dispatcher()->touchEnded(3, Vec2(10, 5));  // cancelled already: nothing
    EXPECT_EQ(seen, (std::vector<std::string>{"left moved 1 110 from 100", "left moved 1 130 from 110",
                                              "left ended 1 started 100", "left cancelled 3"}));
}

TEST_F(TouchDispatchTest, ListenersRemovedDuringDispatchGetNothingMore) {
    engine::Scene* scene = runScene();
    Node* host = Node::create();
    Node* victim = Node::create();
    scene->addChild(victim);
    scene->addChild(host);  // above the victim
    // Nearly all listeners here claim the touch, so one that is missing from a later phase was
    // removed and did not merely decline. Priority -2 puts this one ahead of the second, which it
    // removes before its turn.
    auto* first = fixed(-2, "first", true);
    auto* second = fixed(-1, "second", true);
    onNode(victim, "victim", true);
    fixed(3, "third", true);

    // began: the first removes the second before its turn.
    first->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        events.push_back("first:began");
        dispatcher()->removeEventListener(second);
        return true;
    };
    // moved: the first removes itself, and the victim's node goes with clean-up.
    first->onTouchMoved = [&](engine::Touch*, engine::Event*) {
        events.push_back("first:moved");
        // The handler still reads its captures on the next line, so its listener has to stay alive
        // until the handler returns, even though it is no longer registered.
        dispatcher()->removeEventListener(first);
        victim->removeFromParent();
    };
    dispatcher()->touchBegan(0, Vec2(1, 1));
    EXPECT_EQ(take(), (std::vector<std::string>{"first:began", "victim:began", "third:began"}));
    dispatcher()->touchMoved(0, Vec2(2, 2));
    EXPECT_EQ(take(), (std::vector<std::string>{"first:moved", "third:moved"}));
    dispatcher()->touchEnded(0, Vec2(3, 3));
    EXPECT_EQ(take(), (std::vector<std::string>{"third:ended"}));
    // Only the third is left: two were removed by name, and the victim's listener went with its
    // node.
    EXPECT_EQ(dispatcher()->listenerCount(), 1u);
}

TEST_F(TouchDispatchTest, BeganHandlerMayDestroyItsOwnNode) {
    engine::Scene* scene = runScene();
    bool destroyed = false;
    Tracked* button = Tracked::create(&destroyed);
    scene->addChild(button);
    auto* l = onNode(button, "button", true);
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        events.push_back("button:began");
        button->removeFromParent();  // the last reference: freed here
        // The claim is made by a listener whose node is already gone. It must not bring that
        // listener back: the ended phase below reaches only "after".
        return true;
    };
    fixed(1, "after", true);
    // Before this frame the autorelease pool still holds the button too, and taking it out of the
    // scene would not free it.
    frame();  // the scene holds the last reference
    dispatcher()->touchBegan(0, Vec2(1, 1));
    EXPECT_TRUE(destroyed);
    dispatcher()->touchEnded(0, Vec2(1, 1));
    EXPECT_EQ(take(), (std::vector<std::string>{"button:began", "after:began", "after:ended"}));
}

TEST_F(TouchDispatchTest, NodeFreedWithoutCleanupTakesItsListenersAlong) {
    engine::Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    // The handler below holds a copy of this pointer, which makes the count 2 for as long as the
    // listener lives. A count of 1 later proves that the listener was freed and not just taken off
    // the list.
    auto token = std::make_shared<int>(0);
    auto* l = onNode(n, "n", true);
    l->onTouchEnded = [token](engine::Touch*, engine::Event*) {};
    // This one is ordered by priority but owned by the node, so it has to go with the node just
    // like the one placed by the graph.
    fixed(2, "owned", true, false, n);
    frame();  // the pool lets go: the scene holds the node, the dispatcher the listeners
    dispatcher()->touchBegan(0, Vec2(1, 1));
    EXPECT_EQ(take(), (std::vector<std::string>{"n:began", "owned:began"}));
    n->removeFromParentAndCleanup(false);  // freed, no clean-up asked for
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);
    EXPECT_EQ(token.use_count(), 1) << "the listener outlived its node";
    dispatcher()->touchEnded(0, Vec2(1, 1));
    // A new touch shows that the freed listeners are not asked again, besides getting no more of
    // the old touch.
    dispatcher()->touchBegan(1, Vec2(1, 1));
    EXPECT_TRUE(take().empty());
}

TEST_F(TouchDispatchTest, SceneReplacementForgetsTouchesAndDropsTheOldScenesListeners) {
    engine::Scene* oldScene = runScene();
    Node* button = Node::create();
    bool panelFreed = false;
    Node* panel = Tracked::create(&panelFreed);
    oldScene->addChild(button);
    oldScene->addChild(panel);
    auto ownedToken = std::make_shared<int>(0);
    onNode(button, "button", true);
    // The old scene's main layer listens at a fixed priority, as the game's main scene does.
    auto* owned = fixed(1, "panel", true, false, panel);
    owned->onTouchCancelled = [ownedToken](engine::Touch*, engine::Event*) {};
    fixed(-1, "app", true);  // the application's own: outlives scenes

    engine::Scene* next = engine::Scene::create();
    Node* nextButton = Node::create();
    next->addChild(nextButton);
    // Registered while its scene is not yet running, so it gets nothing from touch 0 and is first
    // asked after the switch.
    onNode(nextButton, "next", true);

    // The handler that asks for the switch still runs on the old scene, and so does the rest of
    // this touch's began.
    auto* switcher = fixed(-2, "switcher", false);
    switcher->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        events.push_back("switcher:began");
        // The request only takes effect in the next frame. Until then the old scene is still
        // running, which is why the moved phase below still reaches the button and the panel.
        engine::Director::getInstance()->replaceScene(next);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), oldScene);
        return false;
    };
    dispatcher()->touchBegan(0, Vec2(1, 1));
    EXPECT_EQ(take(),
              (std::vector<std::string>{"switcher:began", "app:began", "button:began", "panel:began"}));
    dispatcher()->touchMoved(0, Vec2(2, 2));
    EXPECT_EQ(take(), (std::vector<std::string>{"app:moved", "button:moved", "panel:moved"}));

    // The switch happens here: the old scene is let go, and the panel is freed together with the
    // listener it owns.
    frame();
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), next);
    EXPECT_TRUE(panelFreed);
    EXPECT_EQ(ownedToken.use_count(), 1) << "the old scene's fixed-priority listener survived it";
    // The touch began on the old scene: its later phases reach nobody, not even the app's.
    dispatcher()->touchMoved(0, Vec2(3, 3));
    dispatcher()->touchEnded(0, Vec2(4, 4));
    EXPECT_TRUE(take().empty());

    // The switcher has no owner and is still registered. Left in place, this handler would ask for
    // the switch again, and its check for the old scene would fail. With no began handler it is
    // skipped and claims nothing.
    switcher->onTouchBegan = nullptr;
    dispatcher()->touchBegan(1, Vec2(1, 1));
    EXPECT_EQ(take(), (std::vector<std::string>{"app:began", "next:began"}));
}

TEST_F(TouchDispatchTest, AddingARegisteredListenerAgainKeepsItsPlace) {
    engine::Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    fixed(-1, "fixed-1");
    auto* l = onNode(n, "n");
    // If this call took effect, n would be asked before fixed-1, because -5 is below -1. The list
    // below shows the first registration still in force.
    dispatcher()->addEventListenerWithFixedPriority(l, -5);
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    EXPECT_EQ(dispatcher()->listenerCount(), 2u);
    dispatcher()->touchBegan(0, Vec2(1, 1));
    EXPECT_EQ(take(), (std::vector<std::string>{"fixed-1:began", "n:began"}));
    // Still the node's: it goes with the node.
    n->removeFromParent();
    // If the second call above had tied the listener to the scene, it would have survived its node
    // and the count would still be 2.
    EXPECT_EQ(dispatcher()->listenerCount(), 1u);
}

TEST_F(TouchDispatchTest, BackKeyReachesEveryKeyListener) {
    engine::Scene* scene = runScene();
    std::vector<std::string> keys;
    auto* onScene = engine::EventListenerKeyboard::create();
    onScene->onKeyReleased = [&](engine::KeyCode k, engine::Event*) {
        keys.push_back(k == engine::KeyCode::KEY_BACK ? "scene back" : "scene other");
    };
    auto* app = engine::EventListenerKeyboard::create();
    app->onKeyReleased = [&](engine::KeyCode k, engine::Event*) {
        keys.push_back(k == engine::KeyCode::KEY_BACK ? "app back" : "app other");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(onScene, scene);
    dispatcher()->addEventListenerWithFixedPriority(app, 1);
    // The handlers for pressed keys were never set, and an unset handler is passed over.
    dispatcher()->keyPressed(engine::KeyCode::KEY_BACK);  // no pressed handlers: nothing
    dispatcher()->keyReleased(engine::KeyCode::KEY_BACK);
    // Keys are not claimed, so one listener cannot keep them from the next. The order is that of
    // touches: the scene's listener before the one with a positive priority.
    EXPECT_EQ(keys, (std::vector<std::string>{"scene back", "app back"}));
}

}  // namespace
}  // namespace engine_test
