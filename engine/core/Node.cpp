/*
 * Implements the scene tree: ownership of children, their order, transforms, and the spread of
 * enter, exit and cleanup down the subtree. A parent holds one reference on each child, while the
 * child's parent pointer holds none. Handlers may change the tree while it is being walked, so the
 * walks use retained copies of the child list or look a child up again. Scheduling is passed on to
 * the director's scheduler with this node as the target, which is how cleanup and the destructor
 * can drop it all at once.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// Shared by all nodes and raised before each use, so a later arrival compares greater than its
// older siblings.
unsigned nextArrival = 0;
}

Node* Node::create() {
    return createNode<Node>();
}

Node::~Node() {
    for (Node* child : children_) {
        // Others may still retain the child, so its parent pointer must not outlast this node.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // A node destroyed without clean-up must not leave callbacks or listeners pointing at it.
    Director* d = Director::getInstance();
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this, false);
}

void Node::addChild(Node* child) {
    addChild(child, child->localZ_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent is ignored, not moved: remove it from the old parent
    // first.
    if (!child || child->parent_ || child == this) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
    // Under a parent that is not running, the child enters later, through the parent's own
    // onEnter.
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int localZ) {
    // The tree's own reference, given back by removeChild, removeAllChildrenWithCleanup or the
    // destructor.
    child->retain();
    child->localZ_ = localZ;
    child->orderOfArrival_ = ++nextArrival;
    child->parent_ = this;
    children_.push_back(child);
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again returns early, so the node keeps its place among its siblings.
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) {
        // Moving to another z is arriving there now: it goes above the siblings already there.
        orderOfArrival_ = ++nextArrival;
        parent_->childrenDirty_ = true;
    }
}

void Node::sortChildrenIfNeeded() {
    if (!childrenDirty_) return;
    // Children with z 0, 0, -1 that arrived as 1, 2, 3 end up in the order 3, 1, 2. Until this
    // runs, getChildren() still shows the old order.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool doCleanup) {
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    // onExit and cleanup are the game's code: they may remove this child or its siblings.
    child->retain();
    if (running_ && child->running_) child->onExit();
    if (doCleanup) child->cleanup();
    // Searched again because a handler may already have removed the child, and the tree's
    // reference with it; a second release would be one too many.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
    // Ends the temporary hold and may destroy the child, so nothing may touch it afterwards.
    child->release();
}

void Node::removeChildByTag(int tag, bool doCleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, doCleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool doCleanup) {
    std::vector<Node*> old;
    // The list is emptied before any handler runs: removing a sibling from a handler then finds
    // nothing to do, and children added meanwhile land in the new list and stay.
    old.swap(children_);
    for (Node* child : old) {
        if (running_) child->onExit();
        if (doCleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only; with duplicate tags the first in the current order wins.
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost ancestor is not a scene, as in a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setOpacity(int opacity) {
    opacity_ = std::clamp(opacity, 0, 255);
}

Affine Node::getNodeToParentTransform() const {
    float cs = 1.0f, sn = 0.0f;
    if (rotation_ != 0.0f) {
        float rad = rotation_ * static_cast<float>(M_PI) / 180.0f;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Affine t;
    // Clockwise rotation with y up.
    t.a = cs * scaleX_;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) goes
    // to (0, -1): right turns to down.
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    // Scale and rotation turn about the anchor. A node that ignores its anchor for position
    // (layers, scenes) is placed by its bottom-left corner but still turns about the anchor.
    Vec2 anchorPts(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    Vec2 pos = ignoreAnchorForPosition_ ? position_ + anchorPts : position_;
    // The translation makes the anchor land on pos. With size 100 × 50, anchor (0.5, 0.5), scale 2
    // and position (200, 100), tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50. If the anchor
    // is ignored for position, pos is (250, 125) and the result (150, 75).
    t.tx = pos.x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = pos.y - (t.b * anchorPts.x + t.d * anchorPts.y);
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so its transform applies after those below it.
    // Nothing is cached: the cost grows with depth on every call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    Affine t = getNodeToParentTransform();
    Vec2 pts[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                   t.apply({contentSize_.width, contentSize_.height}), t.apply({0, contentSize_.height})};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    for (const Vec2& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(this, std::move(callback), interval, 0, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Uses the same scheduler call as schedule(), with the delay in the interval's place and 1
    // instead of 0 as the count.
    Director::getInstance()->getScheduler()->schedule(this, std::move(callback), delay, 1, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

// The children as they are now, kept alive: a child's handler may remove itself or a sibling.
std::vector<Node*> Node::retainedChildren() const {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    return kids;
}

// Must follow every retainedChildren(), or the extra references keep the children alive for good.
void Node::releaseAll(std::vector<Node*>& kids) {
    for (Node* c : kids) c->release();
}

void Node::cleanup() {
    unscheduleAllCallbacks();
    // Not recursive, since each child's own cleanup() below removes its listeners.
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this, false);
    std::vector<Node*> kids = retainedChildren();
    for (Node* c : kids) c->cleanup();
    releaseAll(kids);
}

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their handlers is entered at
    // once by addChild. The checks below then skip children that have left or have already
    // entered.
    running_ = true;
    std::vector<Node*> kids = retainedChildren();
    for (Node* c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
    releaseAll(kids);
}

void Node::onExit() {
    // Cleared first, so a child added during the exit is not entered.
    running_ = false;
    std::vector<Node*> kids = retainedChildren();
    for (Node* c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    releaseAll(kids);
}

}  // namespace engine
