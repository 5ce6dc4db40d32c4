/*
 * Draws small command lists through the OpenGL ES backend on an offscreen context and checks the
 * pixels read back, the texture uploads and the batches. Setup makes a context current and sets an
 * 8 × 8 design area, so one design unit is one pixel of a rendered image. The colour tests cover
 * the whole area with quads and look at its centre. Two tests depart from this: one replaces the
 * context under a living backend, the other tells the backend that none is current.
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/TempFolder.h"
#include "engine/backend/gles/GlesGraphicsBackend.h"
#include "engine/backend/gles/GlesProgram.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace {

// An OpenGL ES 2 context on a 16 × 8 pbuffer of Mesa's surfaceless platform, current while it lives.
class EglContext {
public:
    EglContext() {
        // This is an extension function, so its address has to be asked for at run time. Without
        // it there is no display and ok() stays false.
        auto get =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        display_ = get ? get(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) return;
        // The sizes are minimums, and the list of name and value pairs must end with EGL_NONE.
        const EGLint config[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
        EGLConfig chosen = nullptr;
        EGLint n = 0;
        const EGLint size[] = {EGL_WIDTH, 16, EGL_HEIGHT, 8, EGL_NONE};
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        eglBindAPI(EGL_OPENGL_ES_API);
        // eglChooseConfig can succeed and still match nothing, so the count is checked as well.
        if (!eglChooseConfig(display_, config, &chosen, 1, &n) || n < 1) return;
        surface_ = eglCreatePbufferSurface(display_, chosen, size);
        context_ = eglCreateContext(display_, chosen, EGL_NO_CONTEXT, version);
        // Each early return above leaves ok_ false, so a caller has to ask ok() before drawing.
        ok_ = surface_ != EGL_NO_SURFACE && context_ != EGL_NO_CONTEXT &&
              eglMakeCurrent(display_, surface_, surface_, context_);
    }
    ~EglContext() {
        if (display_ == EGL_NO_DISPLAY) return;
        // The context is released first, because EGL puts off destroying a context or surface that
        // is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    }
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;
    bool ok() const { return ok_; }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    bool ok_ = false;
};

// A quad over the whole 8 × 8 design area.
engine::DrawCommand Quad(void* texture, engine::Color4B color, bool additive = false) {
    engine::DrawCommand c;
    c.texture = texture;
    c.pos[0] = {0, 0};
    c.pos[1] = {8, 0};
    c.pos[2] = {8, 8};
    c.pos[3] = {0, 8};
    // The corners run anticlockwise from the bottom left. v is 1 at the bottom and 0 at the top
    // because a picture's first row is its top while design y grows upwards.
    c.uv[0] = {0, 1};
    c.uv[1] = {1, 1};
    c.uv[2] = {1, 0};
    c.uv[3] = {0, 0};
    c.color = color;
    c.additive = additive;
    return c;
}

engine::ImageData Solid(int w, int h, std::array<uint8_t, 4> rgba) {
    engine::ImageData image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), rgba.begin(), rgba.end());
    return image;
}

std::array<int, 4> Centre(const engine::ImageData& image) {
    // For an 8 × 8 picture this is pixel (4, 4), at byte (4 * 8 + 4) * 4 = 144. The picture must
    // not be empty.
    const size_t at = (static_cast<size_t>(image.height / 2) * image.width + image.width / 2) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

class GlesBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogQuiet(true);
        context_.emplace();
        ASSERT_TRUE(context_->ok()) << "no EGL context from Mesa's surfaceless platform";
        // The Director is shared, so the size is set again for each test.
        engine::Director::getInstance()->setDesignSize(engine::Size(8, 8));
    }
    // Optional so that a test can end the context and make another in its place.
    std::optional<EglContext> context_;
};

void ExpectNear(const std::array<int, 4>& got, const std::array<int, 4>& want) {
    // One step of tolerance per channel allows for rounding: 200 at opacity 128 is 200 * 128 / 255
    // = 100.4.
    for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 1) << "channel " << c;
}

// Blended and additive quads, tinted and textured, over black: premultiplied colour, one blend
// function, the colours a straight-alpha blend gives.
TEST_F(GlesBackendTest, BlendedAndAdditiveQuadsGiveTheColoursOfTheirBlend) {
    engine::GlesGraphicsBackend gles;
    engine::ImageData half = Solid(2, 2, {200, 100, 40, 128});
    gles.prepareImage(half);
    void* translucent = gles.createTexture(half);
    // No prepareImage for this one: at alpha 255 straight and premultiplied colour are the same.
    void* white = gles.createTexture(Solid(2, 2, {255, 255, 255, 255}));
    struct Case {
        const char* name;
        std::vector<engine::DrawCommand> commands;
        std::array<int, 4> want;
    };
    // Over white, the translucent texel gives 200 * 128 / 255, about 100, plus 255 * 127 / 255 =
    // 127, hence 227 in red. The additive quad at half opacity adds about 50 to the 100 below it
    // without dimming it. Alpha ends at 255 throughout, as the black underneath is opaque.
    const Case cases[] = {
        {"opaque colour", {Quad(nullptr, {10, 20, 30, 255})}, {10, 20, 30, 255}},
        {"colour at half opacity", {Quad(nullptr, {200, 100, 50, 128})}, {100, 50, 25, 255}},
        {"half over a colour",
         {Quad(nullptr, {0, 0, 200, 255}), Quad(nullptr, {200, 0, 0, 128})},
         {100, 0, 100, 255}},
        {"additive adds",
         {Quad(nullptr, {0, 100, 0, 255}), Quad(nullptr, {100, 50, 0, 255}, true)},
         {100, 150, 0, 255}},
        {"additive saturates",
         {Quad(nullptr, {200, 0, 0, 255}), Quad(nullptr, {200, 0, 0, 255}, true)},
         {255, 0, 0, 255}},
        {"additive at half opacity",
         {Quad(nullptr, {100, 0, 0, 255}), Quad(nullptr, {100, 0, 0, 128}, true)},
         {150, 0, 0, 255}},
        {"tinted texture", {Quad(white, {255, 0, 128, 255})}, {255, 0, 128, 255}},
        {"translucent texel", {Quad(translucent, {255, 255, 255, 255})}, {100, 50, 20, 255}},
        {"translucent texel over white",
         {Quad(white, {255, 255, 255, 255}), Quad(translucent, {255, 255, 255, 255})},
         {227, 177, 147, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ImageData out;
        // One backend serves all the cases, so each render has to start from black and not from
        // the picture before.
        ASSERT_TRUE(gles.renderToImage(c.commands, out));
        ASSERT_EQ(out.width, 8);
        ASSERT_EQ(out.height, 8);
        ExpectNear(Centre(out), c.want);
    }
}

// Rows come back from the top, as design y grows up: a quad over the upper half shows in the
// first rows of the picture.
TEST_F(GlesBackendTest, PicturesReadBackWithTheirTopRowFirst) {
    engine::GlesGraphicsBackend gles;
    engine::DrawCommand top = Quad(nullptr, {255, 0, 0, 255});
    // Raising the two lower corners to y = 4 leaves a quad over y 4 to 8, the upper half.
    top.pos[0] = {0, 4};
    top.pos[1] = {8, 4};
    engine::ImageData out;
    ASSERT_TRUE(gles.renderToImage({top}, out));
    EXPECT_EQ(out.rgba[0], 255);
    // Byte 224 is the red of the first pixel in the last of the 8 rows, which the quad does not
    // reach.
    EXPECT_EQ(out.rgba[(7 * 8) * 4], 0);
}

// A lost context takes the textures with it: the next frame uploads them again, read anew from
// their files (the file is rewritten meanwhile, so kept pixels would show the old colour).
TEST_F(GlesBackendTest, AfterALostContextTexturesAreReadAgainFromTheirFiles) {
    engine::TempFolder dir("pelko-gles");
    ASSERT_TRUE(dir.ok());
    const std::string file = dir.path() + "/red.png";
    ASSERT_TRUE(engine::savePNG(Solid(4, 4, {255, 0, 0, 255}), file));
    auto gles = std::make_unique<engine::GlesGraphicsBackend>();
    engine::ImageData image;
    // The path reaches the texture only through this decoded image, and it is what the backend
    // needs to read the file again later.
    ASSERT_TRUE(gles->decodeImage(file, image));
    gles->prepareImage(image);
    void* texture = gles->createTexture(image);
    engine::ImageData out;
    ASSERT_TRUE(gles->renderToImage({Quad(texture, {255, 255, 255, 255})}, out));
    ExpectNear(Centre(out), {255, 0, 0, 255});
    const size_t uploads = gles->uploadCount();

    ASSERT_TRUE(engine::savePNG(Solid(4, 4, {0, 0, 255, 255}), file));
    context_.reset();
    context_.emplace();
    ASSERT_TRUE(context_->ok());
    // The GL names the backend holds belong to the destroyed context and mean nothing in the new
    // one. It is told once the new context is current and before the next draw.
    gles->contextLost();
    // The handle given out before the loss is still the one to draw with.
    ASSERT_TRUE(gles->renderToImage({Quad(texture, {255, 255, 255, 255})}, out));
    ExpectNear(Centre(out), {0, 0, 255, 255});
    EXPECT_EQ(gles->uploadCount(), uploads + 1);
    gles->destroyTexture(texture);
}

// Small pictures share an atlas page, so that they and the plain colour quads between them draw
// in one call; a large picture has a texture of its own and ends the batch. The view's frame shows
// the design area letterboxed: a 16 × 8 frame draws the 8 × 8 area in its middle.
TEST_F(GlesBackendTest, SmallPicturesShareAPageAndDrawInOneBatch) {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("gles");
    view->setFrameSize(16, 8);
    view->setDesignResolutionSize(8, 8, engine::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    {
        // The inner block ends the backend while its context is current and before the view is
        // taken away.
        engine::GlesGraphicsBackend gles;
        void* a = gles.createTexture(Solid(2, 2, {255, 0, 0, 255}));
        void* b = gles.createTexture(Solid(3, 3, {0, 255, 0, 255}));
        void* large = gles.createTexture(Solid(800, 2, {0, 0, 255, 255}));
        gles.drawFrame(
            {Quad(a, {255, 255, 255, 255}), Quad(nullptr, {9, 9, 9, 255}), Quad(b, {255, 255, 255, 255})});
        EXPECT_EQ(gles.lastDrawCount(), 3u);
        // The plain quad between the two small pictures does not split the batch.
        EXPECT_EQ(gles.lastBatchCount(), 1u);
        gles.drawFrame({Quad(a, {255, 255, 255, 255}), Quad(large, {255, 255, 255, 255}),
                        Quad(b, {255, 255, 255, 255})});
        // Draw order must hold, so b cannot join a's batch across the large picture: three batches
        // for three quads.
        EXPECT_EQ(gles.lastBatchCount(), 3u);
        engine::ImageData frame;
        ASSERT_TRUE(gles.readViewFrame(frame));
        ASSERT_EQ(frame.width, 16);
        ASSERT_EQ(frame.height, 8);
        // The + 1 picks the green channel, and 16 is the frame's width.
        auto at = [&](int x, int y) { return frame.rgba[(static_cast<size_t>(y) * 16 + x) * 4 + 1]; };
        // The scale is the smaller of 16 / 8 and 8 / 8, so 1: the area fills columns 4 to 11, with
        // bands at 0 to 3 and 12 to 15. Column 8 lies inside, column 1 in a band.
        EXPECT_EQ(at(8, 4), 255) << "the last quad (green) in the middle";
        EXPECT_EQ(at(1, 4), 0) << "the letterbox band stays black";
        for (void* t : {a, b, large}) gles.destroyTexture(t);
    }
    // The Director outlives this test, so the view is taken from it again.
    director->setOpenGLView(nullptr);
}

// Without a current context nothing is drawn or read, and nothing fails.
TEST_F(GlesBackendTest, WithNoContextCurrentNothingIsDrawnOrRead) {
    // The backend asks this function which context is current. Null means none, although the
    // fixture's own context is current all the while.
    engine::GlesGraphicsBackend gles([]() -> const void* { return nullptr; });
    void* texture = gles.createTexture(Solid(2, 2, {1, 2, 3, 255}));
    // A handle is given even so; the upload waits for a context, which is why the count below
    // stays 0.
    ASSERT_NE(texture, nullptr);
    gles.drawFrame({Quad(texture, {255, 255, 255, 255})});
    EXPECT_EQ(gles.lastDrawCount(), 0u);
    engine::ImageData out;
    EXPECT_FALSE(gles.renderToImage({Quad(texture, {255, 255, 255, 255})}, out));
    EXPECT_FALSE(gles.readViewFrame(out));
    EXPECT_EQ(gles.uploadCount(), 0u);
    gles.destroyTexture(texture);
}

TEST(GlesProgram, TheVersionHeaderFollowsTheContextsKind) {
    // rfind with position 0 tests only the beginning, so the ES header may go on after its first
    // line; the desktop header is compared whole.
    EXPECT_EQ(engine::gles::versionHeader("OpenGL ES 3.2 Mesa 22.3.6").rfind("#version 100\n", 0), 0u);
    EXPECT_EQ(engine::gles::versionHeader("4.5 (Compatibility Profile) Mesa 22.3.6"), "#version 120\n");
}

}  // namespace
