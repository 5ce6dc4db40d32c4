#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct WallTime {
    int64_t seconds = 0;
    int64_t microseconds = 0;  // 0 … 999999
};

// The wall clock the game sees. The system clock unless a source is installed (the harness's
// virtual clock, a test's fixed time).
class Clock {
public:
    using Source = std::function<WallTime()>;
    static WallTime now();
    static void setSource(Source source);  // empty = system clock
};

// Seed source for the game's generator: the system random device unless overridden.
class RandomSeed {
public:
    static uint32_t next();
    static void setOverride(bool enabled, uint32_t seed);
};

}  // namespace engine
