#pragma once

#include <string>

#include "engine/core/Types.h"

namespace engine {
class Sprite;
}  // namespace engine

class CNeetBase;
class CEffect;
class CNotice;
class CCandy;
class CTarai;
class CBalloon;

// The player's character. With the strike weapons (0, 1) she runs to each tapped NEET in turn;
// with the candy and the basin (2, 3) she keeps to a line near the bottom and throws or drops on
// touches; with the cleaner (4) she sweeps around the touched point. Her update also runs the
// level-up rule and keeps her candies, basin, notices, balloon, confetti and the hit flashes.
class CMother {
public:
    enum ANIM_TYPE { ANIM_WAIT = 0, ANIM_WALK = 1, ANIM_ATTACK = 3 };

    static constexpr int NEET_DATA_SLOTS = 50;
    static constexpr int CANDY_SLOTS = 40;
    static constexpr int CONFETTI_SLOTS = 100;

    // Registers with the game state (GameManager::SetMotherData) and shows her at the centre.
    CMother();
    // Unregisters, so the game state never keeps a pointer to a destroyed mother, and removes
    // and deletes everything she owns.
    ~CMother();
    CMother(const CMother&) = delete;
    CMother& operator=(const CMother&) = delete;

    void Update(float dt);
    void OnTouchBegan(engine::Vec2 point);
    void OnTouchMoved(engine::Vec2 point);
    void OnTouchEnded(engine::Vec2 point);

    void SearchNeet();
    void NearFreeMove(float dt);
    void UpdateAnim(float dt, ANIM_TYPE type);
    // One strike weapon hit, with the experience, the defeat count and its notice on a defeat.
    void CommonSubLife(CNeetBase* neet);
    void CreateBalloon();

    bool isThereNeet(CNeetBase* neet) const;
    // Clears every queue entry holding the NEET.
    void DeleteNeetData(CNeetBase* neet);
    bool isThereConfetti(CEffect* effect) const;
    // Clears every confetti slot holding the effect.
    void DeleteConfetti(CEffect* effect);
    // Before a weapon counts a defeat: a notice when the type of the NEET in that registry slot
    // has never been defeated and no such notice is up.
    void SetNeetNotice(int slot);
    // Food was bought: a notice unless one is up.
    void SetFoodNotice();

    // Shared with the candy and the basin: a hit flash in the first empty slot of the game
    // state's registry (none when all are taken), and one more stored defeat of a type, flushed.
    static void AddAttackEffect(engine::Vec2 where);
    static void AddDefeat(int type);
    // How far weapon 1's blow reaches the NEETs beside its target, at a level.
    static float SideRadius(int level);

    // Read-only views for the dump and the tests.
    int GetActionMode() const { return actionMode; }
    int GetWeaponStep() const { return weaponStep; }
    engine::Sprite* GetMotherSprite() const { return motherSprite; }
    CCandy* GetCandy(int i) const { return candy[i]; }
    CTarai* GetTarai() const { return tarai; }
    CNotice* GetLevelNotice() const { return levelNotice; }
    CNotice* GetNeetNotice() const { return neetNotice; }
    CNotice* GetFoodNotice() const { return foodNotice; }
    CBalloon* GetBalloon() const { return balloon; }
    CEffect* GetCleanerEffect() const { return cleanerEffect; }
    bool GetIsApproach() const { return isApproach; }
    bool GetIsAttackAnim() const { return isAttackAnim; }
    bool GetIsCleaning() const { return isCleaning; }
    float GetMoveSpeed() const { return moveSpeed; }
    float GetWeaponTimer() const { return weaponTimer; }

    // Queue of targeted NEETs, not owned; null is an empty entry. Filled by SearchNeet.
    CNeetBase* neetData[NEET_DATA_SLOTS] = {};
    // Confetti pieces, owned. Filled by the level-up rule.
    CEffect* confetti[CONFETTI_SLOTS] = {};

private:
    // Updates the owned objects and the hit flashes, deleting those that are done.
    void UpdateOwned(float dt);
    void LevelUp();
    // False when the update ends here (a dead target dropped).
    bool Chase(float dt);
    void Strike(CNeetBase* target);
    void Approach(CNeetBase* target, float dt);
    // From entry 0: approach the first living NEET; free once the last entry is empty.
    void NextTarget();
    void ClearFirstEntry(CNeetBase* neet);
    void WeaponRoutine(float dt);
    void Sweep(float dt);
    void FaceMovement();
    void ShowFrame(const std::string& name);
    void FieldTouch(engine::Vec2 point, bool ended);
    float EquippedSpeed() const;

    int actionMode = 0;
    int weaponStep = 0;
    CCandy* candy[CANDY_SLOTS] = {};
    CTarai* tarai = nullptr;
    engine::Sprite* motherSprite = nullptr;
    bool isApproach = false;
    bool isAttackAnim = false;
    bool isWeaponReady = false;
    bool isFreeWalk = false;
    float moveSpeed = 0.0f;
    float walkTimer = 0.0f;
    float walkTime = 0.0f;
    float animTime = 0.0f;
    float weaponTimer = 100.0f;
    bool walkLeft = false;
    bool touchLeft = false;
    bool isCleaning = false;
    bool wasCleaner = false;
    bool stepSeReady = true;
    engine::Vec2 cleanPosition;
    engine::Vec2 position;
    engine::Vec2 walkDirec;
    CNotice* levelNotice = nullptr;
    CNotice* neetNotice = nullptr;
    CNotice* foodNotice = nullptr;
    CBalloon* balloon = nullptr;
    CEffect* cleanerEffect = nullptr;
    // The picture shown now, so an unchanged frame costs no lookup.
    const std::string* shownFrame = nullptr;
};
