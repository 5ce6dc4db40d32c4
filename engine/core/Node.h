#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Scene;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // cleanup: unschedule and drop listeners of the child's subtree before releasing it.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    Node* getParent() const { return parent_; }
    Scene* getScene() const;
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- properties ---
    virtual void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    void setOpacity(int opacity);
    int getOpacity() const { return opacity_; }
    // When set, children draw with this node's opacity multiplied into theirs.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }
    const Size& getContentSize() const { return contentSize_; }
    // The node's rectangle in its parent's space (axis-aligned bounds of the transformed box).
    Rect getBoundingBox() const;

    // --- transforms ---
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- scheduling ---
    // update(dt) every frame while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // A callback every `interval` seconds (0 = every frame), under a key unique for this node.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, const std::string& key) {
        schedule(std::move(callback), 0.0f, key);
    }
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Unschedules and removes the listeners of this node (its subtree: see removeFromParent).
    virtual void cleanup();

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // --- drawing hooks for the renderer ---
    // Nodes that draw something (sprites, colour layers) fill a quad; others draw nothing.
    virtual bool isDrawable() const { return false; }
    // Order among siblings: by local z, then by insertion (a change of local z counts as one).
    void sortChildrenIfNeeded();
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

    Node() = default;

protected:
    Vec2 position_;
    Vec2 anchor_{0.0f, 0.0f};
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    int opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool visible_ = true;
    int localZ_ = 0;
    float globalZ_ = 0.0f;
    Size contentSize_;
    // Layers and scenes are positioned by their bottom-left corner, as the engine's convention has
    // it; their anchor is still the centre of scale and rotation.
    bool ignoreAnchorForPosition_ = false;

private:
    void insertChild(Node* child, int localZ);
    std::vector<Node*> retainedChildren() const;
    static void releaseAll(std::vector<Node*>& kids);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    int tag_ = -1;
    std::string name_;
    bool running_ = false;
    bool childrenDirty_ = false;
    unsigned orderOfArrival_ = 0;
};

}  // namespace engine
