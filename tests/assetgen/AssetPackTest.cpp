// The pack that the `assets` target generated into the build folder, checked against the
// manifest: what a scenario test or a player sees depends on every file being there, at its size.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/GameApplication.h"
#include "engine/assets/SpriteFrameCache.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/Words.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

const fs::path kPack = PELKO_ASSETS_DIR;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const Manifest& manifest() {
    static Manifest m = [] {
        Manifest out;
        std::string error;
        if (!parseManifest(readBytes(PELKO_ASSET_MANIFEST), PELKO_ASSET_LANG, out, error)) {
            ADD_FAILURE() << "manifest: " << error;
        }
        return out;
    }();
    return m;
}

// The generator's own painter, set up as the build ran it, to draw frames again.
Painter& painter() {
    static Painter p;
    static bool opened = [] {
        PainterOptions o;
        o.font = PELKO_ASSET_WORDS_FONT;
        o.lang = PELKO_ASSET_LANG;
        o.names = PELKO_ASSET_NAMES;
        std::string error;
        if (!parseWords(readBytes(PELKO_ASSET_WORDS), o.lang, o.words, error) || !p.open(o, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return true;
    }();
    (void)opened;
    return p;
}

uint32_t be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint8_t(b[at + 1]) << 16 | uint8_t(b[at + 2]) << 8 |
           uint8_t(b[at + 3]);
}

// Sizes read from the file's own header, as the headless backend reads them: PNG IHDR or the
// first JPEG start-of-frame marker.
bool pictureSize(const std::string& b, int& w, int& h, int& pngColourType) {
    static const char png[] = "\x89PNG\r\n\x1a\n";
    if (b.size() >= 26 && b.compare(0, 8, png, 8) == 0 && b.compare(12, 4, "IHDR") == 0) {
        w = int(be32(b, 16));
        h = int(be32(b, 20));
        pngColourType = uint8_t(b[25]);
        return true;
    }
    if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return false;
    size_t i = 2;
    while (i + 9 < b.size()) {
        if (uint8_t(b[i]) != 0xFF) return false;
        uint8_t marker = uint8_t(b[i + 1]);
        size_t len = size_t(uint8_t(b[i + 2])) << 8 | uint8_t(b[i + 3]);
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            h = uint8_t(b[i + 5]) << 8 | uint8_t(b[i + 6]);
            w = uint8_t(b[i + 7]) << 8 | uint8_t(b[i + 8]);
            pngColourType = -1;
            return true;
        }
        i += 2 + len;
    }
    return false;
}

// A decoded picture in RGBA byte order.
struct Pixels {
    SDL_Surface* s = nullptr;
    explicit Pixels(const fs::path& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Pixels() { SDL_FreeSurface(s); }
    Colour at(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

std::string hex(const Colour& c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buf;
}

// The margin, 7% in from each side (inside the 15% kept free of text): the four corners and
// the middles of the four sides must all be the picture's colour.
void expectPlainMargin(const Pixels& px, int x0, int y0, int w, int h, const Colour& want, int tolerance,
                       const std::string& what) {
    int dx = int(w * 0.07), dy = int(h * 0.07);
    const int xs[] = {x0 + dx, x0 + w / 2, x0 + w - 1 - dx};
    const int ys[] = {y0 + dy, y0 + h / 2, y0 + h - 1 - dy};
    for (int yi = 0; yi < 3; ++yi) {
        for (int xi = 0; xi < 3; ++xi) {
            if (xi == 1 && yi == 1) continue;  // the centre holds the label
            Colour got = px.at(xs[xi], ys[yi]);
            bool same = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                        std::abs(got.b - want.b) <= tolerance && got.a == want.a;
            EXPECT_TRUE(same) << what << " at (" << xs[xi] - x0 << "," << ys[yi] - y0 << ") is " << hex(got)
                              << ", not " << hex(want);
        }
    }
}

class AssetPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        ASSERT_TRUE(fs::exists(kPack / ".assetgen-stamp")) << "no generated pack in " << kPack;
    }
};

TEST_F(AssetPack, EveryPictureHasItsSizeAndAPlainMargin) {
    ASSERT_FALSE(manifest().pictures.empty());
    for (const Picture& p : manifest().pictures) {
        const fs::path path = kPack / p.name;
        std::string bytes = readBytes(path);
        int w = 0, h = 0, colourType = 0;
        ASSERT_TRUE(pictureSize(bytes, w, h, colourType)) << p.name << " is missing or not a picture";
        EXPECT_EQ(w, p.width) << p.name;
        EXPECT_EQ(h, p.height) << p.name;
        bool jpeg = endsWith(p.name, ".jpg");
        EXPECT_EQ(colourType == -1, jpeg) << p.name << ": the format follows the name";
        Pixels px(path);
        ASSERT_TRUE(px.s) << p.name << ": " << IMG_GetError();
        // JPEG blurs colours a little; PNG keeps them exactly.
        expectPlainMargin(px, 0, 0, w, h, p.colour, jpeg ? 6 : 0, p.name);
    }
}

TEST_F(AssetPack, EverySoundIsEncodedInItsFormat) {
    ASSERT_FALSE(manifest().sounds.empty());
    for (const Sound& s : manifest().sounds) {
        std::string b = readBytes(kPack / s.name);
        ASSERT_GT(b.size(), 400u) << s.name << " is missing or empty";
        if (endsWith(s.name, ".ogg")) {
            EXPECT_EQ(b.compare(0, 4, "OggS"), 0) << s.name;
            EXPECT_NE(b.find("\x01vorbis"), std::string::npos) << s.name << " is not Vorbis";
        } else {
            bool id3 = b.compare(0, 3, "ID3") == 0;
            bool frameSync = uint8_t(b[0]) == 0xFF && (uint8_t(b[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(id3 || frameSync) << s.name << " is not MPEG audio";
        }
    }
}

// Each sheet holds exactly its manifest frames: the untrimmed size as the original size, the
// padding trimmed away with the offset that puts the picture back in place, and the picture's
// pixels at the place the plist names, turned where it says so: read back upright, a frame is
// what the painter draws for it, pixel for pixel. Plates also keep their plain margin.
TEST_F(AssetPack, SheetsHoldTheirFramesTrimmedAndPlaced) {
    int rotated = 0, trimmed = 0;
    for (const Sheet& sheet : manifest().sheets) {
        engine::SheetData data;
        std::string error;
        ASSERT_TRUE(engine::parseSpriteSheet(readBytes(kPack / sheet.plist), data, error))
            << sheet.plist << ": " << error;
        EXPECT_EQ(data.format, sheet.format) << sheet.plist;
        EXPECT_EQ(data.textureFileName, sheet.texture) << sheet.plist;

        std::string texBytes = readBytes(kPack / sheet.texture);
        int texW = 0, texH = 0, colourType = 0;
        ASSERT_TRUE(pictureSize(texBytes, texW, texH, colourType)) << sheet.texture;
        EXPECT_EQ(colourType, 6) << sheet.texture << " is not RGBA";
        EXPECT_LE(std::max(texW, texH), 4096) << sheet.texture;
        EXPECT_EQ(data.textureSize, engine::Size(float(texW), float(texH))) << sheet.plist;
        Pixels tex(kPack / sheet.texture);
        ASSERT_TRUE(tex.s) << sheet.texture;

        std::map<std::string, const engine::SheetData::Frame*> byName;
        for (const auto& f : data.frames)
            EXPECT_TRUE(byName.emplace(f.name, &f).second) << f.name << " twice";
        EXPECT_EQ(byName.size(), sheet.frames.size()) << sheet.plist;

        std::vector<bool> covered(size_t(texW) * texH, false);
        for (const Picture& p : sheet.frames) {
            auto it = byName.find(p.name);
            ASSERT_NE(it, byName.end()) << p.name << " is not in " << sheet.plist;
            const engine::SheetData::Frame& f = *it->second;
            const std::string what = sheet.plist + ":" + p.name;
            EXPECT_EQ(f.originalSize, engine::Size(float(p.width), float(p.height))) << what;
            int w = p.width - p.pad.left - p.pad.right, h = p.height - p.pad.top - p.pad.bottom;
            EXPECT_EQ(f.rect.size, engine::Vec2(float(w), float(h))) << what;
            engine::Vec2 offset((p.pad.left - p.pad.right) / 2.0f, (p.pad.bottom - p.pad.top) / 2.0f);
            EXPECT_EQ(f.offset, offset) << what;
            rotated += f.rotated;
            trimmed += p.pad.any();

            int x = int(f.rect.origin.x), y = int(f.rect.origin.y);
            int rw = f.rotated ? h : w, rh = f.rotated ? w : h;
            ASSERT_TRUE(x >= 0 && y >= 0 && x + rw <= texW && y + rh <= texH) << what << " lies outside";
            int shared = 0;
            for (int yy = y; yy < y + rh; ++yy) {
                for (int xx = x; xx < x + rw; ++xx) {
                    shared += covered[size_t(yy) * texW + xx];
                    covered[size_t(yy) * texW + xx] = true;
                }
            }
            EXPECT_EQ(shared, 0) << what << " overlaps another frame";
            if (!isFigure(p)) expectPlainMargin(tex, x, y, rw, rh, p.colour, 0, what);

            // Stored 90 degrees clockwise: upright (ux, uy) is stored at (h - 1 - uy, ux).
            SDL_Surface* drawn = painter().render(p);
            ASSERT_TRUE(drawn) << what;
            int wrong = 0;
            for (int uy = 0; uy < h; ++uy) {
                for (int ux = 0; ux < w; ++ux) {
                    Colour stored = f.rotated ? tex.at(x + h - 1 - uy, y + ux) : tex.at(x + ux, y + uy);
                    const uint8_t* d = static_cast<const uint8_t*>(drawn->pixels) +
                                       (p.pad.top + uy) * drawn->pitch + (p.pad.left + ux) * 4;
                    wrong += !(stored == Colour{d[0], d[1], d[2], d[3]});
                }
            }
            SDL_FreeSurface(drawn);
            EXPECT_EQ(wrong, 0) << what << ": pixels differ from the drawing"
                                << (f.rotated ? " (turned)" : "");
        }
        // Nothing is drawn outside the frames' regions.
        int strays = 0;
        for (int yy = 0; yy < texH; ++yy) {
            for (int xx = 0; xx < texW; ++xx)
                strays += !covered[size_t(yy) * texW + xx] && tex.at(xx, yy).a != 0;
        }
        EXPECT_EQ(strays, 0) << sheet.texture << " has pixels outside its frames";
    }
    // The game's own sheets take the reader's rotated and trimmed paths.
    EXPECT_GT(rotated, 0);
    EXPECT_GT(trimmed, 0);
}

// The frames of one loop (same name up to the frame number, with a pose) are different
// pictures, and each figure shows something in its body: a loop that stands still, or a frame
// left blank, is seen by a player at once.
TEST_F(AssetPack, FramesOfALoopAreDifferentPictures) {
    for (const Sheet& sheet : manifest().sheets) {
        std::map<std::string, std::vector<const Picture*>> loops;
        for (const Picture& p : sheet.frames) {
            if (p.poseCount >= 2) loops[p.name.substr(0, p.name.rfind('_'))].push_back(&p);
        }
        for (const auto& [loop, frames] : loops) {
            std::vector<std::vector<uint32_t>> pixels;
            for (const Picture* p : frames) {
                SDL_Surface* s = painter().render(*p);
                ASSERT_TRUE(s) << p->name;
                // Compared where each frame stands in the game: the full canvas.
                const uint32_t* px = static_cast<const uint32_t*>(s->pixels);
                pixels.emplace_back(px, px + size_t(s->w) * s->h);
                size_t opaque = 0;
                for (uint32_t v : pixels.back()) opaque += (v >> 24) != 0;
                EXPECT_GT(opaque, pixels.back().size() / 10) << p->name << " is nearly empty";
                SDL_FreeSurface(s);
            }
            for (size_t i = 1; i < pixels.size(); ++i) {
                if (pixels[i].size() != pixels[i - 1].size()) continue;
                size_t differ = 0;
                for (size_t k = 0; k < pixels[i].size(); ++k) differ += pixels[i][k] != pixels[i - 1][k];
                EXPECT_GT(differ, pixels[i].size() / 50)
                    << frames[i - 1]->name << " and " << frames[i]->name << " look the same";
            }
        }
    }
}

TEST_F(AssetPack, StringsFileNamesItsLanguage) {
    const std::string lang = PELKO_ASSET_LANG;
    std::string text = readBytes(kPack / ("localize_" + lang) / "Localizable.strings");
    ASSERT_FALSE(text.empty());
    std::map<std::string, std::string> entries;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.rfind("/*", 0) == 0) continue;
        ASSERT_EQ(line.front(), '"') << line;
        ASSERT_EQ(line.substr(line.size() - 2), "\";") << line;
        size_t eq = line.find("\" = \"");
        ASSERT_NE(eq, std::string::npos) << line;
        entries[line.substr(1, eq - 1)] = line.substr(eq + 5, line.size() - eq - 7);
    }
    std::string code = lang;
    for (char& c : code) c = char(std::toupper(c));
    EXPECT_EQ(entries["LOCALIZE"], code);
    EXPECT_FALSE(entries["SNS_TEXT_ANDROID"].empty());
    EXPECT_FALSE(entries["STORE_URL_ANDROID"].empty());
}

// Laid out as the launch searches it, and holding nothing that the manifest does not name: a
// stray file would be found by bare name in place of the right one.
TEST_F(AssetPack, HoldsOnlyWhatTheManifestNamesInTheSearchFolders) {
    for (const std::string& folder : GameApplication::SearchPaths()) {
        EXPECT_TRUE(fs::is_directory(kPack / folder)) << folder;
    }
    std::set<std::string> expected = {".assetgen-pack", ".assetgen-stamp", ".assetgen-text",
                                      manifest().stringsPath};
    // The button font and its licence, copied in by the build beside the generated files.
    expected.insert({"Mosamosa-v1.1.ttf", "Mosamosa-v1.1.LICENSE.txt"});
    for (const Picture& p : manifest().pictures) expected.insert(p.name);
    for (const Sound& s : manifest().sounds) expected.insert(s.name);
    for (const Sheet& s : manifest().sheets) {
        expected.insert(s.plist);
        expected.insert(s.texture);
    }
    std::set<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(kPack)) {
        if (e.is_regular_file()) found.insert(fs::relative(e.path(), kPack).generic_string());
    }
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace assetgen
