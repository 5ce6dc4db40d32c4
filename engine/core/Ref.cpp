/*
 * Objects start with a count of 1 and delete themselves at zero; autorelease() leaves one
 * reference to a shared pool, which gives it up at the next drain().
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> now;
    // Releasing may run destructors that add to objects_, so the loop works on a separate list.
    now.swap(objects_);
    for (Ref* r : now) r->release();
}

bool AutoreleasePool::contains(const Ref* ref) const {
    return std::find(objects_.begin(), objects_.end(), ref) != objects_.end();
}

}  // namespace engine
