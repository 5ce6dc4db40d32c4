#pragma once

#include <cmath>

#include "engine/core/Types.h"

// Vector helpers of the actors.

inline float Length(const engine::Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

inline float Distance(const engine::Vec2& a, const engine::Vec2& b) {
    return Length(a - b);
}

// A zero vector stays zero: a mover that sits on its goal stops instead of turning NaN.
inline engine::Vec2 Normalize(const engine::Vec2& v) {
    const float len = Length(v);
    if (len == 0.0f) return engine::Vec2();
    return engine::Vec2(v.x / len, v.y / len);
}
