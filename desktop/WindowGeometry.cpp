/*
 * Keeps the window geometry as one line of text; what writeWindowGeometry writes,
 * parseWindowGeometry must be able to read back.
 */
#include "desktop/WindowGeometry.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pelko {

std::optional<WindowGeometry> parseWindowGeometry(const std::string& text) {
    WindowGeometry g;
    char tail = 0;
    // %c catches trailing garbage; a newline after the numbers is fine.
    int n = std::sscanf(text.c_str(), "%dx%d%d%d%c", &g.width, &g.height, &g.x, &g.y, &tail);
    // For "800x600+10-5" the four numbers are 800, 600, 10 and -5 and n is 4; with a newline
    // behind them n is 5.
    if (n < 4 || (n == 5 && tail != '\n')) return std::nullopt;
    // The same bounds as --window; the backend fits it to the screen.
    if (g.width < 64 || g.height < 64 || g.width > 8192 || g.height > 8192) return std::nullopt;
    if (g.x < -100000 || g.x > 100000 || g.y < -100000 || g.y > 100000) return std::nullopt;
    return g;
}

std::optional<WindowGeometry> readWindowGeometry(const std::string& folder) {
    std::ifstream in(std::filesystem::path(folder) / kWindowGeometryFile);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseWindowGeometry(text);
}

bool writeWindowGeometry(const std::string& folder, const WindowGeometry& g, std::string& error) {
    std::filesystem::path path = std::filesystem::path(folder) / kWindowGeometryFile;
    std::ofstream out(path, std::ios::trunc);
    // The sign also separates the numbers: without the "+", a height of 600 and an x of 10 would
    // read back as 60010.
    out << g.width << 'x' << g.height << (g.x < 0 ? "" : "+") << g.x << (g.y < 0 ? "" : "+") << g.y << '\n';
    // Closing flushes the buffer, so the test below also sees a failed write.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace pelko
