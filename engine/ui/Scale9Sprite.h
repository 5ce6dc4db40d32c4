#pragma once

#include <string>

#include "engine/core/Node.h"

namespace engine {

class Sprite;
class Texture2D;

// A nine-slice picture: a region of a texture cut by an inner rectangle into corners that keep
// their size, edges that stretch along one axis and a centre that stretches along both, laid out
// to fill the preferred size. Below the corners' own size the corners shrink to fit.
class Scale9Sprite : public Node {
public:
    // rect: the region of the picture in pixels from its top left; capInsets: the stretchable
    // part, relative to rect. A picture that does not load gives an empty node (logged as missing).
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    ~Scale9Sprite() override;

    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    const std::string& getFileName() const { return file_; }
    bool isMissing() const { return texture_ == nullptr; }
    // The nine pieces, row by row from the top left (null when the picture is missing).
    Sprite* getPiece(int index) const { return pieces_[index]; }

private:
    void layout();

    std::string file_;
    Texture2D* texture_ = nullptr;
    Rect rect_;
    Rect insets_;
    Sprite* pieces_[9] = {};
};

}  // namespace engine
