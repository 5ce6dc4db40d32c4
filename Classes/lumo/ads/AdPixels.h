#pragma once

#include "engine/core/Types.h"

namespace lumo {

// Design units to the screen pixels the ad hosts place their views in. `window` is the design
// area, `frame` the view in pixels; the forms without them use the running view.
class AdPixels {
public:
    struct Rect {
        int x, y, width, height;
    };
    // Scaled by the width; y flipped to count from the top, below the letterbox band.
    static Rect triggerRect(int x, int y, int width, int height, engine::Size window, engine::Size frame);
    static Rect triggerRect(int x, int y, int width, int height);
    // A row's height, flipped to count from the top of the frame.
    static float iconRowY(float y, engine::Size window, engine::Size frame);
    static float iconRowY(float y);
};

}  // namespace lumo
