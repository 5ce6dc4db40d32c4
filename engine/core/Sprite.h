#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Node.h"

namespace engine {

class Texture2D;
struct SpriteFrame;

// A picture from a loaded sheet frame or a picture file. Content size is the frame's original
// (untrimmed) size. A name that resolves to nothing logs once and gives a 0 × 0 sprite.
class Sprite : public Node {
public:
    // Looks the name up as a frame of the loaded sheets first, then as a file on the search paths.
    static Sprite* create(const std::string& name);
    static Sprite* create();
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    bool init() override;
    bool initWithName(const std::string& name);
    ~Sprite() override;

    // Change the picture by name (frame first, then file), re-using the texture cache.
    void setTexture(const std::string& name);
    void setSpriteFrame(const std::string& frameName);
    // Shows a region of a texture (pixels from its top left) as the whole picture; name is what
    // getPictureName reports. A null texture shows nothing and counts as missing.
    void setTextureRegion(Texture2D* texture, const Rect& region, const std::string& name);
    void setFlippedX(bool f) { flippedX_ = f; }
    bool isFlippedX() const { return flippedX_; }
    void setAdditive(bool additive) { additive_ = additive; }
    bool isAdditive() const { return additive_; }

    // What the game asked for, never a resolved path.
    const std::string& getPictureName() const { return pictureName_; }
    bool isSheetFrame() const { return isSheetFrame_; }
    bool isMissing() const { return missing_; }

    // A sprite with no picture takes the rectangle's size and draws as a plain quad of its colour.
    void setTextureRect(const Rect& rect);

    Texture2D* getTexture() const { return texture_; }
    // Region in the texture in pixels (x, y from the top left). For a rotated frame the region
    // holds the picture turned 90° clockwise, so its size is the trimmed size swapped.
    const Rect& getTextureRect() const { return textureRect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // Trimmed picture size (unrotated) and its centre's offset from the content centre, y up.
    const Size& getTrimmedSize() const { return trimmedSize_; }
    const Vec2& getOffset() const { return offset_; }

    bool isDrawable() const override { return true; }
    // No picture, but a rectangle: drawn as a plain colour quad.
    bool isPlainQuad() const { return texture_ == nullptr && plainQuad_; }

private:
    bool apply(const std::string& name, bool framesOnly);
    void setTextureObject(Texture2D* tex);

    Texture2D* texture_ = nullptr;
    Rect textureRect_;
    bool rotated_ = false;
    Size trimmedSize_;
    Vec2 offset_;
    std::string pictureName_;
    bool isSheetFrame_ = false;
    bool missing_ = false;
    bool shownByName_ = false;      // the picture came from apply(), not from a texture region
    uint64_t shownGeneration_ = 0;  // what the name resolved against (see pictureGeneration)
    bool flippedX_ = false;
    bool additive_ = false;
    bool plainQuad_ = false;
};

}  // namespace engine
