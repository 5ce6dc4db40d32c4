/*
 * Checks what the SDL backend does with good and bad input: decoding pictures on worker threads,
 * refusing broken files, sizes and textures, and failing when its renderer cannot be made.
 * Refusals are judged by the result of the call and by the number of lines logged, so an extra
 * line fails a test just as a missing one does. The fixture's tests borrow a backend installed in
 * the director, while the creation tests make their own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. That test is
// nested because a preprocessor without __has_feature could not parse the call.
#define PELKO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELKO_LEAK_CHECK 1
#endif
#endif
#ifdef PELKO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#include "SdlTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace pelko_test;

namespace {

// Gathers the lines tagged "sdl" while it lives. The sink holds this object's address, so the
// destructor takes it out before the vector goes. Nothing here locks the vector: a test that logs
// from a worker joins it before reading.
class LogLines {
public:
    LogLines() {
        setLogSink([this](const std::string& tag, const std::string& line) {
            if (tag == "sdl") lines.push_back(line);
        });
    }
    ~LogLines() { setLogSink(nullptr); }
    std::vector<std::string> lines;
};

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        useDummyAudio();
        engine_ = std::make_unique<EngineWithBackend>(SdlGraphicsBackend::createOffscreen(640, 1136));
        backend_ = engine_->backend();
        ASSERT_NE(backend_, nullptr);
    }

    // Members go in reverse order, so the engine is torn down while its folder still exists;
    // backend_ is borrowed from engine_.
    TempDir dir_;
    std::unique_ptr<EngineWithBackend> engine_;
    SdlGraphicsBackend* backend_ = nullptr;
};

TEST_F(SdlBackendTest, DecodesPicturesAsRgbaRowsFromTheTopOnWorkers) {
    // Each picture w × 3 with rows red, green, blue and alpha falling along x.
    auto fill = [](int x, int y) -> Rgba {
        // The widest picture has x up to 7, so alpha falls from 255 to 115 without wrapping. Full
        // colour beside a lower alpha also shows that decoding does not premultiply.
        uint8_t a = static_cast<uint8_t>(255 - x * 20);
        return y == 0 ? Rgba{255, 0, 0, a} : y == 1 ? Rgba{0, 255, 0, a} : Rgba{0, 0, 255, a};
    };
    for (int i = 0; i < 4; ++i) writePng(dir_.file(std::to_string(i) + ".png"), 5 + i, 3, fill);
    // Sized before the threads start, so no element moves while a worker writes to it.
    std::vector<ImageData> images(4);
    std::vector<int> ok(4, 0);  // not vector<bool>: each worker writes its own element
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back(
            [&, i] { ok[i] = backend_->decodeImage(dir_.file(std::to_string(i) + ".png"), images[i]); });
    for (auto& w : workers) w.join();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ok[i]);
        ASSERT_EQ(images[i].width, 5 + i);
        ASSERT_EQ(images[i].height, 3);
        // pixelAt checks coordinates against width and height but not the buffer's length, so the
        // length is settled first.
        ASSERT_EQ(images[i].rgba.size(), static_cast<size_t>((5 + i) * 3 * 4));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5 + i; ++x)
                EXPECT_EQ(pixelAt(images[i], x, y), fill(x, y)) << i << ": " << x << "," << y;
    }
}

TEST_F(SdlBackendTest, BadPicturesAndTexturesAreLoggedNeverFatal) {
    LogLines log;
    {
        // The inner scope closes the stream, so the bytes are in the file before it is decoded.
        std::ofstream f(dir_.file("broken.png"), std::ios::binary);
        f << "\x89PNG but not really";
    }
    ImageData image;
    EXPECT_FALSE(backend_->decodeImage(dir_.file("broken.png"), image));
    EXPECT_FALSE(backend_->decodeImage(dir_.file("absent.png"), image));
    EXPECT_EQ(image.width, 0);

    ImageData wrongSize;
    wrongSize.width = 4;
    wrongSize.height = 4;
    // 4 × 4 RGBA pixels need 64 bytes, so 10 contradict the stated size.
    wrongSize.rgba.resize(10);
    EXPECT_EQ(backend_->createTexture(wrongSize), nullptr);
    EXPECT_EQ(backend_->createTexture(ImageData{}), nullptr);
    int notATexture = 0;
    backend_->destroyTexture(&notATexture);
    // One line for each refusal: two decodes, two textures and one destroy.
    EXPECT_EQ(log.lines.size(), 5u);
    for (const std::string& line : log.lines) EXPECT_FALSE(line.empty());
}

// SDL keeps an error buffer per thread; a worker that met a bad picture must not take it
// to its end unreleased.
TEST_F(SdlBackendTest, AFailedDecodeOnAWorkerLeavesNothingBehind) {
#ifndef PELKO_LEAK_CHECK
    GTEST_SKIP() << "only the address sanitizer build sees leaks";
#else
    LogLines log;
    {
        std::ofstream f(dir_.file("broken.png"), std::ios::binary);
        f << "\x89PNG but not really";
    }
    bool ok = true;
    std::thread worker([&] {
        ImageData image;
        ok = backend_->decodeImage(dir_.file("broken.png"), image);
    });
    worker.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(log.lines.size(), 1u);
    // Run after the join, when the worker's own storage is gone. This form of the check returns
    // non-zero on a leak instead of ending the process, so the test can report it.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

TEST_F(SdlBackendTest, DrawWithAForeignTextureSkipsThatQuadOnly) {
    LogLines log;
    ImageData white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    void* texture = backend_->createTexture(white);
    ASSERT_NE(texture, nullptr);
    int foreign = 0;
    // A 100 × 100 quad, its corners running from the bottom left counter-clockwise. v is 1 at the
    // bottom because picture rows count from the top.
    auto quad = [](void* tex, float x0, Color4B c) {
        DrawCommand cmd;
        cmd.texture = tex;
        cmd.pos[0] = {x0, 0};
        cmd.pos[1] = {x0 + 100, 0};
        cmd.pos[2] = {x0 + 100, 100};
        cmd.pos[3] = {x0, 100};
        cmd.uv[0] = {0, 1};
        cmd.uv[1] = {1, 1};
        cmd.uv[2] = {1, 0};
        cmd.uv[3] = {0, 0};
        cmd.color = c;
        return cmd;
    };
    // The last quad lies over the red one: were it drawn, x 450 would not stay red. The null
    // texture is no error and gives plain colour, so two of the four quads count as drawn.
    std::vector<DrawCommand> commands = {
        quad(&foreign, 0, {255, 255, 255, 255}), quad(texture, 200, {0, 255, 0, 255}),
        quad(nullptr, 400, {255, 0, 0, 255}), quad(&foreign, 400, {0, 0, 255, 255})};
    for (int frame = 0; frame < 2; ++frame) backend_->drawFrame(commands);
    EXPECT_EQ(backend_->lastDrawCount(), 2u);
    ImageData shot;
    ASSERT_TRUE(backend_->renderToImage(commands, shot));
    // Row 1086 is 1136 - 50, halfway up the quads.
    EXPECT_EQ(pixelAt(shot, 50, 1086), (Rgba{0, 0, 0}));
    EXPECT_EQ(pixelAt(shot, 250, 1086), (Rgba{0, 255, 0}));
    EXPECT_EQ(pixelAt(shot, 450, 1086), (Rgba{255, 0, 0}));
    // Two frames and one picture, with two foreign quads in each, meet the same address six times.
    EXPECT_EQ(log.lines.size(), 1u) << "the foreign texture is reported once";
    backend_->destroyTexture(texture);
}

TEST(SdlBackendCreateTest, BadSizesAreRefused) {
    LogLines log;
    EXPECT_EQ(SdlGraphicsBackend::createOffscreen(0, 100), nullptr);
    EXPECT_EQ(SdlGraphicsBackend::createWindowed({-5, 100, "", false}), nullptr);
    auto backend = SdlGraphicsBackend::createOffscreen(64, 64);
    ASSERT_NE(backend, nullptr);
    // A refused resize must leave the old size in force.
    backend->setWindowSize(0, 10);
    EXPECT_EQ(backend->windowWidth(), 64);
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST(SdlBackendCreateTest, UnknownRenderDriverIsRefused) {
    useDummyAudio();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    LogLines log;
    EXPECT_EQ(SdlGraphicsBackend::createWindowed({100, 100, "no-such-renderer", false}), nullptr);
    // The environment belongs to the whole process, so the variable is removed before later tests
    // run.
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no-such-renderer"), std::string::npos);
}

// The window's renderer is made at the first frame; SDL's dummy video driver has windows but no
// GL, so an asked-for GL renderer cannot be made then. The failure is said once and shows.
TEST(SdlBackendCreateTest, ARendererThatCannotBeMadeAtTheFirstFrameFailsOnceAndDrawsNothing) {
    useDummyAudio();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    LogLines log;
    auto backend = SdlGraphicsBackend::createWindowed({100, 100, "opengl", false});
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_NE(backend, nullptr) << "the window itself is made";
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(backend->failed());
    ImageData image;
    image.width = image.height = 2;
    image.rgba.assign(16, 200);
    // No renderer exists yet, but a texture can already be asked for; after the failure below the
    // same call gives null.
    void* pending = backend->createTexture(image);
    ASSERT_NE(pending, nullptr);

    DrawCommand cmd;
    cmd.texture = pending;
    cmd.pos[1] = {10, 0};
    cmd.pos[2] = {10, 10};
    cmd.pos[3] = {0, 10};
    cmd.color = Color4B{255, 255, 255, 255};
    // The first frame tries to make the renderer, and from here on the backend counts as failed.
    backend->drawFrame({cmd});
    EXPECT_TRUE(backend->failed());
    EXPECT_EQ(backend->lastDrawCount(), 0u);
    ImageData shot;
    EXPECT_FALSE(backend->readFrame(shot));
    EXPECT_FALSE(backend->renderToImage({cmd}, shot));
    EXPECT_EQ(backend->sdlRenderer(), nullptr);
    EXPECT_EQ(backend->createTexture(image), nullptr);
    // Drawing again and destroying the texture from before the failure must add no second line to
    // the log.
    backend->drawFrame({cmd});
    backend->destroyTexture(pending);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("cannot create a renderer: ", 0), 0u) << log.lines[0];
}

}  // namespace
