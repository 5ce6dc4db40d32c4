/*
 * Builds push buttons on stretchable backgrounds. One factory uses fixed pictures and an optional
 * label at a size the caller picks; the other takes a single picture and gives the button that
 * picture's size. Both make the button zoom while it is touched.
 */
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "lumo/util/Util.h"

namespace lumo {

engine::ControlButton* Util::createButtonWithString(const char* text, int fontSize, int width, int height) {
    const engine::Rect rect(0, 0, 80, 80);
    // Leaves a border of 12 on each side, as 12 + 56 + 12 = 80. The corners keep their size and
    // only the middle stretches, so wide buttons keep round corners undistorted.
    const engine::Rect inner(12, 12, 56, 56);
    engine::Scale9Sprite* background = engine::Scale9Sprite::create("titlebutton.png", rect, inner);
    engine::Scale9Sprite* pressed = engine::Scale9Sprite::create("titlebutton_press.png", rect, inner);
    engine::ControlButton* button = nullptr;
    // Only null leaves the label out; an empty text still makes one.
    if (text) {
        engine::Label* label = engine::Label::createWithTTF(
            text, "Mosamosa-v1.1.ttf", static_cast<float>(fontSize), engine::Size(),
            engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
        label->setColor(engine::Color3B{100, 100, 100});
        button = engine::ControlButton::create(label, background);
    } else {
        button = engine::ControlButton::create(background);
    }
    button->setPreferredSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    button->setZoomOnTouchDown(true);
    // Replaces the background only while the button is pressed; the one given to create serves
    // otherwise.
    button->setBackgroundSpriteForState(pressed, engine::ControlButton::State::HIGHLIGHTED);
    return button;
}

engine::ControlButton* Util::createButton(const char* imageFile) {
    if (!imageFile) return nullptr;
    // Loaded first for two reasons: a picture that cannot be read ends here, and the button's size
    // comes from the texture.
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(imageFile);
    if (!texture) return nullptr;
    float w = static_cast<float>(texture->getPixelsWide());
    float h = static_cast<float>(texture->getPixelsHigh());
    engine::Scale9Sprite* background =
        engine::Scale9Sprite::create(imageFile, engine::Rect(0, 0, w, h), engine::Rect(0, 0, w, h));
    engine::ControlButton* button = engine::ControlButton::create(background);
    // The size equals the picture's pixels, so the background is drawn without stretching.
    button->setPreferredSize(engine::Size(w, h));
    button->setZoomOnTouchDown(true);
    return button;
}

}  // namespace lumo
