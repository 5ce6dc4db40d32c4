/*
 * Inverts an affine transform, for mapping points back through it.
 */
#include "engine/core/Types.h"

namespace engine {

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A collapsed transform has no inverse; the all-zero result sends every point to the origin.
    if (det == 0.0f) return {0, 0, 0, 0, 0, 0};
    float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the translation: scale (2, 4) with offset (6, 8) gives scale (0.5, 0.25) with offset
    // (-3, -2).
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

}  // namespace engine
