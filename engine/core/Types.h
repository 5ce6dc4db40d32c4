/*
 * Small value types for geometry and colour, with arithmetic that is mostly constexpr. Rect is
 * built from two Vec2s, and Affine maps Vec2 points and combines with other transforms. Equality
 * compares floats exactly, with no tolerance.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

struct Rect {
    Vec2 origin;
    Vec2 size;  // width in x, height in y
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.x; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.y; }
    constexpr bool containsPoint(const Vec2& p) const {
        // Both edges count as inside, so a point on the border shared by two adjacent rectangles
        // is in both.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// Defaults to opaque-looking white, the neutral value for tinting.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Unlike Color3B, defaults to black with zero alpha.
struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    // The defaults form the identity.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ other: apply other first, then this.
    constexpr Affine operator*(const Affine& o) const {
        // Order matters: a move by 5 in x times a scale by 2 takes (1, 0) to (7, 0), while the
        // scale times the move takes it to (12, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const;
};

}  // namespace engine
