#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/store/SettingsStore.h"

// Counters in the store (defeats, NEETs in the house, starts, main-scene loads) take a step with
// saturation: an edited or damaged save may hold them at the ends of an int, and a step past the
// end would overflow.
inline void AddToStoredCount(engine::SettingsStore* store, const char* key, int delta) {
    const int64_t next = static_cast<int64_t>(store->getIntegerForKey(key)) + delta;
    store->setIntegerForKey(key, static_cast<int>(std::clamp<int64_t>(next, INT_MIN, INT_MAX)));
}
