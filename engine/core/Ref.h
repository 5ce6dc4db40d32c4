#pragma once

#include <vector>

namespace engine {

// Intrusive reference count. create() hands out an autoreleased object: whoever keeps it
// (a parent node, the director) retains it; the pool releases it after the frame.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

private:
    unsigned refCount_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void add(Ref* ref) { objects_.push_back(ref); }
    // Releases everything added so far; objects added while draining wait for the next drain.
    void drain();
    bool contains(const Ref* ref) const;

private:
    std::vector<Ref*> objects_;
};

// allocate, init(), autorelease; or delete and return null when init() fails.
template <typename T, typename... Args>
T* createNode(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace engine
