#pragma once

#include "engine/core/Types.h"

namespace engine {
class Sprite;
}

// The tutorial: four full-screen pages side by side, leafed through by taps and swipes. Paging
// past the last one slides every picture out and ends it. Owned by the game state.
class CHelp {
public:
    static constexpr int PAGE_COUNT = 4;

    CHelp();
    // Removes the pages still on screen (none once the tutorial has ended).
    ~CHelp();
    CHelp(const CHelp&) = delete;
    CHelp& operator=(const CHelp&) = delete;

    // Once per frame; takes no elapsed time, as each slide step is a fraction of the distance.
    void Update();
    void OnTouch(const engine::Vec2& point);
    void OnTouchMoved(const engine::Vec2& point);
    void OnTouchEnded(const engine::Vec2& point);
    bool GetCanDelete() const { return isCanDelete; }

private:
    void RemoveSprite();

    int lastPage = 5;
    int firstBackPage = 2;
    bool isCanDelete = false;
    bool isEnd = false;
    engine::Sprite* pages[PAGE_COUNT]{};
    engine::Vec2 touchAnchor;
    float targetX = 0.0f;
    int page = 1;
};
