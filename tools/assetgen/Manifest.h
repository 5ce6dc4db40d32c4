#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The asset manifest: what the placeholder pack holds, one line per asset. The grammar is
// described at the top of tools/assetgen/manifest.
namespace assetgen {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour&) const = default;
};

struct Padding {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any() const { return left || top || right || bottom; }
    bool operator==(const Padding&) const = default;
};

struct Picture {
    std::string name;  // path in the pack; a frame's bare name inside a sheet
    int width = 0, height = 0;
    Colour colour;
    Padding pad;
    int pose = 0, poseCount = 0;  // 0 of 0: no mark
    bool big = false;
    bool noLabel = false;
    std::string label;
    int line = 0;
};

struct Sound {
    std::string name;
    std::vector<double> notes;  // Hz, equal lengths in order
    double seconds = 0;
    std::string label;
    int line = 0;
};

struct Sheet {
    std::string plist;
    std::string texture;
    int format = 2;
    std::vector<Picture> frames;
    int line = 0;
};

struct StringEntry {
    std::string key;
    std::string value;
};

struct Manifest {
    std::vector<Picture> pictures;  // loose files
    std::vector<Sound> sounds;
    std::vector<Sheet> sheets;
    std::string stringsPath;
    std::vector<StringEntry> strings;  // of the chosen language, in file order
};

// Parses the manifest for one language code ({lang} in names becomes it). On failure returns
// false with "line N: reason" in error.
bool parseManifest(const std::string& text, const std::string& lang, Manifest& out, std::string& error);

// Last path component.
std::string baseName(const std::string& path);
bool endsWith(const std::string& s, const std::string& suffix);

}  // namespace assetgen
