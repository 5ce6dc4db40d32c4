/*
 * Checks the buttons built by the factory functions: their parts and sizes, their response to
 * touches and the pixels they draw. The fixture uses a backend without graphics, which is enough
 * for layout and events, while the drawing test renders off-screen and counts colours in the
 * resulting image. Pictures and font come from the engine's resource pack, so the tests that
 * depend on it most directly check first that it was loaded. Expected positions have y pointing
 * up, and the buttons are placed by their centre.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../FrameworkTestSupport.h"
#include "../LumoEngine.h"
#include "engine/assets/Image.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/backend/sdl/SdlGraphicsBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "lumo/util/Util.h"

namespace {

using engine::ControlButton;
using engine::Size;
using pelko_test::LumoEngine;

class ButtonFactoryTest : public ::testing::Test {
protected:
    LumoEngine engine_{std::make_unique<engine::NullGraphicsBackend>()};
};

TEST_F(ButtonFactoryTest, TextButtonHasTheTintedLabelTheTwoBackgroundsAndZoom) {
    ASSERT_TRUE(engine_.packLoaded());
    ControlButton* b = lumo::Util::createButtonWithString("Share", 24, 200, 90);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPreferredSize(), Size(200, 90));
    EXPECT_EQ(b->getContentSize(), Size(200, 90));
    EXPECT_TRUE(b->getZoomOnTouchDown());

    engine::Label* label = b->getTitleLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Share");
    EXPECT_EQ(label->getFontFile(), "Mosamosa-v1.1.ttf");
    EXPECT_TRUE(label->hasFont()) << "the pack carries the font";
    EXPECT_EQ(label->getColor(), (engine::Color3B{100, 100, 100}));
    // The real size of the text at 24 pixels, headless too.
    EXPECT_GT(label->getContentSize().width, 40);
    // Loose bounds, because exact glyph measurements depend on how the font is rasterised. They
    // still catch a label that is empty or laid out at the wrong size.
    EXPECT_LT(label->getContentSize().width, 100);
    EXPECT_GE(label->getContentSize().height, 24);
    EXPECT_LT(label->getContentSize().height, 40);

    auto* normal = b->getBackgroundSpriteForState(ControlButton::State::NORMAL);
    auto* pressed = b->getBackgroundSpriteForState(ControlButton::State::HIGHLIGHTED);
    EXPECT_EQ(normal->getFileName(), "titlebutton.png");
    EXPECT_EQ(pressed->getFileName(), "titlebutton_press.png");
    EXPECT_EQ(normal->getContentSize(), Size(200, 90));
    // Corners keep 12 × 12; the centre's 56 × 56 stretches to fill 200 × 90.
    engine::Sprite* corner = normal->getPiece(0);
    // Pieces count row by row from the top left: 0 is that corner, 4 the centre and 8 the bottom
    // right. Taking 12 off each side leaves 200 - 24 = 176 by 90 - 24 = 66 for the centre to fill.
    engine::Sprite* centre = normal->getPiece(4);
    EXPECT_EQ(corner->getContentSize(), Size(12, 12));
    EXPECT_FLOAT_EQ(corner->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(centre->getScaleX(), 176.0f / 56);
    EXPECT_FLOAT_EQ(centre->getScaleY(), 66.0f / 56);
    // Positions are the lower-left corners of the pieces. The bottom right one starts at x = 200 -
    // 12 = 188 and y = 0, the top left one at x = 0 and y = 90 - 12 = 78.
    EXPECT_EQ(normal->getPiece(8)->getPosition(), engine::Vec2(188, 0));
    EXPECT_EQ(normal->getPiece(0)->getPosition(), engine::Vec2(0, 78));
}

TEST_F(ButtonFactoryTest, NullTextGivesAButtonWithoutALabel) {
    // Null text is allowed and differs from a text button just in having no label; size, zoom and
    // backgrounds are still set.
    ControlButton* b = lumo::Util::createButtonWithString(nullptr, 24, 120, 60);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTitleLabel(), nullptr);
    EXPECT_EQ(b->getContentSize(), Size(120, 60));
    EXPECT_TRUE(b->getZoomOnTouchDown());
    EXPECT_EQ(b->getBackgroundSpriteForState(ControlButton::State::HIGHLIGHTED)->getFileName(),
              "titlebutton_press.png");
}

TEST_F(ButtonFactoryTest, ImageButtonTakesThePictureSizeAndAMissingPictureGivesNull) {
    ControlButton* b = lumo::Util::createButton("UI_SNSicon_line.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPreferredSize(), Size(96, 96));
    EXPECT_TRUE(b->getZoomOnTouchDown());
    // The centre piece is the whole 96 by 96 picture, so there are no fixed borders around it as
    // there are on a text button.
    EXPECT_EQ(b->getBackgroundSprite()->getPiece(4)->getContentSize(), Size(96, 96));

    pelko_test::LogCapture log;
    // A picture that cannot be found and a null name both give null, so callers must check the
    // result before using the button.
    EXPECT_EQ(lumo::Util::createButton("no_such_button.png"), nullptr);
    EXPECT_EQ(lumo::Util::createButton(nullptr), nullptr);
}

TEST_F(ButtonFactoryTest, TouchDownZoomsAndPressesUpInsideFires) {
    engine::Scene* scene = engine::Scene::create();
    ControlButton* b = lumo::Util::createButtonWithString("OK", 24, 200, 100);
    b->setPosition(320, 568);
    int fired = 0;
    b->setTouchUpInside([&](ControlButton*) { ++fired; });
    scene->addChild(b);
    engine::Director* director = engine::Director::getInstance();
    // The scene has to be running before the touches are sent, as the dispatcher belongs to the
    // director and the button is reached through its scene.
    director->runWithScene(scene);
    engine::EventDispatcher* events = director->getEventDispatcher();
    auto* normal = b->getBackgroundSpriteForState(ControlButton::State::NORMAL);
    auto* pressed = b->getBackgroundSpriteForState(ControlButton::State::HIGHLIGHTED);

    // The button is 200 by 100 around (320, 568), so it covers x 220 to 420 and y 518 to 618.
    events->touchBegan(0, {410, 610});  // inside, near the corner
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_FLOAT_EQ(b->getScale(), ControlButton::kZoomScale);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // Zoomed, the button covers 428 but it is still the unzoomed rectangle that counts.
    events->touchMoved(0, {425, 568});
    // x = 425 is past the resting edge at 420 but within the zoomed one. Testing against the
    // zoomed size would keep the button pressed here.
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    EXPECT_TRUE(normal->isVisible());
    events->touchEnded(0, {425, 568});
    EXPECT_EQ(fired, 0) << "lifted outside";

    events->touchBegan(0, {320, 568});
    // The finger may move between down and up; what counts is that it lifts inside the button.
    events->touchEnded(0, {321, 569});
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);

    events->touchBegan(0, {100, 100});
    EXPECT_FALSE(b->isHighlighted()) << "a touch elsewhere is not the button's";
    events->touchEnded(0, {100, 100});
}

// The label over its button, drawn off-screen: text pixels in the label's grey over the
// button's own colour.
TEST(ButtonDrawTest, TheLabelIsDrawnOffScreen) {
    // Needs a backend that really draws, so this test does not use the fixture with its null one.
    LumoEngine engine(engine::SdlGraphicsBackend::createOffscreen(640, 1136));
    ASSERT_TRUE(engine.packLoaded());
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, 640, 1136));
    ControlButton* b = lumo::Util::createButtonWithString("MWMW", 64, 400, 160);
    b->setPosition(320, 568);
    scene->addChild(b);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    engine::ImageData shot;
    ASSERT_TRUE(engine::Director::getInstance()->renderToImage(shot));
    // For a person to look at.
    std::filesystem::create_directories(std::string(PELKO_BINARY_DIR) + "/lumo-shots");
    engine::savePNG(shot, std::string(PELKO_BINARY_DIR) + "/lumo-shots/text-button.png");

    engine::Label* label = b->getTitleLabel();
    Size ls = label->getContentSize();
    int textPixels = 0, buttonPixels = 0;
    // The label's rectangle on screen (rows from the top), centred at (320, 568).
    for (int y = static_cast<int>(568 - ls.height / 2); y < 568 + ls.height / 2; ++y) {
        for (int x = static_cast<int>(320 - ls.width / 2); x < 320 + ls.width / 2; ++x) {
            // Row y of the loop is mirrored to image row 1135 - y, with 640 pixels of 4 bytes to a
            // row. For example, y = 568 and x = 320 read row 567, at byte (567 * 640 + 320) * 4 =
            // 1452800.
            const uint8_t* p = shot.rgba.data() + (static_cast<size_t>(1136 - 1 - y) * 640 + x) * 4;
            // Bytes are promoted to int before the subtraction, so the difference can be negative.
            // The margin of 3 admits small rounding in blending but not the soft edges of the
            // glyphs.
            if (std::abs(p[0] - 100) <= 3 && std::abs(p[1] - 100) <= 3 && std::abs(p[2] - 100) <= 3)
                ++textPixels;
            if (p[0] == 0xd7 && p[1] == 0xcc && p[2] == 0xc8) ++buttonPixels;
        }
    }
    int area = static_cast<int>(ls.width * ls.height);
    // Edge pixels blended between the two colours count for neither total, so the two limits leave
    // plenty of room: a tenth of the label's area for text, a quarter for the button.
    EXPECT_GT(textPixels, area / 10) << "solid glyph pixels in the label's grey";
    EXPECT_GT(buttonPixels, area / 4) << "the button's colour between the glyphs";
    // The nine pieces abut: no row or column of the black layer shows between them. The button
    // spans x 120 … 519 and rows 488 … 647; row 640 and column 512 cross every seam.
    int gaps = 0;
    auto black = [&](int x, int y) {
        const uint8_t* q = shot.rgba.data() + (static_cast<size_t>(y) * 640 + x) * 4;
        return q[0] == 0 && q[1] == 0 && q[2] == 0;
    };
    // With borders of 12, row 640 runs through the strip 636 to 647 and crosses the seams at x =
    // 132 and 508. Column 512 runs through the strip 508 to 519 and crosses those at y = 500 and
    // 636. Each black pixel adds 1.
    for (int x = 120; x < 520; ++x) gaps += black(x, 640);
    for (int y = 488; y < 648; ++y) gaps += black(512, y);
    EXPECT_EQ(gaps, 0);
    // One pixel beyond each edge must be black. This pins down the button's extent and shows that
    // the black test does recognise the layer, so a count of 0 gaps means something.
    EXPECT_TRUE(black(119, 640) && black(520, 640) && black(512, 487) && black(512, 648));
    // Off the button: the black layer.
    const uint8_t* p = shot.rgba.data() + (static_cast<size_t>(1136 - 1 - 568) * 640 + 100) * 4;
    // The channels are unsigned, so a sum of 0 means that all three are 0.
    EXPECT_EQ(p[0] + p[1] + p[2], 0);
}

}  // namespace
