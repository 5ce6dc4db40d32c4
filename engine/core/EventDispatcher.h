#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

namespace engine {

class Node;
class Scene;

class EventListener : public Ref {
public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

protected:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;   // scene-graph priority target, or null for fixed priority
    Node* owner_ = nullptr;  // a fixed-priority listener's node: cleaned up with it
    int fixedPriority_ = 0;
    unsigned order_ = 0;
};

// began returns whether the listener claims the touch; a claiming listener gets that touch's
// moved and ended. A swallowing claimer hides the touch from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

// Order: fixed priorities below 0 ascending, then scene-graph listeners from the topmost node
// down (global z, then scene order), then fixed priorities above 0 ascending.
class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // With an owner, the listener goes when the owner is cleaned up or destroyed (a scene's nodes
    // take their fixed-priority listeners with them on replacement); it does not change the order.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority, Node* owner = nullptr);
    void removeEventListener(EventListener* listener);
    // Listeners of the node: scene-graph ones and fixed-priority ones it owns.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    // Touch phases from the platform, in design points.
    void touchBegan(int id, const Vec2& p);
    void touchMoved(int id, const Vec2& p);
    void touchEnded(int id, const Vec2& p);
    void touchCancelled(int id, const Vec2& p);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    // The running scene was replaced: touches that began on the old scene go nowhere.
    void forgetActiveTouches();
    size_t listenerCount() const { return listeners_.size(); }

    ~EventDispatcher();

private:
    struct ActiveTouch {
        std::unique_ptr<Touch> touch;
        std::vector<EventListenerTouchOneByOne*> claimers;  // retained
    };
    template <typename L>
    std::vector<L*> ordered(Scene* scene);
    void add(EventListener* listener);
    void endTouch(int id, const Vec2& p, bool cancelled);

    std::vector<EventListener*> listeners_;  // retained
    std::map<int, ActiveTouch> active_;
    unsigned nextOrder_ = 0;
};

}  // namespace engine
