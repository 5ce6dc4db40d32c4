#pragma once

#include <optional>
#include <string>

namespace pelko {

// The desktop window's size and position between runs, in a small text file beside the store
// ("window.txt": WIDTHxHEIGHT+X+Y), so that a player's window comes back where it was.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

constexpr const char* kWindowGeometryFile = "window.txt";

// Null when there is no file or it does not hold a sane geometry (then the defaults are used).
std::optional<WindowGeometry> parseWindowGeometry(const std::string& text);
std::optional<WindowGeometry> readWindowGeometry(const std::string& folder);
bool writeWindowGeometry(const std::string& folder, const WindowGeometry& g, std::string& error);

}  // namespace pelko
