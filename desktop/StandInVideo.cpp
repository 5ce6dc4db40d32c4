#include "desktop/StandInVideo.h"

#include <cmath>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace pelko {
namespace {

// Above everything the game draws (its highest band is the offer's prompt at 1002).
constexpr float kCoverZ = 5000.0f;
constexpr int kTouchPriority = -1000;

// A seven-segment digit: segments a b c d e f g, as x, y, w, h inside a 100 × 200 box.
constexpr float kDigitX = 270.0f, kDigitY = 560.0f, kW = 100.0f, kH = 200.0f, kT = 16.0f;
constexpr float kSegment[7][4] = {
    {kDigitX, kDigitY + kH - kT, kW, kT},               // a: top
    {kDigitX + kW - kT, kDigitY + kH / 2, kT, kH / 2},  // b: top right
    {kDigitX + kW - kT, kDigitY, kT, kH / 2},           // c: bottom right
    {kDigitX, kDigitY, kW, kT},                         // d: bottom
    {kDigitX, kDigitY, kT, kH / 2},                     // e: bottom left
    {kDigitX, kDigitY + kH / 2, kT, kH / 2},            // f: top left
    {kDigitX, kDigitY + kH / 2 - kT / 2, kW, kT},       // g: middle
};
// Segments lit for 0 … 9, bit 0 = a.
constexpr uint8_t kDigitMask[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

constexpr float kBarX = 120.0f, kBarY = 440.0f, kBarW = 400.0f, kBarH = 24.0f;

engine::LayerColor* Box(engine::Node* parent, engine::Color4B colour, float x, float y, float w, float h,
                        float z) {
    engine::LayerColor* box = engine::LayerColor::create(colour, w, h);
    box->setPosition(x, y);
    box->setGlobalZOrder(z);
    parent->addChild(box);
    return box;
}

}  // namespace

StandInVideo* StandInVideo::create(std::function<void()> onEnd) {
    auto* video = new StandInVideo();
    if (video->initWithEnd(std::move(onEnd))) {
        video->autorelease();
        return video;
    }
    delete video;
    return nullptr;
}

bool StandInVideo::initWithEnd(std::function<void()> onEnd) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B{12, 12, 16, 235}, visible.width, visible.height)) return false;
    onEnd_ = std::move(onEnd);
    setGlobalZOrder(kCoverZ);
    Box(this, engine::Color4B{70, 70, 80, 255}, kBarX - 4, kBarY - 4, kBarW + 8, kBarH + 8, kCoverZ + 1);
    bar_ = Box(this, engine::Color4B{255, 64, 129, 255}, kBarX, kBarY, kBarW, kBarH, kCoverZ + 2);
    for (int i = 0; i < 7; ++i) {
        const float* s = kSegment[i];
        segments_[i] = Box(this, engine::Color4B{240, 240, 240, 255}, s[0], s[1], s[2], s[3], kCoverZ + 2);
    }

    // While it plays the game below gets no touch, as under a phone's video.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        touches, kTouchPriority, this);
    schedule([this](float dt) { tick(dt); }, "standInVideo");
    show();
    return true;
}

float StandInVideo::remaining() const {
    return static_cast<float>(kLengthMicroseconds - elapsed_) / 1e6f;
}

void StandInVideo::show() {
    const int64_t left = kLengthMicroseconds - elapsed_;
    // Whole seconds left, rounded up: 5 at the start, 1 in the last second.
    const int digit = static_cast<int>((left + 999999) / 1000000);
    for (int i = 0; i < 7; ++i) segments_[i]->setVisible((kDigitMask[digit] >> i) & 1);
    bar_->setContentSize(engine::Size(kBarW * static_cast<float>(left) / kLengthMicroseconds, kBarH));
}

void StandInVideo::tick(float dt) {
    if (ended_) return;
    elapsed_ += std::llround(static_cast<double>(dt) * 1e6);
    if (elapsed_ < kLengthMicroseconds) {
        show();
        return;
    }
    elapsed_ = kLengthMicroseconds;
    ended_ = true;
    // Out of the scene now, deleted after the frame: onEnd may drop the last other reference.
    retain();
    autorelease();
    removeFromParent();
    if (onEnd_) onEnd_();
}

}  // namespace pelko
