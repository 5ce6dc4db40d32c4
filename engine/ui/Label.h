#pragma once

#include <string>

#include "engine/core/Sprite.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Text in a TrueType font from the search paths, drawn by the backend into a texture of its own.
// The content size is the text's real size on both backends. Lines break only at '\n'; the tint
// colours the (white) glyphs.
class Label : public Sprite {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }
    // False when the font could not be found or opened (the label is then empty, logged).
    bool hasFont() const { return fontOk_; }

private:
    void updateTexture();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0.0f;
    bool fontOk_ = false;
};

}  // namespace engine
