/*
 * Keeps one list of per-frame updates and timed callbacks, which update() walks once per frame,
 * and a separate queue of functions posted for the main thread. Cancelling an entry only flags it,
 * so the indices update() is using stay valid until its closing sweep. The mutex guards the queue
 * and its closed flag alone; the entry list has no lock.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

void Scheduler::scheduleUpdate(Node* target) {
    for (auto& e : entries_)
        if (!e.removed && e.isUpdate && e.target == target) return;
    Entry e;
    e.target = target;
    e.isUpdate = true;
    entries_.push_back(std::move(e));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& e : entries_)
        if (e.isUpdate && e.target == target) e.removed = true;
}

void Scheduler::schedule(Node* target, std::function<void(float)> callback, float interval, unsigned repeat,
                         const std::string& key) {
    for (auto& e : entries_) {
        if (!e.removed && !e.isUpdate && e.target == target && e.key == key) {
            // Re-scheduling a key changes its interval, as the engine's convention has it.
            e.callback = std::move(callback);
            // The elapsed time is kept: an entry 0.4 s into a 1 s interval, rescheduled at 0.3 s,
            // fires on the next update.
            e.interval = interval;
            e.repeat = repeat;
            return;
        }
    }
    Entry e;
    e.target = target;
    e.key = key;
    e.callback = std::move(callback);
    e.interval = interval;
    e.repeat = repeat;
    entries_.push_back(std::move(e));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& e : entries_)
        if (!e.isUpdate && e.target == target && e.key == key) e.removed = true;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& e : entries_)
        if (e.target == target) e.removed = true;
}

void Scheduler::unscheduleAll() {
    // Clearing here would pull the entries from under the index loop in update().
    if (updating_) {
        for (auto& e : entries_) e.removed = true;
    } else {
        entries_.clear();
    }
}

bool Scheduler::isScheduled(Node* target, const std::string& key) const {
    // An empty key asks about the node's update() entry.
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.removed && e.target == target && (key.empty() ? e.isUpdate : e.key == key);
    });
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Updates first, then keyed callbacks, each in scheduling order. Entries added meanwhile wait
    // for the next frame; removed ones are skipped and swept afterwards.
    const size_t n = entries_.size();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            // The flag is tested before the target is touched, since a cancelled entry's node may
            // already be gone.
            if (entries_[i].removed || entries_[i].isUpdate != (pass == 0)) continue;
            Node* target = entries_[i].target;
            // Time does not build up while the node is not running.
            if (!target->isRunning()) continue;
            if (pass == 0) {
                target->update(dt);
                continue;
            }
            Entry& e = entries_[i];
            e.elapsed += dt;
            if (e.elapsed < e.interval) continue;
            float elapsed = e.elapsed;
            // The overshoot is dropped: with a 0.5 s interval and 0.2 s frames, it fires at 0.6 s
            // and counts from zero again.
            e.elapsed = 0.0f;
            bool last = false;
            if (e.repeat > 0 && --e.repeat == 0) last = true;
            // The callback may schedule (growing the vector): call a copy.
            auto cb = e.callback;
            // Flagged before the call, so a callback that schedules its own key again gets a fresh
            // entry.
            if (last) entries_[i].removed = true;
            cb(elapsed);
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
    updating_ = false;
}

bool Scheduler::performInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (queueClosed_) return false;
    queue_.push_back(std::move(fn));
    return true;
}

void Scheduler::closeMainThreadQueue() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queueClosed_ = true;
}

void Scheduler::openMainThreadQueue() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queueClosed_ = false;
}

void Scheduler::runMainThreadQueue() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping lets the functions run unlocked, so one may post again without deadlock; that
        // post waits for the next run.
        now.swap(queue_);
    }
    for (auto& fn : now) fn();
}

}  // namespace engine
