/*
 * Supplies wall time and random seeds, each from process-wide state that a caller can replace.
 */
#include "engine/core/Clock.h"

#include <sys/time.h>
#include <mutex>
#include <random>

namespace engine {
namespace {
Clock::Source& source() {
    // Built on first use, so static initialisers elsewhere can call in before this file's own
    // globals are constructed.
    static Clock::Source s;
    return s;
}
bool seedOverride = false;
uint32_t seedValue = 0;
}  // namespace

WallTime Clock::now() {
    if (source()) return source()();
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
