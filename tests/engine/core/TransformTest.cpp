#include <string>
#include <vector>

#include "EngineTestSupport.h"

namespace engine_test {
namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr float kEps = 1e-3f;

void expectNear(const Vec2& got, const Vec2& want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
}

void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, kEps);
    EXPECT_NEAR(got.origin.y, want.origin.y, kEps);
    EXPECT_NEAR(got.size.x, want.size.x, kEps);
    EXPECT_NEAR(got.size.y, want.size.y, kEps);
}

Node* node(float w, float h, Vec2 pos, Vec2 anchor) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    n->setPosition(pos);
    n->setAnchorPoint(anchor);
    return n;
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect box;
    };
    // A 100 × 50 node at (200, 300).
    const Case cases[] = {
        {"anchor centre", {0.5f, 0.5f}, 1, 1, 0, Rect(150, 275, 100, 50)},
        {"anchor bottom left", {0, 0}, 1, 1, 0, Rect(200, 300, 100, 50)},
        {"anchor top right", {1, 1}, 1, 1, 0, Rect(100, 250, 100, 50)},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 0.5f, 0, Rect(100, 287.5f, 200, 25)},
        {"quarter turn about the centre", {0.5f, 0.5f}, 1, 1, 90, Rect(175, 250, 50, 100)},
        // Clockwise: the long side that pointed right from the anchor now points down.
        {"quarter turn about the bottom left", {0, 0}, 1, 1, 90, Rect(200, 200, 50, 100)},
        {"quarter turn back", {0, 0}, 1, 1, -90, Rect(150, 300, 50, 100)},
        {"half turn", {0, 0}, 1, 1, 180, Rect(100, 250, 100, 50)},
        {"mirrored", {0, 0}, -1, 1, 0, Rect(100, 300, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = node(100, 50, {200, 300}, c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        expectRect(n->getBoundingBox(), c.box);
    }
}

TEST_F(TransformTest, RotationIsClockwiseOnScreen) {
    Node* n = node(100, 50, {0, 0}, {0, 0});
    n->setRotation(30);
    // The tip of the bottom edge turns 30° below the x axis (y is up).
    expectNear(n->convertToWorldSpace({100, 0}), {86.6025f, -50.0f});
    // The top edge's start turns towards +x.
    expectNear(n->convertToWorldSpace({0, 50}), {25.0f, 43.3013f});
}

TEST_F(TransformTest, NodeSpaceRoundTripsThroughANestedTree) {
    engine::Scene* scene = runScene();
    Node* outer = node(300, 200, {320, 568}, {0.5f, 0.5f});
    outer->setRotation(37);
    outer->setScale(1.5f, 0.75f);
    Node* inner = node(40, 60, {250, 20}, {0.25f, 1.0f});
    inner->setRotation(-110);
    inner->setScaleX(-2.0f);
    outer->addChild(inner);
    scene->addChild(outer);

    for (Vec2 p : {Vec2(0, 0), Vec2(40, 60), Vec2(13.5f, -7.25f), Vec2(-300, 900)}) {
        Vec2 world = inner->convertToWorldSpace(p);
        expectNear(inner->convertToNodeSpace(world), p);
        // The same through the parent: world → outer → inner's parent space is outer's space.
        expectNear(outer->convertToNodeSpace(world), inner->getNodeToParentTransform().apply(p));
    }
    // A touch on the inner node's anchor lands on its anchor in node space.
    Vec2 anchorWorld = outer->convertToWorldSpace(inner->getPosition());
    expectNear(inner->convertToNodeSpace(anchorWorld), {10.0f, 60.0f});
}

TEST_F(TransformTest, LayersArePlacedByTheirCornerButScaleAboutTheirCentre) {
    engine::Layer* layer = engine::Layer::create();
    ASSERT_EQ(layer->getContentSize(), Size(640, 1136));
    expectRect(layer->getBoundingBox(), Rect(0, 0, 640, 1136));
    layer->setPosition(10, 20);
    expectRect(layer->getBoundingBox(), Rect(10, 20, 640, 1136));
    // A pop-up shrinking in place: the design area's centre stays put.
    layer->setPosition(0, 0);
    layer->setScale(0.5f);
    expectRect(layer->getBoundingBox(), Rect(160, 284, 320, 568));
    layer->setScale(1.0f);
    layer->setRotation(180);
    expectRect(layer->getBoundingBox(), Rect(0, 0, 640, 1136));
    expectNear(layer->convertToWorldSpace({0, 0}), {640, 1136});

    // A scene's anchor is its corner: it never moves.
    engine::Scene* scene = engine::Scene::create();
    scene->setScale(0.5f);
    expectRect(scene->getBoundingBox(), Rect(0, 0, 320, 568));
}

TEST_F(TransformTest, ViewMapsFramePixelsToDesignPointsWithLetterboxing) {
    engine::GLView* view = engine::GLView::create("My Game");
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    struct Case {
        const char* what;
        Size frame;
        float scale;
        Vec2 origin;
    };
    const Case cases[] = {
        {"exact", {640, 1136}, 1.0f, {0, 0}},
        {"wide window: bars left and right", {1280, 1136}, 1.0f, {320, 0}},
        {"tall window: bars above and below", {320, 1000}, 0.5f, {0, 216}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->setFrameSize(c.frame.width, c.frame.height);
        EXPECT_FLOAT_EQ(view->getScale(), c.scale);
        expectNear(view->getViewportOrigin(), c.origin);
        // The viewport's top left is the design area's top left (y up), its centre the centre.
        expectNear(view->frameToDesign(c.origin.x, c.origin.y), {0, 1136});
        expectNear(view->frameToDesign(c.frame.width / 2, c.frame.height / 2), {320, 568});
    }
    delete view;
}

}  // namespace
}  // namespace engine_test
