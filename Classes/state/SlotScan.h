// Visiting the filled slots of a fixed array of pointers, most of them empty most frames: runs
// of eight empty slots are passed over with one test. The visit may empty or fill slots; each
// slot is read when it is reached, as a plain loop would read it.
#pragma once

#include <cstddef>
#include <cstdint>

template <typename T, size_t N, typename Visit>
inline void ForEachFilled(T* const (&slots)[N], Visit&& visit) {
    constexpr size_t kRun = 8;
    for (size_t first = 0; first < N; first += kRun) {
        const size_t end = first + kRun < N ? first + kRun : N;
        uintptr_t any = 0;
        for (size_t i = first; i < end; ++i) any |= reinterpret_cast<uintptr_t>(slots[i]);
        if (any == 0) continue;
        for (size_t i = first; i < end; ++i)
            if (T* p = slots[i]) visit(static_cast<int>(i), p);
    }
}
