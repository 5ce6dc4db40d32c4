#pragma once

#include <string>

#include "actors/NeetTables.h"
#include "engine/core/Types.h"

namespace engine {
class Sprite;
}  // namespace engine

class CEffect;

// One NEET in the house: idles while unhurt, flees once hit, runs off when not finished in
// time, withers into the plain type without food, and leaves souls when defeated.
class CNeetBase {
public:
    enum NEET_STATE { NEET_STATE_NORMAL = 0, NEET_STATE_TARGET, NEET_STATE_DEFEAT };

    // isLoad keeps the given life and leaves "neetNum" alone; silent skips the voice and the
    // fade-in.
    CNeetBase(MOVE_TYPE moveType, int typeIndex, WAIT_MOVE_TYPE waitMoveType, bool isLoad, int life,
              float runAwayTime, float kareTime, bool silent);
    // Leaves the mother's target queue.
    ~CNeetBase();
    CNeetBase(const CNeetBase&) = delete;
    CNeetBase& operator=(const CNeetBase&) = delete;

    void Update(float dt);
    void OnTouchBegan(engine::Vec2 point);
    void OnTouchMoved(engine::Vec2 point);
    void OnTouchEnded(engine::Vec2 point);
    // One hit by the equipped weapon; pullLeft is the cleaner's suction direction.
    void SubLife(bool pullLeft);
    void CreateSoul(int count);
    void SetRandomDirec();
    void SetMove();
    void SetLimitPosition();
    void WaitMove(float dt);
    void DefeatdMove(float dt);
    void RunAwaySetUpdateColor(float dt);
    void moveTypeA(float dt);
    void moveTypeB(float dt);
    // How the straight movers' (A, B) shared start of a step ended.
    enum class StraightStart { Over, Resumed, Moved };
    // The escape, or the pause after a move that a `resumeChance` % roll ends with a new move of
    // half the time; else one step along the direction.
    StraightStart straightStart(float dt, float resumeChance);
    void moveTypeC(float dt);
    void moveTypeD(float dt);
    void moveTypeE(float dt);
    // Removes the effects and the sprite, and lowers the stored "neetNum".
    void RemoveSprite();

    bool CanDelete() const { return canDelete; }
    void OnCanDelete() { canDelete = true; }
    int GetNeetType() const { return neetType; }
    int GetLife() const { return life; }
    float GetRunAwayTime() const { return runAwayTime; }
    float GetKareTime() const { return kareTime; }
    // Whole seconds spent in the background.
    void AddKareTime(int seconds) { kareTime += static_cast<float>(seconds); }
    void AddRunAwayTime(int seconds) { runAwayTime += static_cast<float>(seconds); }
    NEET_STATE GetNeetState() const { return neetState; }
    void SetNeetState(NEET_STATE state) { neetState = state; }
    bool GetIsAttack() const { return isAttack; }
    void SetIsAttack(bool attack) { isAttack = attack; }
    bool GetIsDoubleTap() const { return isDoubleTap; }
    void SetIsDoubleTap(bool doubleTap) { isDoubleTap = doubleTap; }
    bool GetIsHitCandy() const { return isHitCandy; }
    void SetIsHitCandy(bool hit) { isHitCandy = hit; }
    bool GetIsHitTarai() const { return isHitTarai; }
    void SetIsHitTarai(bool hit) { isHitTarai = hit; }
    engine::Sprite* GetNeesSprite() const { return neesSprite; }

    // Read-only views for the dump and the tests.
    MOVE_TYPE GetMoveType() const { return moveType; }
    WAIT_MOVE_TYPE GetWaitMoveType() const { return waitMoveType; }
    bool GetIsKare() const { return isKare; }
    bool GetIsCleaned() const { return isCleaned; }
    float GetSpeed() const { return speed; }
    engine::Vec2 GetDirec() const { return direc; }
    float GetMoveTime() const { return moveTime; }
    float GetMoveTimer() const { return moveTimer; }
    engine::Vec2 GetTargetPosition() const { return targetPosition; }
    float GetSpiralRadius() const { return spiralRadius; }
    bool GetSpiralFlip() const { return spiralFlip; }
    int GetTurnCount() const { return turnCount; }
    bool GetIsJump() const { return isJump; }
    bool GetIsShake() const { return isShake; }
    bool GetIsSwing() const { return isSwing; }
    int GetShakeCount() const { return shakeCount; }
    CEffect* GetSweatEffect() const { return sweatEffect; }
    CEffect* GetPassingEffect() const { return passingEffect; }

private:
    // Marks the NEET targeted when the point is on it (the weapon and menu permitting).
    bool TakeAim(engine::Vec2 point);
    bool IsUnhurt() const;
    bool IsEscaping() const;
    bool IsOutOfField() const;
    bool IsOffScreen() const;
    // The integer draw GetRandom(0, 100) < 50.
    static bool Chance50();
    // The float draw GetRandom(0.0, 100.0) < percent.
    static bool FloatChance(float percent);
    void Restart();
    void NewTarget();
    void ShowFrame(const std::string& name);

    MOVE_TYPE moveType;
    WAIT_MOVE_TYPE waitMoveType;
    NEET_STATE neetState = NEET_STATE_NORMAL;
    engine::Sprite* neesSprite = nullptr;
    int life = 0;
    float speed = 0.0f;
    engine::Vec2 direc;
    float moveTimer = 0.0f;
    float runAwayTime = 0.0f;
    float kareTime = 0.0f;
    float moveTime = 0.0f;
    float moveTimeMin = 0.5f;
    float moveTimeMax = 3.0f;
    bool canDelete = false;
    bool isAttack = false;
    bool fadeInDone = false;
    bool isJump = false;
    bool isHitTarai = false;
    bool isHitCandy = false;
    bool isKare = false;
    engine::Vec2 position;
    engine::Vec2 homePosition;
    int neetType = 0;
    int turnCount = 0;
    int shakeCount = 0;
    engine::Vec2 targetPosition;
    engine::Vec2 jumpVelocity;
    float waveTime = 0.0f;
    float baseY = 0.0f;
    float spiralRadius = 0.0f;
    bool spiralFlip = false;
    bool isSwing = false;
    bool isShake = false;
    bool isCleaned = false;
    bool cleanToLeft = false;
    bool isDoubleTap = false;
    int tapCount = 0;
    float doubleTapTime = 0.35f;
    float tapTimer = 0.0f;
    float animTime = 0.0f;
    bool runOutCreated = false;
    CEffect* sweatEffect = nullptr;
    CEffect* passingEffect = nullptr;
    bool runAwaySePlayed = false;
    // The frame shown now, so an unchanged frame costs no lookup.
    const std::string* shownFrame = nullptr;
};
