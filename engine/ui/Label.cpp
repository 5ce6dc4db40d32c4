#include "engine/ui/Label.h"

#include <cmath>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Missing.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& /*dimensions*/, TextHAlignment /*hAlignment*/,
                            TextVAlignment /*vAlignment*/) {
    // Dimensions and alignment matter only for wrapped text, which labels here never are: a
    // single block sized to its text is aligned left and top by construction.
    auto* label = new Label();
    if (label->initWithTTF(text, fontFile, fontSize)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    Sprite::init();
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    updateTexture();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateTexture();
}

void Label::updateTexture() {
    fontOk_ = false;
    std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile_);
    GraphicsBackend* backend = Director::getInstance()->getBackend();
    ImageData image;
    if (path.empty()) {
        reportMissingAsset(fontFile_);
    } else if (!backend) {
        log("label", "no backend to draw the text of %s", fontFile_.c_str());
    } else if (backend->renderText(path, static_cast<int>(std::lround(fontSize_)), text_, image)) {
        fontOk_ = true;
    }
    if (!fontOk_) {
        setTextureRegion(nullptr, Rect(), text_);
        return;
    }
    void* handle = image.rgba.empty() ? nullptr : backend->createTexture(image);
    auto* texture = new Texture2D("", image.width, image.height, handle);
    setTextureRegion(texture, Rect(0, 0, static_cast<float>(image.width), static_cast<float>(image.height)),
                     text_);
    // The sprite keeps the texture; nothing else shares a label's picture.
    texture->release();
}

}  // namespace engine
