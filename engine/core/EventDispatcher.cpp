/*
 * Delivers touches and keys to registered listeners in priority order. A touch is offered to
 * listeners when it begins; those whose began handler returns true become its claimers, and its
 * moves and end go to them alone. Keys go to all eligible listeners. Handlers may add or remove
 * listeners or switch scenes in the middle of a delivery, so the loops work on retained copies and
 * check registered_ before each call. Registration holds one reference to a listener, and each
 * claimed touch holds another.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    // The caller owns no reference: unless it is registered or retained, the listener goes when
    // the pool drains.
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::add(EventListener* listener) {
    if (!listener || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    // Registration order breaks ties in ordered().
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A registered listener keeps its place: re-adding must not retarget it.
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->owner_ = nullptr;
    listener->fixedPriority_ = 0;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority, Node* owner) {
    // Priority 0 is reserved for scene-graph listeners.
    if (!listener || priority == 0 || listener->registered_) return;
    listener->node_ = nullptr;
    // The owner has no influence on delivery; it lets removeEventListenersForTarget() find the
    // listener.
    listener->owner_ = owner;
    listener->fixedPriority_ = priority;
    add(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    listener->registered_ = false;
    listener->node_ = nullptr;
    listener->owner_ = nullptr;
    // Claims are dropped too, each with its own reference: a listener holding two touches is
    // released three times in all. The registration's release comes last because it may destroy
    // the listener.
    for (auto& [id, t] : active_) {
        auto& c = t.claimers;
        auto ci = std::find(c.begin(), c.end(), listener);
        if (ci != c.end()) {
            c.erase(ci);
            listener->release();
        }
    }
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    // Collected first because removeEventListener() erases from listeners_, which would break a
    // loop over it.
    std::vector<EventListener*> doomed;
    for (EventListener* l : listeners_)
        if (l->node_ == node || l->owner_ == node) doomed.push_back(l);
    for (EventListener* l : doomed) removeEventListener(l);
    if (recursive)
        for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = listeners_;
    for (EventListener* l : all) removeEventListener(l);
    // Claimers are registered listeners, so the removals above have already released their claims;
    // what is left is the touches themselves.
    active_.clear();
}

template <typename L>
std::vector<L*> EventDispatcher::ordered(Scene* scene) {
    std::vector<L*> negative, graph, positive;
    for (EventListener* l : listeners_) {
        auto* typed = dynamic_cast<L*>(l);
        if (!typed || !l->enabled_) continue;
        if (l->node_) {
            graph.push_back(typed);
        } else if (l->fixedPriority_ < 0) {
            negative.push_back(typed);
        } else {
            positive.push_back(typed);
        }
    }
    auto byFixed = [](const L* a, const L* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::stable_sort(negative.begin(), negative.end(), byFixed);
    std::stable_sort(positive.begin(), positive.end(), byFixed);
    if (!graph.empty()) {
        // Topmost first: the reverse of the draw order of the running scene. Listeners of nodes
        // that are not in the running scene (or not running) get nothing.
        std::vector<Node*> order;
        if (scene) collectVisitOrder(scene, order, false);
        // Position in the draw order: a node drawn third has rank 2 and gets the event before
        // those of rank 0 and 1.
        std::unordered_map<const Node*, size_t> rank;
        for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
        std::vector<L*> kept;
        for (L* l : graph)
            if (rank.count(l->node_) && l->node_->isRunning()) kept.push_back(l);
        std::stable_sort(kept.begin(), kept.end(), [&](const L* a, const L* b) {
            size_t ra = rank[a->node_], rb = rank[b->node_];
            if (ra != rb) return ra > rb;
            // On one node the listener added last goes first, the opposite of the fixed-priority
            // tie.
            return a->order_ > b->order_;
        });
        graph.swap(kept);
    }
    std::vector<L*> out;
    out.reserve(negative.size() + graph.size() + positive.size());
    out.insert(out.end(), negative.begin(), negative.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), positive.begin(), positive.end());
    return out;
}

void EventDispatcher::touchBegan(int id, const Vec2& p) {
    // An id that begins again without having ended has its old touch cancelled first, so its
    // claimers get a closing call and their references are released.
    if (active_.count(id)) endTouch(id, p, true);
    ActiveTouch& at = active_[id];
    at.touch = std::make_unique<Touch>(id, p);
    Event event;
    auto list = ordered<EventListenerTouchOneByOne>(Director::getInstance()->getRunningScene());
    // Keeps each listener alive through the loop even if a handler removes it.
    for (auto* l : list) l->retain();
    for (auto* l : list) {
        if (!l->registered_ || !l->onTouchBegan) continue;
        // The began handler may end the touch (a scene switch forgets touches).
        auto it = active_.find(id);
        if (it == active_.end()) break;
        if (l->onTouchBegan(it->second.touch.get(), &event)) {
            // Looked up again because the handler may have erased the entry, which leaves the
            // earlier iterator invalid.
            it = active_.find(id);
            if (it == active_.end()) break;
            // A listener that removed itself in its handler makes no claim, since later phases
            // could not reach it. It can still swallow the touch below.
            if (l->registered_) {
                l->retain();
                it->second.claimers.push_back(l);
            }
            if (l->isSwallowTouches()) break;
        }
    }
    for (auto* l : list) l->release();
}

void EventDispatcher::touchMoved(int id, const Vec2& p) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    it->second.touch->moveTo(p);
    Event event;
    // A copy, because removing a listener inside a handler edits the claimers of the active touch.
    std::vector<EventListenerTouchOneByOne*> claimers = it->second.claimers;
    for (auto* l : claimers) l->retain();
    Touch* touch = it->second.touch.get();
    for (auto* l : claimers) {
        // Stops once a handler has ended or forgotten the touch, as the Touch object is then gone.
        if (!active_.count(id)) break;
        if (l->registered_ && l->onTouchMoved) l->onTouchMoved(touch, &event);
        if (l->isSwallowTouches()) break;
    }
    for (auto* l : claimers) l->release();
}

void EventDispatcher::touchEnded(int id, const Vec2& p) {
    endTouch(id, p, false);
}

void EventDispatcher::touchCancelled(int id, const Vec2& p) {
    endTouch(id, p, true);
}

void EventDispatcher::endTouch(int id, const Vec2& p, bool cancelled) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    // Taken out of active_ before any handler runs, so ending the same touch again from a handler
    // does nothing. The claim references now belong to this function: removeEventListener()
    // searches active_ and cannot release them a second time.
    ActiveTouch at = std::move(it->second);
    active_.erase(it);
    at.touch->moveTo(p);
    Event event;
    for (auto* l : at.claimers) {
        auto& fn = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        // Claimers removed by an earlier handler are skipped here but still released below.
        if (l->registered_ && fn) fn(at.touch.get(), &event);
        if (l->isSwallowTouches()) break;
    }
    for (auto* l : at.claimers) l->release();
}

// Drops the touches without telling their claimers: no ended or cancelled handler runs. Later
// moves and ends for those ids find no entry and are ignored.
void EventDispatcher::forgetActiveTouches() {
    for (auto& [id, t] : active_)
        for (auto* l : t.claimers) l->release();
    active_.clear();
}

void EventDispatcher::keyPressed(KeyCode key) {
    Event event;
    auto list = ordered<EventListenerKeyboard>(Director::getInstance()->getRunningScene());
    for (auto* l : list) l->retain();
    // Unlike touches, keys cannot be claimed or swallowed, so one listener's handling does not
    // stop the next.
    for (auto* l : list)
        if (l->registered_ && l->onKeyPressed) l->onKeyPressed(key, &event);
    for (auto* l : list) l->release();
}

void EventDispatcher::keyReleased(KeyCode key) {
    Event event;
    // The list is built afresh at release, so a listener can get a release without having seen the
    // press, for instance after a scene switch.
    auto list = ordered<EventListenerKeyboard>(Director::getInstance()->getRunningScene());
    for (auto* l : list) l->retain();
    for (auto* l : list)
        if (l->registered_ && l->onKeyReleased) l->onKeyReleased(key, &event);
    for (auto* l : list) l->release();
}

}  // namespace engine
