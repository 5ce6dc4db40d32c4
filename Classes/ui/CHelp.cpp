#include "ui/CHelp.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"
#include "state/SeName.h"

namespace {

constexpr const char* kPageFrames[CHelp::PAGE_COUNT] = {
    "Tutorial04_prologue.png",
    "Tutorial01.png",
    "Tutorial02.png",
    "Tutorial03.png",
};

// Indexed by page number; page n puts sprite n - 1 at the centre, page 5 has them all off the left.
constexpr float kPageOffset[] = {0.0f, 320.0f, -320.0f, -960.0f, -1600.0f, -2560.0f};

constexpr float kPageWidth = 640.0f;
constexpr float kCentreX = 320.0f;
constexpr float kCentreY = 568.0f;
constexpr int kDrawOrder = 100;
constexpr float kSlideSpeed = 80.0f;
constexpr float kSnapDistance = 0.5f;
constexpr float kEndDistance = 20.0f;
constexpr float kSwipeDistance = 20.0f;
constexpr int kPageTurnSe = 3;  // "SYS_004.mp3"

}  // namespace

CHelp::CHelp() {
    GameManager* state = GameManager::GetInstance();
    for (int i = 0; i < PAGE_COUNT; ++i) {
        pages[i] = engine::Sprite::create(kPageFrames[i]);
        // Off the right edge, so the first page slides in.
        pages[i]->setPosition(kCentreX + kPageWidth * static_cast<float>(i + 1), kCentreY);
        pages[i]->setGlobalZOrder(kDrawOrder);
        state->AddToMainScene(pages[i]);
    }
}

CHelp::~CHelp() {
    RemoveSprite();
}

void CHelp::RemoveSprite() {
    for (engine::Sprite*& sprite : pages) {
        if (sprite) sprite->removeFromParentAndCleanup(true);
        sprite = nullptr;
    }
}

void CHelp::Update() {
    if (isCanDelete) return;
    for (int i = 0; i < PAGE_COUNT; ++i) {
        targetX = kPageWidth * static_cast<float>(i) + kPageOffset[page];
        const float x = pages[i]->getPositionX();
        const float d = targetX - x;
        // The x part of the normalised (d, 568): nearly full speed far away, easing in close.
        float newX = x + kSlideSpeed * d / std::sqrt(d * d + kCentreY * kCentreY);
        if (std::fabs(newX - targetX) < kSnapDistance) newX = targetX;
        if (page == lastPage && std::fabs(newX - targetX) < kEndDistance) isEnd = true;
        pages[i]->setPosition(newX, kCentreY);
    }
    if (!isEnd) return;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // A tutorial reopened from the options leaves the flag as it is.
    if (store->getIntegerForKey("isStartHelp") == 0) {
        store->setIntegerForKey("isStartHelp", 1);
        store->flush();
    }
    RemoveSprite();
    isCanDelete = true;
}

void CHelp::OnTouch(const engine::Vec2& point) {
    if (isCanDelete) return;
    touchAnchor = point;
}

void CHelp::OnTouchMoved(const engine::Vec2& point) {
    if (isCanDelete) return;
    // A slow drag keeps re-anchoring, so only a quick flick counts as a swipe.
    if (std::fabs(point.x - touchAnchor.x) < kSwipeDistance) touchAnchor = point;
}

void CHelp::OnTouchEnded(const engine::Vec2& point) {
    if (isCanDelete) return;
    const float dx = point.x - touchAnchor.x;
    if (dx > kSwipeDistance) {
        if (page >= firstBackPage) {
            --page;
            engine::AudioEngine::getInstance()->playEffect(seName[kPageTurnSe]);
        }
    } else if (page < lastPage) {
        // A left swipe or a tap.
        ++page;
        engine::AudioEngine::getInstance()->playEffect(seName[kPageTurnSe]);
    }
}
