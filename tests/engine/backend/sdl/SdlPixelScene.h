#pragma once

#include <string>
#include <vector>

#include "SdlTestSupport.h"

namespace engine {
class Scene;
}

namespace pelko_test {

inline constexpr Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};
inline constexpr Rgba kYellow{255, 255, 0}, kBlack{0, 0, 0}, kBackground{0, 0, 64}, kClear{0, 0, 0, 0};

// A sheet (sheet.plist, sheet.png) and the untrimmed source of its trimmed, rotated frame,
// written into dir; the texture is generated here, pixel by pixel.
void writeSheet(const TempDir& dir);
// Every drawing property in its own patch of the design area, over a dark blue background.
engine::Scene* buildPixelScene();

struct Probe {
    const char* what;
    float x, y;  // design point
    Rgba expected;
    int tolerance = 0;
};
// The colours the design area must show, worked out by hand from the scene.
const std::vector<Probe>& pixelSceneProbes();
// Checks the probes in a picture where design (x, y) is at pixel (ox + x s, oy + (1136 - y) s).
void checkProbes(const engine::ImageData& image, float scale, float originX, float originY);

// Pixels where the rotated, trimmed sheet frame at (450, 500) and its source picture drawn at
// (450, 250), 160 × 120 each, differ in a design-size picture.
int trimmedFrameDifferences(const engine::ImageData& image);

}  // namespace pelko_test
