// Small pictures share atlas pages on a GPU renderer and one blend function draws blended and
// additive quads: a frame of many pictures draws in one batch and looks as it does with a texture
// for each picture and a blend mode for each quad.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/backend/gpu/ShelfPacker.h"
#include "tests/support/ScopedEnv.h"

using namespace engine;
using namespace pelko_test;

namespace {

using pelko_test::ScopedEnv;

TEST(ShelfPackerTest, PlacesDoNotOverlapAndStayOnThePage) {
    // w, h of each rectangle in turn; a full page refuses, a reset page starts at the top left.
    ShelfPacker packer(64);
    struct Placed {
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    const std::vector<std::pair<int, int>> sizes = {{10, 10}, {20, 5}, {30, 10}, {5, 5},  {64, 8},
                                                    {8, 20},  {40, 4}, {1, 1},   {12, 9}, {16, 16}};
    for (auto [w, h] : sizes) {
        int x = -1, y = -1;
        ASSERT_TRUE(packer.place(w, h, x, y)) << w << " x " << h;
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, 64);
        EXPECT_LE(y + h, 64);
        for (const Placed& p : placed)
            EXPECT_TRUE(x >= p.x + p.w || p.x >= x + w || y >= p.y + p.h || p.y >= y + h)
                << w << " x " << h << " at " << x << ", " << y << " overlaps " << p.x << ", " << p.y;
        placed.push_back({x, y, w, h});
    }
    int x = 0, y = 0;
    EXPECT_FALSE(packer.place(65, 1, x, y));
    EXPECT_FALSE(packer.place(0, 4, x, y));
    while (packer.place(16, 16, x, y)) {
    }
    EXPECT_FALSE(packer.place(64, 64, x, y));
    packer.reset();
    ASSERT_TRUE(packer.place(64, 64, x, y));
    EXPECT_EQ(std::make_tuple(x, y), std::make_tuple(0, 0));
}

ImageData picture(int w, int h, int seed) {
    ImageData image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Every pixel differs from its neighbours, so a sample from the wrong texel shows.
            image.rgba.push_back(static_cast<uint8_t>(40 * x + 7 * seed));
            image.rgba.push_back(static_cast<uint8_t>(60 * y + 50 * seed));
            image.rgba.push_back(static_cast<uint8_t>(255 - 30 * (x + y)));
            image.rgba.push_back(static_cast<uint8_t>((x + y + seed) % 3 == 0 ? 128 : 255));
        }
    return image;
}

DrawCommand quad(void* texture, float x, float y, float w, float h, float turn, Color4B color, bool flip) {
    DrawCommand cmd;
    cmd.additive = static_cast<int>(x + y) % 3 == 0;
    cmd.texture = texture;
    // Turned by `turn` (a skew-free rotation about the corner) so that edges fall between texels.
    const float c = 1.0f - turn * turn / 2.0f, s = turn;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i)
        cmd.pos[i] = {x + corners[i].x * c - corners[i].y * s, y + corners[i].x * s + corners[i].y * c};
    cmd.uv[0] = {flip ? 1.0f : 0.0f, 1};
    cmd.uv[1] = {flip ? 0.0f : 1.0f, 1};
    cmd.uv[2] = {flip ? 0.0f : 1.0f, 0};
    cmd.uv[3] = {flip ? 1.0f : 0.0f, 0};
    cmd.color = color;
    return cmd;
}

struct Drawn {
    ImageData shot;
    size_t batches = 0;
    size_t pages = 0;
    size_t pagesAfterReload = 0;
    size_t pagesAfterLabels = 0;
};

const std::vector<std::pair<int, int>> kSmall = {{3, 3}, {5, 2}, {1, 1}, {4, 7}, {256, 3}, {2, 6}};

// A grid of overlapping quads of these pictures, scaled, turned, flipped, tinted, between plain
// colour quads.
std::vector<DrawCommand> gridOf(const std::vector<void*>& textures) {
    std::vector<DrawCommand> commands;
    for (int i = 0; i < 60; ++i) {
        const bool plain = i % 7 == 3;
        void* t = plain ? nullptr : textures[static_cast<size_t>(i) % textures.size()];
        const int column = i % 6, row = i / 6;
        const float x = 20.0f + static_cast<float>(column) * 101.3f,
                    y = 30.0f + static_cast<float>(row) * 108.7f;
        const Color4B tint{static_cast<uint8_t>(255 - i), 200, static_cast<uint8_t>(100 + i), 255};
        commands.push_back(quad(t, x, y, 123.7f + static_cast<float>(i % 5), 127.1f,
                                0.013f * static_cast<float>(i % 4), tint, i % 2));
    }
    return commands;
}

// The same frame of pictures (scaled, turned, flipped, tinted, between plain colour quads) with or
// without the atlas; `prepared`: each picture made ready as a loader's worker does before it
// becomes a texture.
Drawn drawPictures(bool atlas, bool prepared = false,
                   const std::vector<std::pair<int, int>>& sizes = kSmall) {
    Drawn out;
    SdlGraphicsBackend::WindowOptions options;
    options.atlas = atlas;
    auto backend = SdlGraphicsBackend::createWindowed(options);
    if (!backend || backend->isSoftwareRenderer()) return out;
    std::vector<void*> textures;
    for (size_t i = 0; i < sizes.size(); ++i) {
        ImageData image = picture(sizes[i].first, sizes[i].second, static_cast<int>(i));
        if (prepared) backend->prepareImage(image);
        textures.push_back(backend->createTexture(image));
    }
    const std::vector<DrawCommand> commands = gridOf(textures);
    backend->drawFrame(commands);
    out.batches = backend->lastBatchCount();
    out.pages = backend->atlasPageCount();
    if (!backend->renderToImage(commands, out.shot)) out.shot = ImageData{};
    // Pictures let go and made again land on the emptied page.
    for (void* t : textures) backend->destroyTexture(t);
    for (size_t i = 0; i < sizes.size(); ++i)
        backend->destroyTexture(backend->createTexture(picture(sizes[i].first, sizes[i].second, 0)));
    out.pagesAfterReload = backend->atlasPageCount();
    // A label made again at each change of its text, beside a picture that stays: the places
    // of the labels let go are taken again.
    void* stays = backend->createTexture(picture(8, 8, 1));
    for (int i = 0; i < 3000; ++i)
        backend->destroyTexture(backend->createTexture(picture(10 + i % 50, 20, 0)));
    out.pagesAfterLabels = backend->atlasPageCount();
    backend->destroyTexture(stays);
    return out;
}

TEST(SdlAtlasTest, SmallPicturesDrawInOneBatchAndLookTheSame) {
    useDummyAudio();
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv threads("LP_NUM_THREADS", "2");
    Drawn separate = drawPictures(false);
    if (separate.shot.rgba.empty()) GTEST_SKIP() << "no GPU renderer on SDL's offscreen driver";
    Drawn shared = drawPictures(true);
    ASSERT_FALSE(shared.shot.rgba.empty());
    EXPECT_EQ(separate.pages, 0u);
    EXPECT_EQ(separate.batches, 60u) << "every quad's texture differs from the one before";
    EXPECT_EQ(shared.batches, 1u);
    EXPECT_EQ(shared.pages, 1u);
    EXPECT_EQ(shared.pagesAfterReload, 1u);
    EXPECT_EQ(shared.pagesAfterLabels, 1u);
    ASSERT_EQ(shared.shot.rgba.size(), separate.shot.rgba.size());
    // Premultiplied colour rounds a translucent pixel's channels by a step or two. And the GPU may
    // round a sample that falls on the boundary of two texels either way once the coordinates
    // are a page's: such a pixel takes its neighbour's colour. Any other colour came from the
    // wrong place (a neighbour on the page bleeding in, a wrong region).
    const ImageData& a = shared.shot;
    const ImageData& b = separate.shot;
    long flipped = 0, foreign = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Rgba got = pixelAt(a, x, y);
            if (near(got, pixelAt(b, x, y), 2)) continue;
            bool neighbour = false;
            for (int dy = -1; dy <= 1 && !neighbour; ++dy)
                for (int dx = -1; dx <= 1 && !neighbour; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    neighbour = nx >= 0 && ny >= 0 && nx < b.width && ny < b.height &&
                                near(pixelAt(b, nx, ny), got, 2);
                }
            ++(neighbour ? flipped : foreign);
        }
    if (flipped + foreign > 0) {
        saveShot(a, "atlas_shared.png");
        saveShot(b, "atlas_separate.png");
    }
    EXPECT_EQ(foreign, 0) << "pixels of a colour not drawn there without the atlas";
    EXPECT_LT(flipped, 200) << "of " << a.width * a.height << " pixels, on texel boundaries";
}

TEST(SdlAtlasTest, PicturesMadeReadyOnAWorkerLookAsThoseHandedOverStraight) {
    // Small pictures on a page and two too large for one, each with translucent pixels.
    const std::vector<std::pair<int, int>> sizes = {{3, 3}, {800, 3}, {4, 7}, {2, 770}};
    const Drawn straight = drawPictures(true, false, sizes);
    if (straight.shot.rgba.empty()) GTEST_SKIP() << "no GPU renderer on SDL's offscreen driver";
    const Drawn ready = drawPictures(true, true, sizes);
    EXPECT_EQ(ready.batches, straight.batches);
    ASSERT_EQ(ready.shot.rgba.size(), straight.shot.rgba.size());
    EXPECT_TRUE(ready.shot.rgba == straight.shot.rgba);
}

// A window's renderer is made at its first use. Pictures made before it wait in the backend and
// are uploaded then; a worker's preparing of pixels waits until it is known whether the atlas
// (premultiplied colour) is in use.
struct Early {
    Drawn drawn;
    bool preparedEarly = false;
    size_t drawnWithGone = 0;
    size_t pagesWithGone = 0;
};

Early drawMadeBeforeOrAfterTheRenderer(bool before, const std::vector<std::pair<int, int>>& sizes) {
    Early out;
    SdlGraphicsBackend::WindowOptions options;
    auto backend = SdlGraphicsBackend::createWindowed(options);
    if (!backend || (!before && backend->isSoftwareRenderer())) return out;
    std::vector<void*> textures;
    for (size_t i = 0; i < sizes.size(); ++i) {
        ImageData image = picture(sizes[i].first, sizes[i].second, static_cast<int>(i));
        backend->prepareImage(image);
        out.preparedEarly = out.preparedEarly || (before && image.prepared);
        textures.push_back(backend->createTexture(image));
    }
    const std::vector<DrawCommand> commands = gridOf(textures);
    backend->drawFrame(commands);
    if (backend->isSoftwareRenderer()) return out;
    out.drawn.batches = backend->lastBatchCount();
    out.drawn.pages = backend->atlasPageCount();
    if (!backend->renderToImage(commands, out.drawn.shot)) out.drawn.shot = ImageData{};
    for (void* t : textures) backend->destroyTexture(t);
    return out;
}

TEST(SdlAtlasTest, PicturesMadeBeforeTheFirstFrameDrawAsThoseMadeAfterIt) {
    useDummyAudio();
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    // Small pictures for a page, two too large for one, each with translucent pixels.
    const std::vector<std::pair<int, int>> sizes = {{3, 3}, {800, 3}, {4, 7}, {2, 770}, {256, 3}};
    const Early after = drawMadeBeforeOrAfterTheRenderer(false, sizes);
    if (after.drawn.shot.rgba.empty()) GTEST_SKIP() << "no GPU renderer on SDL's offscreen driver";
    const Early before = drawMadeBeforeOrAfterTheRenderer(true, sizes);
    ASSERT_FALSE(before.drawn.shot.rgba.empty());
    EXPECT_FALSE(before.preparedEarly) << "pixels premultiplied before the atlas was known to be in use";
    EXPECT_EQ(before.drawn.pages, after.drawn.pages);
    EXPECT_EQ(before.drawn.batches, after.drawn.batches);
    ASSERT_EQ(before.drawn.shot.rgba.size(), after.drawn.shot.rgba.size());
    EXPECT_TRUE(before.drawn.shot.rgba == after.drawn.shot.rgba);
}

TEST(SdlAtlasTest, APictureLetGoBeforeTheFirstFrameLeavesNothingBehind) {
    useDummyAudio();
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    auto backend = SdlGraphicsBackend::createWindowed();
    ASSERT_NE(backend, nullptr);
    // One for a page and one too large for one, both let go before the renderer is made.
    std::vector<void*> gone;
    for (auto [w, h] : std::vector<std::pair<int, int>>{{6, 6}, {900, 4}}) {
        gone.push_back(backend->createTexture(picture(w, h, 1)));
        ASSERT_NE(gone.back(), nullptr);
        backend->destroyTexture(gone.back());
    }
    backend->drawFrame(gridOf(gone));
    if (backend->isSoftwareRenderer()) GTEST_SKIP() << "no GPU renderer on SDL's offscreen driver";
    EXPECT_EQ(backend->atlasPageCount(), 0u) << "a page was made for a picture let go";
    // Only the plain colour quads of the grid draw.
    EXPECT_EQ(backend->lastDrawCount(), 9u);
    // A picture made now is drawn, on the first page.
    void* later = backend->createTexture(picture(6, 6, 2));
    backend->drawFrame(gridOf({later}));
    EXPECT_EQ(backend->lastDrawCount(), 60u);
    EXPECT_EQ(backend->atlasPageCount(), 1u);
    backend->destroyTexture(later);
}

}  // namespace
