// Visiting the filled slots of a fixed array of pointers, most of them empty most frames: none
// at all when `filled` (the caller's count of filled slots) is 0, and runs of eight empty slots
// passed over with one test. The visit may empty or fill slots; each slot is read when it is
// reached, as a plain loop would read it.
#pragma once

#include <cstddef>
#include <cstdint>

template <typename T, size_t N, typename Visit>
inline void ForEachFilled(T* const (&slots)[N], Visit&& visit, int filled = 1) {
    if (filled == 0) return;
    constexpr size_t kRun = 8;
    auto word = [&](size_t i) { return reinterpret_cast<uintptr_t>(slots[i]); };
    size_t first = 0;
    for (; first + kRun <= N; first += kRun) {
        const uintptr_t any = word(first) | word(first + 1) | word(first + 2) | word(first + 3) |
                              word(first + 4) | word(first + 5) | word(first + 6) | word(first + 7);
        if (any == 0) continue;
        for (size_t i = first; i < first + kRun; ++i)
            if (T* p = slots[i]) visit(static_cast<int>(i), p);
    }
    for (; first < N; ++first)
        if (T* p = slots[first]) visit(static_cast<int>(first), p);
}
