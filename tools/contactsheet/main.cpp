// Renders every frame of the pack's sheets and a sample of its loose pictures through the engine,
// off-screen, onto numbered 640 × 1136 pages: contactsheet PACK_DIR OUT_PREFIX
// With --tile, lays whole screenshots out in a grid of COLUMNS instead (the gallery's sheets):
// contactsheet --tile COLUMNS OUT_PREFIX PNG...
// With --thumbs, compares each screenshot's thumbnail (an eighth each way, in grey) with the one of
// the same name in REF_DIR and writes it beside the screenshot (NAME.thumb.png) for the next
// reference: contactsheet --thumbs REF_DIR PNG... (exit 1 when one differs or has none).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/sdl/SdlGraphicsBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

namespace fs = std::filesystem;

namespace {

// Something to draw on a page. The name is a frame name out of a plist or the absolute path of a
// loose picture; renderPages hands both kinds to Sprite::create unchanged.
struct Item {
    std::string name;
};

// One page: the scene shown for a frame, read back and saved as PNG.
bool showAndSave(engine::Scene* scene, const std::string& out) {
    engine::Director* d = engine::Director::getInstance();
    // The first page has to start the director and later pages replace the scene it is running, so
    // callers can save page after page without knowing which one comes first.
    if (d->getRunningScene()) {
        d->replaceScene(scene);
    } else {
        d->runWithScene(scene);
    }
    // One step of a 60th of a second runs between the scene change and the read-back, so the image
    // is taken after the director has had a turn with the new scene.
    d->mainLoop(1.0f / 60);
    engine::ImageData image;
    // Saving is skipped when the read-back fails, and either failure returns false, which ends the
    // caller's run.
    return d->renderToImage(image) && engine::savePNG(image, out);
}

// Shelf layout of the items onto pages; each sprite keeps its size unless wider than a page.
bool renderPages(const std::vector<Item>& items, const std::string& prefix, int& pages) {
    const float pageW = 640, pageH = 1136, gap = 4;
    size_t i = 0;
    pages = 0;
    while (i < items.size()) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B{40, 40, 40, 255}));
        // x and y are the top left corner of the next free place. y points up, so filling a page
        // means counting y down from the top edge; rowH is the tallest picture of the current row
        // so far.
        float x = gap, y = pageH - gap, rowH = 0;
        size_t placed = 0;
        while (i < items.size()) {
            engine::Sprite* s = engine::Sprite::create(items[i].name);
            engine::Size cs = s->getContentSize();
            // Scaling keeps the proportions and does not enlarge: a picture 1264 wide gets 632 /
            // 1264 = 0.5, while a 100 × 100 one stays at 1. Taking at least 1 for each side avoids
            // a division by zero for an empty picture.
            float scale = std::min(1.0f, std::min((pageW - 2 * gap) / std::max(cs.width, 1.0f),
                                                  (pageH - 2 * gap) / std::max(cs.height, 1.0f)));
            float w = cs.width * scale, h = cs.height * scale;
            // The row is full, so start the next one below its tallest picture. A picture scaled
            // to the full 632 ends at 4 + 632 = 636, exactly the limit, and still fits.
            if (x + w > pageW - gap) {
                x = gap;
                y -= rowH + gap;
                rowH = 0;
            }
            // No room left below: i is not advanced, so the same picture is tried again at the top
            // of the next page. Requiring a placed picture makes each page take at least one;
            // without that, a picture judged too tall for an empty page would keep the outer loop
            // running for good.
            if (y - h < gap && placed > 0) break;
            s->setScale(scale);
            // The position is the middle of the picture, hence half the scaled size right of and
            // below the corner.
            s->setPosition(x + w / 2, y - h / 2);
            scene->addChild(s);
            x += w + gap;
            rowH = std::max(rowH, h);
            ++placed;
            ++i;
        }
        ++pages;
        std::string out = prefix + "-" + std::to_string(pages) + ".png";
        if (!showAndSave(scene, out)) return false;
        std::printf("%s: %zu pictures\n", out.c_str(), placed);
    }
    return true;
}

// Screenshots of the whole design area, each shrunk into a cell of a grid, in the order given.
bool tilePages(const std::vector<std::string>& files, int columns, const std::string& prefix) {
    const float pageW = 640, pageH = 1136, gap = 3;
    // Every column takes its cell plus one gap, with one more gap at the left edge. Four columns
    // give 637 / 4 - 3 = 156.25. columns must be at least 1, which main checks.
    const float cellW = (pageW - gap) / static_cast<float>(columns) - gap;
    const float cellH = cellW * pageH / pageW;
    // Cells have the page's proportions, so four columns make them about 277.3 high, and 1133 /
    // 280.3 gives 4 rows, 16 shots a page. At least one row is kept because a page of no cells
    // would not advance i.
    const int rows = std::max(1, static_cast<int>((pageH - gap) / (cellH + gap)));
    size_t i = 0;
    for (int page = 1; i < files.size(); ++page) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B{40, 40, 40, 255}));
        for (int cell = 0; cell < rows * columns && i < files.size(); ++cell, ++i) {
            engine::Sprite* s = engine::Sprite::create(files[i]);
            engine::Size cs = s->getContentSize();
            // One unreadable file ends the whole run; pages saved before it stay on disk.
            if (cs.width < 1 || cs.height < 1) {
                std::fprintf(stderr, "contactsheet: %s is no picture\n", files[i].c_str());
                return false;
            }
            // The smaller ratio fits the shot inside its cell without distortion. Unlike in
            // renderPages, a small picture is enlarged here.
            s->setScale(std::min(cellW / cs.width, cellH / cs.height));
            const int rowIndex = cell / columns;
            float col = static_cast<float>(cell % columns), row = static_cast<float>(rowIndex);
            // Cells fill from the top left, row by row. With four columns, cell 5 is column 1 of
            // row 1, and its centre lies at x = 3 + 159.25 + 78.125 = 240.375.
            s->setPosition(gap + col * (cellW + gap) + cellW / 2,
                           pageH - gap - row * (cellH + gap) - cellH / 2);
            scene->addChild(s);
        }
        std::string out = prefix + "-" + std::to_string(page) + ".png";
        if (!showAndSave(scene, out)) return false;
        std::printf("%s\n", out.c_str());
    }
    return true;
}

// A thumbnail differs when more than kThumbShare of its pixels are more than kThumbLevels grey
// levels apart (34 of 80 × 142: a patch of some 47 × 47 screen points): a marker that covers a word
// again changes more; font smoothing far less.
constexpr int kThumbStep = 8;
// A difference of exactly 12 still counts as equal; 13 does not.
constexpr int kThumbLevels = 12;
constexpr double kThumbShare = 0.003;

// Averages blocks of 8 × 8 pixels into one grey pixel. Sizes round down, so 640 × 1136 becomes 80
// × 142, and pixels beyond the last whole block at the right and bottom are ignored.
engine::ImageData thumbnail(const engine::ImageData& in) {
    engine::ImageData out;
    out.width = in.width / kThumbStep;
    out.height = in.height / kThumbStep;
    // Filling with 255 makes the thumbnail opaque, since the loop below writes just the three
    // colour bytes.
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 255);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            double sum = 0;
            for (int dy = 0; dy < kThumbStep; ++dy) {
                for (int dx = 0; dx < kThumbStep; ++dx) {
                    const size_t at =
                        (static_cast<size_t>(y * kThumbStep + dy) * static_cast<size_t>(in.width) +
                         static_cast<size_t>(x * kThumbStep + dx)) *
                        4;
                    // The weights add up to 1, so the mean stays within 0 to 255 and fits a byte.
                    // A block of pure red gives 0.299 × 255 = 76.2, stored as 76. The source's
                    // alpha is not considered.
                    sum += 0.299 * in.rgba[at] + 0.587 * in.rgba[at + 1] + 0.114 * in.rgba[at + 2];
                }
            }
            const auto grey = static_cast<uint8_t>(std::lround(sum / (kThumbStep * kThumbStep)));
            uint8_t* o =
                &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) *
                          4];
            o[0] = o[1] = o[2] = grey;
        }
    }
    return out;
}

// Goes through the whole list even after a failure, so one run reports all the shots that need
// attention; the result is true only when none failed.
bool compareThumbs(engine::GraphicsBackend& backend, const std::string& refDir,
                   const std::vector<std::string>& files) {
    bool ok = true;
    for (const std::string& file : files) {
        engine::ImageData shot, ref;
        if (!backend.decodeImage(file, shot) || shot.rgba.empty()) {
            std::fprintf(stderr, "contactsheet: %s is no picture\n", file.c_str());
            ok = false;
            continue;
        }
        const engine::ImageData thumb = thumbnail(shot);
        const fs::path path(file);
        // For shots/menu.png this is shots/menu.thumb.png. It is written before the comparison, so
        // a new thumbnail is at hand even when the reference is absent or differs. The reference
        // itself carries the screenshot's plain name, REF_DIR/menu.png.
        const std::string fresh = (path.parent_path() / path.stem()).string() + ".thumb.png";
        if (!engine::savePNGWithoutAlpha(thumb, fresh)) ok = false;
        const std::string name = (fs::path(refDir) / path.filename()).string();
        // Equal dimensions are required before comparing, because the loop below uses one index
        // for both pixel arrays.
        if (!fs::exists(name) || !backend.decodeImage(name, ref) || ref.width != thumb.width ||
            ref.height != thumb.height || ref.rgba.empty()) {
            std::fprintf(stderr, "contactsheet: %s: no reference thumbnail %s of %dx%d (made: %s)\n",
                         file.c_str(), name.c_str(), thumb.width, thumb.height, fresh.c_str());
            ok = false;
            continue;
        }
        int apart = 0, most = 0;
        for (size_t i = 0; i < thumb.rgba.size(); i += 4) {
            // The thumbnail's three colour bytes are equal, so the first byte of each four stands
            // for the pixel.
            const int d = std::abs(static_cast<int>(thumb.rgba[i]) - static_cast<int>(ref.rgba[i]));
            most = std::max(most, d);
            apart += d > kThumbLevels;
        }
        const int pixels = thumb.width * thumb.height;
        // The limit is cut to a whole number: 0.003 × 11360 = 34.08 becomes 34, so 34 pixels apart
        // pass and 35 fail.
        if (apart > static_cast<int>(kThumbShare * pixels)) {
            std::fprintf(
                stderr,
                "contactsheet: %s differs from %s: %d of %d pixels more than %d levels apart (at most %d); "
                "if meant, copy %s over it\n",
                file.c_str(), name.c_str(), apart, pixels, kThumbLevels, most, fresh.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

// Picks one of three modes by the first argument. Exit code 2 means wrong usage, 1 a failed run or
// a thumbnail that did not match, 0 success.
int main(int argc, char** argv) {
    // An engine put together by hand, without a shell: the asset hooks too.
    engine::installAssetHooks();
    if (argc >= 5 && std::string(argv[1]) == "--tile") {
        // atoi gives 0 for text that is no number, so the range check turns that away as well.
        int columns = std::atoi(argv[2]);
        if (columns < 1 || columns > 16) {
            std::fprintf(stderr, "contactsheet: --tile takes 1 to 16 columns, not '%s'\n", argv[2]);
            return 2;
        }
        std::vector<std::string> files;
        for (int a = 4; a < argc; ++a) files.push_back(fs::absolute(argv[a]).string());
        auto backend = engine::SdlGraphicsBackend::createOffscreen();
        if (!backend) return 1;
        engine::Director* d = engine::Director::getInstance();
        d->setBackend(backend.get());
        bool ok = tilePages(files, columns, argv[3]);
        // The director is purged while the backend is still attached, then detached, because the
        // backend is destroyed on return and the director would otherwise keep a dangling pointer.
        d->purge();
        d->setBackend(nullptr);
        return ok ? 0 : 1;
    }
    if (argc >= 4 && std::string(argv[1]) == "--thumbs") {
        std::vector<std::string> files;
        for (int a = 3; a < argc; ++a) files.push_back(fs::absolute(argv[a]).string());
        auto backend = engine::SdlGraphicsBackend::createOffscreen();
        if (!backend) return 1;
        // Comparing needs the backend just for decoding, so the director is not set up in this
        // mode.
        return compareThumbs(*backend, argv[2], files) ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(
            stderr,
            "usage: contactsheet PACK_DIR OUT_PREFIX | --tile COLUMNS OUT_PREFIX PNG... | --thumbs REF_DIR "
            "PNG...\n");
        return 2;
    }
    std::string pack = argv[1];
    auto backend = engine::SdlGraphicsBackend::createOffscreen();
    if (!backend) return 1;
    engine::Director* d = engine::Director::getInstance();
    d->setBackend(backend.get());
    // Has to come before the sheets are loaded, as they are named relative to the pack.
    engine::FileUtils::getInstance()->setResourceRoot(pack);

    std::vector<Item> items;
    // Each plist is read twice: the cache makes its frames available to Sprite::create by name,
    // and the parse gives the list of names to draw.
    for (const char* sheet : {"pelko.plist", "Texture1.plist", "Texture2.plist"}) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        engine::SheetData data;
        std::string error;
        if (!engine::parseSpriteSheet(engine::FileUtils::getInstance()->getStringFromFile(sheet), data,
                                      error)) {
            std::fprintf(stderr, "%s: %s\n", sheet, error.c_str());
            return 1;
        }
        for (const auto& f : data.frames) items.push_back({f.name});
    }
    // Every fifth loose picture, in name order, so each folder shows up.
    std::vector<std::string> loose;
    for (const auto& e : fs::recursive_directory_iterator(pack)) {
        // The sheets' own textures are left out, since their frames are already in the list. The
        // test goes by file name in any folder, so whatever starts with "Texture" is skipped.
        std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".png" || ext == ".jpg") &&
            e.path().filename().string().rfind("Texture", 0) != 0 && e.path().filename() != "pelko.png")
            loose.push_back(fs::absolute(e.path()).string());
    }
    // Directory iteration has no fixed order; sorting keeps the sample the same from run to run.
    // Of 12 pictures, numbers 0, 5 and 10 are taken.
    std::sort(loose.begin(), loose.end());
    for (size_t i = 0; i < loose.size(); i += 5) items.push_back({loose[i]});

    int pages = 0;
    bool ok = renderPages(items, argv[2], pages);
    d->purge();
    d->setBackend(nullptr);
    return ok ? 0 : 1;
}
