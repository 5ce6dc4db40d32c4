#include "engine/core/Clock.h"

#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <mutex>
#include <random>

namespace engine {
namespace {
Clock::Source& source() {
    static Clock::Source s;
    return s;
}
bool seedOverride = false;
uint32_t seedValue = 0;

// A 32-bit time_t (armeabi-v7a, Debian's armhf) ends on 2038-01-19: past it the C library's
// clock calls fail or wrap. Where the kernel has a 64-bit clock call for such an ABI, ask it
// directly; a kernel before 5.1 lacks it, and then the C library's clock is all there is.
bool kernelClock64(WallTime& out) {
#if defined(__NR_clock_gettime64)
    struct {
        int64_t seconds;
        int64_t nanoseconds;
    } ts{};
    if (syscall(__NR_clock_gettime64, CLOCK_REALTIME, &ts) != 0) return false;
    out = {ts.seconds, ts.nanoseconds / 1000};
    return true;
#else
    (void)out;
    return false;
#endif
}
}  // namespace

WallTime Clock::now() {
    if (source()) return source()();
    WallTime now;
    if (kernelClock64(now)) return now;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

void Clock::setSource(Source s) {
    source() = std::move(s);
}

uint32_t RandomSeed::next() {
    if (seedOverride) return seedValue;
    std::random_device device("default");
    return device();
}

void RandomSeed::setOverride(bool enabled, uint32_t seed) {
    seedOverride = enabled;
    seedValue = seed;
}

}  // namespace engine
