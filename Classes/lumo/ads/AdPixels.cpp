#include "lumo/ads/AdPixels.h"

#include "engine/core/Director.h"

namespace lumo {
namespace {
engine::Size windowSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

engine::Size frameSize() {
    engine::Director* d = engine::Director::getInstance();
    return d->getOpenGLView() ? d->getOpenGLView()->getFrameSize() : d->getVisibleSize();
}
}  // namespace

AdPixels::Rect AdPixels::triggerRect(int x, int y, int width, int height, engine::Size window,
                                     engine::Size frame) {
    const double s = static_cast<double>(frame.width) / window.width;
    const double band = (frame.height - window.height * s) / 2;
    return Rect{static_cast<int>(x * s), static_cast<int>((window.height - y) * s + band),
                static_cast<int>(width * s), static_cast<int>(height * s)};
}

AdPixels::Rect AdPixels::triggerRect(int x, int y, int width, int height) {
    return triggerRect(x, y, width, height, windowSize(), frameSize());
}

float AdPixels::iconRowY(float y, engine::Size window, engine::Size frame) {
    const float r = y / window.height;
    return frame.height - frame.height * r;
}

float AdPixels::iconRowY(float y) {
    return iconRowY(y, windowSize(), frameSize());
}

}  // namespace lumo
