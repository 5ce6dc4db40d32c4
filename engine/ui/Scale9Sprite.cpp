/*
 * Cuts a texture region into a three by three grid and stretches the pieces to fill the node's
 * content size. initWithFile() makes nine child sprites; after that each size change runs
 * layout(), which splits both axes with splitAxis(), then places and scales those same sprites.
 * Without a texture there are no sprites, and the node only carries its size.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Sprite.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    if (s->initWithFile(file, rect, capInsets)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Scale9Sprite::~Scale9Sprite() {
    if (texture_) texture_->release();
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    anchor_ = Vec2(0.5f, 0.5f);
    file_ = file;
    rect_ = rect;
    insets_ = capInsets;
    texture_ = TextureCache::getInstance()->addImage(file);
    if (texture_) {
        texture_->retain();
        for (int i = 0; i < 9; ++i) {
            pieces_[i] = Sprite::create();
            pieces_[i]->setAnchorPoint(Vec2(0, 0));
            addChild(pieces_[i]);
        }
    }
    Node::setContentSize(Size(rect.size.x, rect.size.y));
    layout();
    return true;
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    setContentSize(size);
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    layout();
}

namespace {

// Source spans (left/top, middle, right/bottom) and their drawn sizes for one axis.
struct Axis {
    float src[3];
    float dst[3];
};

// total must not be negative. The cap is clamped into it so that the three source spans add up to
// total. With total 30 and a cap of length 10 starting at 10, target 50 gives 10, 30, 10; target
// 10 is below the fixed 20, so the ends halve to 5, 0, 5.
Axis splitAxis(float total, float capStart, float capLength, float target) {
    Axis a;
    capStart = std::clamp(capStart, 0.0f, total);
    capLength = std::clamp(capLength, 0.0f, total - capStart);
    a.src[0] = capStart;
    a.src[1] = capLength;
    a.src[2] = total - capStart - capLength;
    float fixed = a.src[0] + a.src[2];
    if (target >= fixed) {
        a.dst[0] = a.src[0];
        a.dst[1] = target - fixed;
        a.dst[2] = a.src[2];
    } else {
        // fixed can be 0 here when target is negative, and the check avoids the division.
        float k = fixed > 0 ? std::max(target, 0.0f) / fixed : 0.0f;
        a.dst[0] = a.src[0] * k;
        a.dst[1] = 0;
        a.dst[2] = a.src[2] * k;
    }
    return a;
}

}  // namespace

void Scale9Sprite::layout() {
    if (!texture_) return;
    const Size& size = getContentSize();
    Axis h = splitAxis(rect_.size.x, insets_.origin.x, insets_.size.x, size.width);
    Axis v = splitAxis(rect_.size.y, insets_.origin.y, insets_.size.y, size.height);
    float srcY = rect_.origin.y;
    // Texture rows run down from the top; node y runs up from the bottom.
    float top = size.height;
    for (int row = 0; row < 3; ++row) {
        float srcX = rect_.origin.x;
        float left = 0;
        // Pieces are anchored at their lower left, so the row's height comes off first: height 50
        // with rows of 10, 30 and 10 places them at 40, 10 and 0.
        top -= v.dst[row];
        for (int col = 0; col < 3; ++col) {
            Sprite* piece = pieces_[row * 3 + col];
            piece->setTextureRegion(texture_, Rect(srcX, srcY, h.src[col], v.src[row]), file_);
            piece->setPosition(left, top);
            // A piece with an empty span is hidden, which also keeps the scales below from
            // dividing by zero.
            bool drawn = h.src[col] > 0 && v.src[row] > 0 && h.dst[col] > 0 && v.dst[row] > 0;
            piece->setVisible(drawn);
            piece->setScale(drawn ? h.dst[col] / h.src[col] : 0.0f, drawn ? v.dst[row] / v.src[row] : 0.0f);
            srcX += h.src[col];
            left += h.dst[col];
        }
        srcY += v.src[row];
    }
}

}  // namespace engine
