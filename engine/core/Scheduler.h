#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Node;

// Per-node update(dt) and keyed callbacks, run once a frame in the order they were scheduled;
// plus the main-thread queue that other threads post to.
class Scheduler {
public:
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    void schedule(Node* target, std::function<void(float)> callback, float interval, unsigned repeat,
                  const std::string& key);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    // Every update and callback of every node (the director's purge).
    void unscheduleAll();
    bool isScheduled(Node* target, const std::string& key) const;

    void update(float dt);

    // Thread-safe: run fn on the main thread at the start of the next frame. False, and fn
    // dropped, while the queue is closed.
    bool performInMainThread(std::function<void()> fn);
    // Runs what was queued before this call, in order.
    void runMainThreadQueue();
    // Closed while the app is torn down: a post from another thread can then no longer reach an
    // object the teardown frees. What was queued stays queued (and runs at the next run).
    void closeMainThreadQueue();
    void openMainThreadQueue();

private:
    struct Entry {
        Node* target = nullptr;
        std::string key;  // empty = the node's update()
        std::function<void(float)> callback;
        float interval = 0.0f;
        float elapsed = 0.0f;
        unsigned repeat = 0;  // 0 = forever, else remaining runs
        bool removed = false;
        bool isUpdate = false;
    };
    std::vector<Entry> entries_;
    bool updating_ = false;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    bool queueClosed_ = false;
};

}  // namespace engine
