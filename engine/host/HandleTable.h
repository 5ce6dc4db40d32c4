#pragma once

#include <cstdint>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {

// Native objects cross the host as 32-bit ints ("I"), which cannot carry a 64-bit address: the
// host gets a handle instead and gives it back in its callback. Handles are never reused while
// the process lives and are unique across every table, so a handle of one kind never resolves
// as another, and an answer that comes twice or for a forgotten object is only logged.
class HandleTableBase {
public:
    // 0 stands for "no object", as a null address did.
    static constexpr int32_t kNull = 0;

protected:
    static int32_t nextHandle();
    static void logUnknown(const char* kind, int32_t handle);
};

template <typename T>
class HandleTable : public HandleTableBase {
public:
    // `kind` names the objects in the log ("dialog delegate").
    explicit HandleTable(const char* kind) : kind_(kind) {}

    // A new handle for p, even when p already holds one (each request its own); 0 for null.
    int32_t add(T* p) {
        if (p == nullptr) return kNull;
        std::lock_guard<std::mutex> lock(mutex_);
        int32_t h = nextHandle();
        if (h != kNull) objects_[h] = p;
        return h;
    }

    // The object, or null (logged) when the handle is unknown or released. 0 gives null quietly.
    T* find(int32_t handle) const {
        if (handle == kNull) return nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(handle);
        if (it == objects_.end()) {
            logUnknown(kind_, handle);
            return nullptr;
        }
        return it->second;
    }

    // As find, and the handle is released: for answers that come once.
    T* take(int32_t handle) {
        if (handle == kNull) return nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(handle);
        if (it == objects_.end()) {
            logUnknown(kind_, handle);
            return nullptr;
        }
        T* p = it->second;
        objects_.erase(it);
        return p;
    }

    void release(int32_t handle) {
        std::lock_guard<std::mutex> lock(mutex_);
        objects_.erase(handle);
    }

    // Every handle of p: the object is going away, so a late answer must not reach it.
    void releaseAll(const T* p) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = objects_.begin(); it != objects_.end();) {
            it = it->second == p ? objects_.erase(it) : std::next(it);
        }
    }

    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return objects_.size();
    }

private:
    const char* kind_;
    mutable std::mutex mutex_;
    std::unordered_map<int32_t, T*> objects_;
};

}  // namespace engine
