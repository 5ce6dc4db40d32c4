#pragma once

namespace engine {
class Sprite;
}

// A short announcement picture that shows for a few seconds and then asks its owner to remove
// and delete it. Never re-used.
class CNotice {
public:
    enum TYPE {
        TYPE_LEVEL_UP = 0,
        TYPE_NEW_NEET = 1,
        TYPE_NEW_DIARY = 2,
        TYPE_FOOD = 3,
    };

    explicit CNotice(TYPE type);
    // Removes the picture if the owner has not (RemoveSprite).
    ~CNotice();
    CNotice(const CNotice&) = delete;
    CNotice& operator=(const CNotice&) = delete;

    void Update(float dt);
    bool GetIsCanDelete() const { return isCanDelete; }
    void RemoveSprite();

private:
    void UpdateLevelUp(float dt);

    TYPE type;
    engine::Sprite* sprite = nullptr;
    bool isCanDelete = false;
    float time = 0.0f;
    int phase = 0;
};
