/*
 * Checks what a frame hands over for drawing: the order, colours and corner positions of the draw
 * commands. The tests build a small node tree under the running scene, run a frame and read the
 * result through getLastCommands(), or as names through drawnNames(). Ordering tests name their
 * boxes so that an expected order can be written as a list of names. The command list describes
 * the last frame that was drawn, so a change to the tree shows up only after another frame.
 */
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/core/Sprite.h"

namespace engine_test {
namespace {

using engine::Node;

class DrawOrderTest : public EngineTest {};

// Global z is compared first across the whole tree. Nodes that tie there keep the order of the
// tree walk: children with negative local z, the node itself, then its other children by rising
// local z.
TEST_F(DrawOrderTest, GlobalZFirstThenSceneGraphOrder) {
    engine::Scene* scene = runScene();
    auto* a = box(10, 10, "a");
    auto* aBelow = box(10, 10, "aBelow");  // negative local z: before its parent
    auto* aFirst = box(10, 10, "aFirst");
    auto* aHigh = box(10, 10, "aHigh");
    auto* aMid = box(10, 10, "aMid");  // added after aHigh with a lower local z: before it
    a->addChild(aFirst);
    a->addChild(aHigh, 2);
    a->addChild(aMid, 1);
    a->addChild(aBelow, -1);
    auto* b = box(10, 10, "b");
    b->setGlobalZOrder(1);  // added before c, drawn after it
    auto* c = box(10, 10, "c");
    auto* deep = box(10, 10, "deep");
    deep->setGlobalZOrder(-1);  // deep in c, drawn before everything
    c->addChild(deep);
    auto* hidden = box(10, 10, "hidden");
    hidden->setVisible(false);
    auto* underHidden = box(10, 10, "underHidden");
    underHidden->setGlobalZOrder(5);  // visible itself, but its parent is not
    hidden->addChild(underHidden);
    Node* plain = Node::create();  // draws nothing itself, its child does
    auto* inPlain = box(10, 10, "inPlain");
    plain->addChild(inPlain);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    scene->addChild(hidden);
    scene->addChild(plain);

    frame();
    // The walk gives the nodes at global z 0 as aBelow, a, aFirst, aMid, aHigh, c, inPlain. The
    // box at -1 then moves to the front and the one at 1 to the back. The hidden node and its
    // child are missing, and the plain node adds no entry, which leaves nine.
    const std::vector<std::string> expected = {"deep",  "aBelow", "a",       "aFirst", "aMid",
                                               "aHigh", "c",      "inPlain", "b"};
    EXPECT_EQ(drawnNames(), expected);
    EXPECT_EQ(graphics_.lastDrawCount(), expected.size());
    frame();
    EXPECT_EQ(drawnNames(), expected) << "ties must keep their order from frame to frame";

    // Changes after insertion re-sort: the latest local z wins, ties stay in insertion order.
    aFirst->setLocalZOrder(2);
    hidden->setVisible(true);
    c->setGlobalZOrder(1);
    frame();
    // aFirst now ties with aHigh at local z 2 and follows it, although it was added earlier,
    // because its z was set later. c joins b at global z 1 and comes after it in tree order, while
    // its child stays at -1: global z is not inherited. The box at 5 appears last, now that its
    // parent is visible.
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"deep", "aBelow", "a", "aMid", "aHigh", "aFirst",
                                                      "hidden", "inPlain", "b", "c", "underHidden"}));
}

TEST_F(DrawOrderTest, OpacityCascadesOnlyWhereANodeAsksForIt) {
    // A node's cascade flag decides whether its children are scaled by its opacity; it does not
    // change the node itself. The expected fields are the alpha values in the draw commands. With
    // both flags on, the child is drawn at about 100, and the grandchild gets 255 × 100 / 255 =
    // 100. With only the parent's flag on, the grandchild stays at 255, since the chain breaks at
    // the child.
    struct Case {
        const char* what;
        int parent;
        bool parentCascades;
        int child;
        bool childCascades;
        int grandchild;
        int expectChild;
        int expectGrandchild;
    };
    // Expected values: 200 × 128 / 255 ≈ 100, 100 × 200 / 255 ≈ 78.
    const Case cases[] = {
        {"no cascade anywhere", 128, false, 200, false, 255, 200, 255},
        {"parent cascades to the child only", 128, true, 200, false, 255, 100, 255},
        {"cascade through two levels", 128, true, 200, true, 255, 100, 100},
        {"only the child cascades", 128, false, 200, true, 100, 200, 78},
        {"transparent parent hides cascading children", 0, true, 255, true, 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the scene of the case before, so the three commands counted below belong to this
        // case alone.
        engine::Director::getInstance()->purge();
        engine::Scene* scene = runScene();
        auto* parent = box(10, 10, "parent");
        auto* child = box(10, 10, "child");
        auto* grandchild = box(10, 10, "grandchild");
        parent->setOpacity(c.parent);
        parent->setCascadeOpacityEnabled(c.parentCascades);
        child->setOpacity(c.child);
        child->setCascadeOpacityEnabled(c.childCascades);
        grandchild->setOpacity(c.grandchild);
        child->addChild(grandchild);
        parent->addChild(child);
        scene->addChild(parent);
        frame();
        const auto& cmds = engine::Director::getInstance()->getLastCommands();
        ASSERT_EQ(cmds.size(), 3u);
        // The indexes rely on draw order: with no z set, a parent comes before its child, so the
        // commands are parent, child, grandchild.
        EXPECT_EQ(cmds[0].color.a, c.parent);
        // The tolerance of 1 accepts either rounding or truncating: 200 × 128 / 255 is 100.39 and
        // 100 × 200 / 255 is 78.43.
        EXPECT_NEAR(cmds[1].color.a, c.expectChild, 1);
        EXPECT_NEAR(cmds[2].color.a, c.expectGrandchild, 1);
        // Opacity never cascades colour.
        EXPECT_EQ(cmds[2].color.r, 255);
    }
}

TEST_F(DrawOrderTest, ColourQuadCoversTheContentInWorldSpace) {
    engine::Scene* scene = runScene();
    Node* parent = Node::create();
    // The parent's scale applies to the panel's offset as well as its size. The left edge is 100 +
    // 2 × 5 = 110 and the bottom 200 + 2 × 5 = 210; the size doubles to 100 × 50, which puts the
    // right edge at 210 and the top at 260.
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    auto* panel = engine::LayerColor::create(engine::Color4B{10, 20, 30, 40}, 50, 25);
    panel->setPosition(5, 5);
    parent->addChild(panel);
    scene->addChild(parent);
    frame();
    const auto& cmds = engine::Director::getInstance()->getLastCommands();
    // The plain parent contributes no command. An assert rather than an expect, because the code
    // below indexes the list.
    ASSERT_EQ(cmds.size(), 1u);
    const engine::DrawCommand& cmd = cmds[0];
    EXPECT_EQ(cmd.texture, nullptr);
    EXPECT_EQ(cmd.color.r, 10);
    EXPECT_EQ(cmd.color.g, 20);
    EXPECT_EQ(cmd.color.b, 30);
    EXPECT_EQ(cmd.color.a, 40);
    // Bottom left, bottom right, top right, top left.
    const engine::Vec2 corners[4] = {{110, 210}, {210, 210}, {210, 260}, {110, 260}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(cmd.pos[i].x, corners[i].x) << i;
        EXPECT_FLOAT_EQ(cmd.pos[i].y, corners[i].y) << i;
    }
}

// A sprite without a picture given a rectangle is a tinted box about its anchor; one without
// a rectangle draws nothing.
TEST_F(DrawOrderTest, APictureLessSpriteWithARectangleIsAPlainBox) {
    engine::Scene* scene = runScene();
    engine::Sprite* boxSprite = engine::Sprite::create();
    boxSprite->setTextureRect(engine::Rect(0, 0, 200, 50));
    boxSprite->setColor(engine::Color3B{255, 255, 0});
    boxSprite->setPosition(501, 400);
    scene->addChild(boxSprite);
    // This one has neither picture nor rectangle; the count of one command below shows that it is
    // skipped.
    scene->addChild(engine::Sprite::create());
    frame();
    EXPECT_EQ(boxSprite->getContentSize().width, 200.0f);
    EXPECT_EQ(boxSprite->getContentSize().height, 50.0f);
    const auto& cmds = engine::Director::getInstance()->getLastCommands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].texture, nullptr);
    EXPECT_EQ(cmds[0].color.b, 0);
    EXPECT_EQ(cmds[0].color.r, 255);
    // The box is centred on its position: 501 ± 100 gives 401 and 601, and 400 ± 25 gives 375 and
    // 425.
    const engine::Vec2 corners[4] = {{401, 375}, {601, 375}, {601, 425}, {401, 425}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(cmds[0].pos[i].x, corners[i].x) << i;
        EXPECT_FLOAT_EQ(cmds[0].pos[i].y, corners[i].y) << i;
    }
}

TEST_F(DrawOrderTest, AStoppedDirectorDrawsNothingUntilRestarted) {
    // A frame without any scene must be harmless and leave no commands.
    frame();
    EXPECT_TRUE(engine::Director::getInstance()->getLastCommands().empty());
    engine::Scene* scene = runScene();
    scene->addChild(box(1, 1, "x"));
    frame();
    engine::Director::getInstance()->stopAnimation();
    scene->addChild(box(1, 1, "y"));
    frame();
    // The second box is already in the tree, but the stopped frame neither rebuilds nor clears the
    // list, so the last drawn frame's single name remains.
    EXPECT_EQ(drawnNames(), std::vector<std::string>{"x"});
    engine::Director::getInstance()->startAnimation();
    frame();
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"x", "y"}));
}

}  // namespace
}  // namespace engine_test
