#pragma once

namespace engine {
class Sprite;
}  // namespace engine

// The mother's speech balloon: pops up, stays two seconds and fades out. Higher phrases come
// only at higher social return levels.
class CBalloon {
public:
    CBalloon();
    ~CBalloon();
    CBalloon(const CBalloon&) = delete;
    CBalloon& operator=(const CBalloon&) = delete;

    void Update(float dt);
    bool GetIsCanDelete() const { return canDelete; }
    void RemoveSprite();

    engine::Sprite* GetBalloonSprite() const { return balloonSprite; }
    int GetBalloonStep() const { return balloonStep; }

private:
    engine::Sprite* balloonSprite = nullptr;
    bool canDelete = false;
    // Seconds since the pop finished.
    float balloonTime = 0.0f;
    int balloonStep = 0;
};
