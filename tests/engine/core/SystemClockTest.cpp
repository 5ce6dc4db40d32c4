// The wall clock the game reads is the kernel's whole 64-bit clock on every ABI. A 32-bit time_t
// (armeabi-v7a, Debian's armhf) cannot hold a second past 2038-01-19; read through it, the clock
// falls back to 1970 or before. The cross build also runs this with the C library's clock faked
// to 2040 (clock_past_2038 in tests/CMakeLists.txt): a read that goes through time_t then differs
// from the kernel's.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

#include "engine/core/Clock.h"

namespace {

// The kernel's realtime clock in 64-bit seconds, asked directly (no C library in between).
int64_t KernelSeconds() {
    struct {
        int64_t seconds;
        int64_t nanoseconds;
    } ts{};
#if defined(__NR_clock_gettime64)
    const long call = __NR_clock_gettime64;
#else
    static_assert(sizeof(time_t) == 8, "a 32-bit time_t comes with clock_gettime64");
    const long call = __NR_clock_gettime;
#endif
    if (syscall(call, CLOCK_REALTIME, &ts) != 0) return INT64_MIN;
    return ts.seconds;
}

TEST(SystemClock, IsTheKernelsWholeClock) {
    engine::Clock::setSource({});
    const int64_t before = KernelSeconds();
    ASSERT_NE(before, INT64_MIN);
    const engine::WallTime now = engine::Clock::now();
    const int64_t after = KernelSeconds();
    EXPECT_GE(now.seconds, before);
    EXPECT_LE(now.seconds, after);
    EXPECT_GE(now.microseconds, 0);
    EXPECT_LT(now.microseconds, 1000000);
}

}  // namespace
