/*
 * Gives a node its picture, found by name or passed in as a texture region. Lookups by name go
 * through apply(), which tries the sheet frames first and then, unless only frames are wanted, a
 * picture file. Each route sets the texture, its region, the trimmed size and the content size
 * together, since they describe one picture. The sprite holds its own reference to the texture,
 * and setTextureObject is where it changes hands.
 */
#include "engine/core/Sprite.h"

#include "engine/core/AssetHooks.h"
#include "engine/core/Missing.h"
#include "engine/core/Renderer.h"

namespace engine {
namespace {
// Changes whenever a name may resolve to another picture: frames added or removed, the search
// paths changed, the texture cache emptied.
uint64_t pictureGeneration() {
    AssetHooks* assets = assetHooks();
    return assets ? assets->generation() : 0;
}
}  // namespace

Sprite* Sprite::create() {
    return createNode<Sprite>();
}

Sprite* Sprite::create(const std::string& name) {
    auto* s = new Sprite();
    if (s->initWithName(name)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* s = create();
    // A frame that isn't found still gives a sprite, with isMissing() true, rather than null.
    if (s) s->setSpriteFrame(frameName);
    return s;
}

bool Sprite::init() {
    anchor_ = Vec2(0.5f, 0.5f);
    return true;
}

bool Sprite::initWithName(const std::string& name) {
    init();
    apply(name, false);
    return true;
}

Sprite::~Sprite() {
    setTextureObject(nullptr);
}

void Sprite::setTexture(const std::string& name) {
    apply(name, false);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    apply(frameName, true);
}

void Sprite::setTextureRegion(Texture2D* texture, const Rect& region, const std::string& name) {
    setTextureObject(texture);
    pictureName_ = name;
    isSheetFrame_ = false;
    missing_ = texture == nullptr;
    // Makes the next request by name resolve afresh, even if the name equals the one given here.
    shownByName_ = false;
    rotated_ = false;
    offset_ = Vec2();
    textureRect_ = texture ? region : Rect();
    trimmedSize_ = Size(textureRect_.size.x, textureRect_.size.y);
    setContentSize(trimmedSize_);
}

void Sprite::setTextureObject(Texture2D* tex) {
    // Retain comes before release: when tex is already the current texture, releasing first could
    // drop its last reference.
    if (tex) tex->retain();
    if (texture_) texture_->release();
    texture_ = tex;
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    trimmedSize_ = Size(rect.size.x, rect.size.y);
    offset_ = Vec2();
    rotated_ = false;
    plainQuad_ = true;
    setContentSize(trimmedSize_);
}

bool Sprite::apply(const std::string& name, bool framesOnly) {
    // Asking again for the picture shown (a scene that sets it every frame) changes nothing.
    const uint64_t generation = pictureGeneration();
    // A file picture doesn't satisfy a frames-only request, though a frame satisfies both kinds.
    // Missing pictures are looked up again each time, so one that is loaded later can appear.
    if (shownByName_ && texture_ && !missing_ && (isSheetFrame_ || !framesOnly) &&
        shownGeneration_ == generation && name == pictureName_)
        return true;
    pictureName_ = name;
    shownByName_ = true;
    // Holds the value read before the lookup, so a change during the lookup makes the next request
    // resolve again.
    shownGeneration_ = generation;
    plainQuad_ = false;
    AssetHooks* assets = assetHooks();
    FramePicture frame;
    if (assets && assets->findFrame(name, frame)) {
        const FramePicture* f = &frame;
        setTextureObject(f->texture);
        // The frame's size is unrotated; the region a rotated frame covers in the texture is turned.
        textureRect_ =
            f->rotated ? Rect(f->rect.origin.x, f->rect.origin.y, f->rect.size.y, f->rect.size.x) : f->rect;
        rotated_ = f->rotated;
        trimmedSize_ = Size(f->rect.size.x, f->rect.size.y);
        offset_ = f->offset;
        // The untrimmed size, so anchoring and layout don't depend on how much of the border was
        // cut; offset_ places the trimmed part within it.
        setContentSize(f->originalSize);
        isSheetFrame_ = true;
        missing_ = false;
        return true;
    }
    // No frame matched, so whatever an earlier frame set must go before a whole file is shown.
    isSheetFrame_ = false;
    rotated_ = false;
    offset_ = Vec2();
    Texture2D* tex = nullptr;
    if (framesOnly || !assets) {
        reportMissingAsset(name);
    } else {
        // Reports a name that resolves to nothing.
        tex = assets->loadPicture(name);
    }
    setTextureObject(tex);
    missing_ = tex == nullptr;
    // With no texture the sizes fall to 0 × 0, so the previous picture's size doesn't linger.
    float w = tex ? static_cast<float>(tex->getPixelsWide()) : 0.0f;
    float h = tex ? static_cast<float>(tex->getPixelsHigh()) : 0.0f;
    textureRect_ = Rect(0, 0, w, h);
    trimmedSize_ = Size(w, h);
    setContentSize(Size(w, h));
    return tex != nullptr;
}

}  // namespace engine
