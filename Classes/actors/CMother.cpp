/*
 * Runs the player's character once per frame: it advances the objects she owns, checks for a
 * level-up, then moves and animates her by the equipped weapon. With the two strike weapons she
 * queues tapped NEETs in neetData and chases them one after another; with the others a small step
 * machine positions her and touches on the field trigger the attack. Both paths work on
 * `position`, and the sprite receives it only at the end of Update, so within a frame the
 * difference between the two tells which way she is moving. Animation and cool-downs depend on two
 * shared timers, animTime and weaponTimer, which several methods reset.
 */
#include "actors/CMother.h"

#include <algorithm>
#include <cmath>

#include "actors/ActorMath.h"
#include "actors/CBalloon.h"
#include "actors/CCandy.h"
#include "actors/CEffect.h"
#include "actors/CNeetBase.h"
#include "actors/CTarai.h"
#include "actors/NeetTables.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"
#include "state/SlotScan.h"
#include "state/StoredCount.h"
#include "ui/CNotice.h"

namespace {

constexpr float kMotherZ = 20.0f;
constexpr engine::Vec2 kStart{320.0f, 568.0f};
// ShowFrame recognises the current picture by the address of its name, so picture names must be
// long-lived string objects such as these, not temporaries.
const std::string kStartPicture = "Cha_Player_01_30.png";
const std::string kDashPicture[2] = {"Cha_Player_01_20.png", "Cha_Player_02_20.png"};
const std::string kCleanerDashPicture = "Cha_Player_05_20.png";
constexpr const char* kLevelUpSound = "SYS_007.mp3";
constexpr const char* kStrikeSound[2] = {"SYS_009.mp3", "SYS_010.mp3"};
constexpr const char* kCleanerSound = "SYS_013.mp3";
constexpr const char* kStepSound = "SYS_017.mp3";

// Must not exceed the length of levelUpExp, whose last index is 98.
constexpr int kMaxLevel = 99;
constexpr float kWalkSpeed = 200.0f;
constexpr float kSideStepSpeed = 100.0f;
constexpr float kMaxApproachSpeed = 800.0f;
// Applied once per frame: starting from 300 the speed becomes 330, then 363, and reaches the 800
// cap on the eleventh frame.
constexpr float kApproachGrowth = 1.1f;
// The goal is this far from the target towards the mother; she strikes within kStrikeReach of it.
constexpr float kGoalOffset = 30.0f;
constexpr float kStrikeReach = 60.0f;
// Weapon 1's neighbour radius: level × this + kSideRadiusBase.
constexpr float kSideRadiusPerLevel = 1.05f;
constexpr float kSideRadiusBase = 60.0f;
constexpr float kMinX = 100.0f;
constexpr float kMaxX = 540.0f;
// Weapons 2 and 3 stand on this line; it is also the lowest a stroll goes.
constexpr float kLineY = 285.0f;
constexpr float kLineReach = 20.0f;
constexpr float kMaxY = 830.0f;
// Field touches outside these heights are on the HUD or the menu bar.
constexpr float kTouchMinY = 225.0f;
constexpr float kTouchMaxY = 880.0f;
constexpr float kSweepStandOff = 250.0f;
constexpr float kSweepStandDrop = 10.0f;
constexpr float kSweepReach = 50.0f;
constexpr float kSweepFaceReach = 20.0f;
// Measured from the touched point, not from where the blast picture is drawn.
constexpr float kSweepRadius = 200.0f;
constexpr float kScreenCentreX = 320.0f;

constexpr float kWaitFrameTime = 0.13f;
constexpr float kWalkFrameTime = 0.125f;
constexpr float kAttackFrameTime = 0.08f;

struct WeaponAnims {
    const std::string* wait;
    const std::string* walk;
    const std::string* attack;
    int attackCount;
};

// Indexed directly by the weapon type, so the rows must stay in the order of that enum. The attack
// lengths differ by weapon and are carried along because the pointers no longer know their array
// sizes.
const WeaponAnims kAnims[WEAPON_KIND_COUNT] = {
    {waitAnim_A, walkAnim_A, attackAnim_A, ATTACK_ANIM_A_COUNT},
    {waitAnim_B, walkAnim_B, attackAnim_B, ATTACK_ANIM_B_COUNT},
    {waitAnim_C, walkAnim_C, attackAnim_C, ATTACK_ANIM_C_COUNT},
    {waitAnim_D, walkAnim_D, attackAnim_D, ATTACK_ANIM_D_COUNT},
    {waitAnim_E, walkAnim_E, attackAnim_E, ATTACK_ANIM_E_COUNT},
};

// Strike weapons go through the neetData queue and actionMode 1; the other weapons go through
// WeaponRoutine.
bool IsStrikeWeapon(GameManager::WEAPON_TYPE w) {
    return w == GameManager::TYPE_A || w == GameManager::TYPE_B;
}

// The float draw GetRandom(0.0, 100.0) < 1.0.
bool OnePercent() {
    return GameManager::GetInstance()->GetRandom(0.0f, 100.0f) < 1.0f;
}

// Each component is drawn separately and the result is not normalised, so strolls differ in speed
// as well as direction: at 200 points per second the fastest, a full diagonal, makes about 283.
engine::Vec2 RandomDirec() {
    GameManager* gm = GameManager::GetInstance();
    const float x = gm->GetRandom(-1.0f, 1.0f);
    const float y = gm->GetRandom(-1.0f, 1.0f);
    return engine::Vec2(x, y);
}

void Play(const char* name) {
    engine::AudioEngine::getInstance()->playEffect(name);
}

// The slot is emptied before the delete, so code that looks at it while the destructor runs finds
// null instead of a half-destroyed object.
template <typename T>
void DeleteWhenDone(T*& object) {
    if (object == nullptr || !object->GetIsCanDelete()) return;
    object->RemoveSprite();
    T* done = object;
    object = nullptr;
    delete done;
}

template <typename T>
void UpdateAndDelete(T*& object, float dt) {
    if (object == nullptr) return;
    object->Update(dt);
    DeleteWhenDone(object);
}

// Unlike DeleteWhenDone this does not ask whether the object has finished; it is meant for tearing
// the mother down.
template <typename T>
void RemoveAndDelete(T*& object) {
    if (object == nullptr) return;
    object->RemoveSprite();
    T* gone = object;
    object = nullptr;
    delete gone;
}

}  // namespace

CMother::CMother() {
    GameManager* gm = GameManager::GetInstance();
    gm->SetMotherData(this);
    motherSprite = engine::Sprite::create(kStartPicture);
    shownFrame = &kStartPicture;
    motherSprite->setPosition(kStart);
    motherSprite->setGlobalZOrder(kMotherZ);
    gm->AddToMainScene(motherSprite);
    position = kStart;
    moveSpeed = EquippedSpeed();
    walkTime = gm->GetRandom(0.1f, 1.0f);
    walkDirec = RandomDirec();
}

// Frees what she owns while she is still registered with the game manager. The registration is
// cleared only if it is still hers, so a mother created in the meantime keeps her own.
CMother::~CMother() {
    GameManager* gm = GameManager::GetInstance();
    for (CCandy*& c : candy) RemoveAndDelete(c);
    RemoveAndDelete(tarai);
    RemoveAndDelete(levelNotice);
    RemoveAndDelete(foodNotice);
    RemoveAndDelete(neetNotice);
    RemoveAndDelete(balloon);
    RemoveAndDelete(cleanerEffect);
    for (CEffect*& piece : confetti) RemoveAndDelete(piece);
    if (gm->GetMotherData() == this) gm->SetMotherData(nullptr);
    if (motherSprite != nullptr) motherSprite->removeFromParentAndCleanup(true);
}

// Grows slowly with the level: level 3 gives 3 × 1.05 + 60 = 63.15.
float CMother::SideRadius(int level) {
    return static_cast<float>(level) * kSideRadiusPerLevel + kSideRadiusBase;
}

float CMother::EquippedSpeed() const {
    GameManager* gm = GameManager::GetInstance();
    return motherSpeed[gm->GetWeaponLv(gm->GetEquipWeapon())];
}

// Compares addresses, not text, so equal text in another string object counts as a new picture.
// The pointer is kept, so the name must outlive its time on screen.
void CMother::ShowFrame(const std::string& name) {
    if (&name == shownFrame) return;
    motherSprite->setSpriteFrame(name);
    shownFrame = &name;
}

// Order matters here. Owned objects come first, so experience from a candy hit can raise the level
// in the same frame, while experience from a strike or a sweep is seen by LevelUp on the next one.
void CMother::Update(float dt) {
    GameManager* gm = GameManager::GetInstance();
    const GameManager::WEAPON_TYPE w = gm->GetEquipWeapon();
    const bool strike = IsStrikeWeapon(w);

    // The routine of weapons 2-4 starts over after a strike weapon or after the cleaner.
    if (w == GameManager::TYPE_E) wasCleaner = true;
    if (wasCleaner && w != GameManager::TYPE_E) {
        isWeaponReady = false;
        wasCleaner = false;
    }
    if (strike) isWeaponReady = false;

    UpdateOwned(dt);
    LevelUp();
    if (strike) SearchNeet();
    // Restarts from the drawn place, so a step worked out in a frame that returned early is
    // dropped.
    position = motherSprite->getPosition();

    if (actionMode == 0) {
        if (!isAttackAnim) {
            if (strike) NearFreeMove(dt);
            FaceMovement();
        } else {
            UpdateAnim(dt, ANIM_ATTACK);
        }
        // The waiting picture is set first; WeaponRoutine may then replace it with a walking or
        // sweeping one.
        if (!isAttackAnim && !isFreeWalk) UpdateAnim(dt, ANIM_WAIT);
        if (!strike) WeaponRoutine(dt);
    } else {
        // A throwing or cleaning weapon was equipped during a chase. This frame only leaves the
        // chase; on the next one WeaponRoutine lets go of the queued NEETs.
        if (!strike) {
            actionMode = 0;
            return;
        }
        if (!Chase(dt)) return;
    }

    motherSprite->setPosition(position);
    weaponTimer += dt;
    animTime += dt;
}

// Uses up the lifetime of each owned object and deletes it in the frame it reports done. The hit
// flashes are kept in the game manager's slots, so they are released through DelAttackEffect
// instead of a plain delete.
void CMother::UpdateOwned(float dt) {
    GameManager* gm = GameManager::GetInstance();
    ForEachFilled(candy, [&](int i, CCandy*) { UpdateAndDelete(candy[i], dt); });
    if (tarai != nullptr) {
        tarai->Update(dt);
        if (tarai->GetIsCanDelete()) {
            DeleteWhenDone(tarai);
            // The drop cool-down runs from the basin's end.
            weaponTimer = 0.0f;
        }
    }
    UpdateAndDelete(levelNotice, dt);
    UpdateAndDelete(foodNotice, dt);
    UpdateAndDelete(neetNotice, dt);
    UpdateAndDelete(balloon, dt);
    if (cleanerEffect != nullptr) {
        cleanerEffect->Update(dt);
        if (cleanerEffect->GetIsCanDelete()) {
            DeleteWhenDone(cleanerEffect);
            weaponTimer = 0.0f;
        }
    }
    ForEachFilled(confetti, [&](int i, CEffect*) { UpdateAndDelete(confetti[i], dt); });
    ForEachFilled(
        gm->AttackEffects(),
        [&](int i, CEffect* flash) {
            flash->Update(dt);
            if (flash->GetIsCanDelete()) {
                flash->RemoveSprite();
                gm->DelAttackEffect(i);
            }
        },
        gm->FilledAttackEffects());
}

// Raises at most one level per call. The level is tested before the table is read, because level
// 99 would index past the end of levelUpExp. With the shipped tables level 4 needs 5 × 4 = 20
// experience. Confetti fills empty slots only, so pieces still falling from an earlier level-up
// carry on.
void CMother::LevelUp() {
    GameManager* gm = GameManager::GetInstance();
    if (gm->GetSocialReturnLevel() >= kMaxLevel ||
        gm->GetExp() < BalanceTablesInForce().levelUpExp[gm->GetSocialReturnLevel()])
        return;
    gm->ResetExp();
    gm->AddSocialReturnLevel();
    Play(kLevelUpSound);
    if (levelNotice == nullptr) levelNotice = new CNotice(CNotice::TYPE_LEVEL_UP);
    for (CEffect*& piece : confetti) {
        if (piece == nullptr) piece = new CEffect(CEffect::EFFECT_CONFETTI, engine::Vec2(), 0.0f);
    }
}

// Takes in at most one NEET per frame. A double tap empties the queue and puts its NEET first; a
// single tap takes the first free entry. Since Chase always picks the lowest filled entry, a NEET
// placed in a freed low slot is chased before older ones further down.
void CMother::SearchNeet() {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        CNeetBase* neet = gm->GetNeetPtr(i);
        if (neet == nullptr || neet->GetNeetState() != CNeetBase::NEET_STATE_TARGET || !neet->GetIsAttack())
            continue;
        if (neet->GetIsDoubleTap()) {
            for (CNeetBase*& entry : neetData) {
                if (entry == nullptr) continue;
                entry->SetIsAttack(false);
                entry->SetNeetState(CNeetBase::NEET_STATE_NORMAL);
                entry = nullptr;
            }
            actionMode = 1;
            isApproach = true;
            neetData[0] = neet;
            // Its attack flag stays set: it is queued once more on the next frame.
            neet->SetIsDoubleTap(false);
        } else {
            CNeetBase** free = std::find(neetData, neetData + NEET_DATA_SLOTS, nullptr);
            // A full queue leaves it targeted until an entry frees.
            if (free == neetData + NEET_DATA_SLOTS) return;
            actionMode = 1;
            isApproach = true;
            *free = neet;
            neet->SetIsAttack(false);
        }
        return;
    }
}

// Strolls last 0.1 to 1 second and end early at the edge of the allowed box. A chase is not held
// to that box, so if she strikes outside it, the next stroll brings her back to the edge and ends.
void CMother::NearFreeMove(float dt) {
    GameManager* gm = GameManager::GetInstance();
    if (!isFreeWalk && OnePercent()) {
        isFreeWalk = true;
        walkTimer = 0.0f;
        walkTime = gm->GetRandom(0.1f, 1.0f);
        walkDirec = RandomDirec();
    }
    if (!isFreeWalk) return;
    UpdateAnim(dt, ANIM_WALK);
    if (walkTimer >= walkTime) {
        isFreeWalk = false;
    } else {
        position = position + walkDirec * (kWalkSpeed * dt);
    }
    const engine::Vec2 inside(std::clamp(position.x, kMinX, kMaxX), std::clamp(position.y, kLineY, kMaxY));
    if (!(inside == position)) {
        position = inside;
        isFreeWalk = false;
    }
    walkTimer += dt;
}

// Works only after `position` has been changed and before the sprite receives it. The unflipped
// picture looks left; without horizontal movement the facing stays as it was.
void CMother::FaceMovement() {
    const float d = motherSprite->getPositionX() - position.x;
    if (d < 0.0f) {
        motherSprite->setFlippedX(true);
    } else if (d > 0.0f) {
        motherSprite->setFlippedX(false);
    }
}

// Clears one entry only, so a NEET queued twice keeps its second entry and can be struck again.
// DeleteNeetData clears them all.
void CMother::ClearFirstEntry(CNeetBase* neet) {
    CNeetBase** entry = std::find(neetData, neetData + NEET_DATA_SLOTS, neet);
    if (entry != neetData + NEET_DATA_SLOTS) *entry = nullptr;
}

// One living NEET in the queue is enough to start another approach. Without one the chase ends,
// unless the last slot is still filled; then mode 1 stays so that Chase can drop that entry.
void CMother::NextTarget() {
    for (int i = 0; i < NEET_DATA_SLOTS; ++i) {
        if (neetData[i] != nullptr && neetData[i]->GetLife() >= 1) {
            isApproach = true;
            return;
        }
    }
    if (neetData[NEET_DATA_SLOTS - 1] == nullptr) actionMode = 0;
}

// Returns false when the head of the queue was dropped, which makes Update skip moving the sprite
// and advancing the timers for this frame.
bool CMother::Chase(float dt) {
    // Held at zero during the chase so that the attack animation starts from its first picture
    // after the strike.
    animTime = 0.0f;
    CNeetBase** head =
        std::find_if(neetData, neetData + NEET_DATA_SLOTS, [](CNeetBase* n) { return n != nullptr; });
    if (head == neetData + NEET_DATA_SLOTS) return true;
    CNeetBase* target = *head;
    // Defeated by something else on the way (candy, basin, a neighbour hit): dropped unstruck.
    if (target->GetLife() < 1 || target->CanDelete()) {
        ClearFirstEntry(target);
        NextTarget();
        return false;
    }
    motherSprite->setFlippedX(target->GetNeesSprite()->getPositionX() - position.x > 0.0f);
    // Approach clears isApproach on arrival, so the strike follows one frame later.
    if (isApproach) {
        Approach(target, dt);
    } else {
        Strike(target);
    }
    return true;
}

// One strike costs the target one hit and its queue entry, whether it survives or not; a survivor
// goes back to the normal state and can be targeted again.
void CMother::Strike(CNeetBase* target) {
    GameManager* gm = GameManager::GetInstance();
    const GameManager::WEAPON_TYPE w = gm->GetEquipWeapon();
    stepSeReady = true;
    isAttackAnim = true;
    // Undoes the growth from Approach, so the next dash starts at the weapon's own speed.
    moveSpeed = EquippedSpeed();
    const engine::Vec2 at = target->GetNeesSprite()->getPosition();
    if (w == GameManager::TYPE_B) {
        const float r = SideRadius(gm->GetWeaponLv(GameManager::TYPE_B));
        const engine::Vec2 mother = motherSprite->getPosition();
        const bool toRight = at.x - position.x > 0.0f;
        // The circle touches her and opens towards the target. At level 3 with her at x 300 and
        // the target to the right, the centre is 363.15 and the circle spans x 300 to 426.3. The
        // target itself is left out of the loop because it gets its hit below.
        const engine::Vec2 centre(toRight ? mother.x + r : mother.x - r, mother.y);
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
            CNeetBase* other = gm->GetNeetPtr(i);
            if (other == nullptr || other == target) continue;
            if (Distance(other->GetNeesSprite()->getPosition(), centre) >= r) continue;
            CommonSubLife(other);
            // A neighbour defeated here may be queued as well; it is removed so that she does not
            // run to it.
            if (other->GetLife() < 1) DeleteNeetData(other);
        }
    }
    Play(kStrikeSound[w == GameManager::TYPE_B ? 1 : 0]);
    AddAttackEffect(at);
    CommonSubLife(target);
    target->SetNeetState(CNeetBase::NEET_STATE_NORMAL);
    ClearFirstEntry(target);
    NextTarget();
}

// The goal lies short of the target on both axes: from (100, 300) towards a target at (300, 400)
// it is (270, 370). At the top speed a frame of 1/60 second covers about 13 points, far less than
// the 60-point reach, so she does not jump past it.
void CMother::Approach(CNeetBase* target, float dt) {
    const GameManager::WEAPON_TYPE w = GameManager::GetInstance()->GetEquipWeapon();
    ShowFrame(kDashPicture[w == GameManager::TYPE_B ? 1 : 0]);
    isAttackAnim = false;
    const engine::Vec2 at = target->GetNeesSprite()->getPosition();
    const engine::Vec2 goal(at.x - position.x > 0.0f ? at.x - kGoalOffset : at.x + kGoalOffset,
                            at.y - position.y > 0.0f ? at.y - kGoalOffset : at.y + kGoalOffset);
    // One step sound per dash; Strike or the end of a sweep's run arms it again.
    if (stepSeReady) {
        Play(kStepSound);
        stepSeReady = false;
    }
    position = position + Normalize(goal - position) * (moveSpeed * dt);
    // Per frame, not per second.
    moveSpeed = std::min(moveSpeed * kApproachGrowth, kMaxApproachSpeed);
    if (Distance(goal, position) < kStrikeReach) {
        isApproach = false;
        CreateBalloon();
    }
}

// Takes the first empty flash slot. With all slots in use no flash appears, and the damage is not
// affected.
void CMother::AddAttackEffect(engine::Vec2 where) {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
        if (gm->GetAttackEffectPtr(i) != nullptr) continue;
        gm->SetAttackEffect(i, new CEffect(CEffect::EFFECT_ATTACK, where, 0.0f));
        return;
    }
}

// Flushes the store after each defeat instead of leaving the new count for a later save.
void CMother::AddDefeat(int type) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const char* key = NeetDefeatKey(type);
    AddToStoredCount(store, key, 1);
    store->flush();
}

// Applies one hit and, if it leaves the NEET without life, pays the experience and counts the
// defeat.
void CMother::CommonSubLife(CNeetBase* neet) {
    neet->SubLife(true);
    if (neet->GetLife() >= 1) return;
    const int type = neet->GetNeetType();
    GameManager::GetInstance()->AddExp(neetParam[type].exp);
    // Has to be read before AddDefeat: afterwards the count is at least 1 and the notice for a
    // first defeat would not appear.
    const int defeats = engine::SettingsStore::getInstance()->getIntegerForKey(NeetDefeatKey(type));
    if (defeats == 0 && neetNotice == nullptr) neetNotice = new CNotice(CNotice::TYPE_NEW_NEET);
    AddDefeat(type);
}

// Steps: 0 walks to the standing line, 1 waits, 2 strolls, 3 carries out an attack begun by a
// touch. FieldTouch ignores touches during step 0, so she cannot attack before she has arrived.
void CMother::WeaponRoutine(float dt) {
    GameManager* gm = GameManager::GetInstance();
    const GameManager::WEAPON_TYPE w = gm->GetEquipWeapon();
    if (isAttackAnim) motherSprite->setFlippedX(!touchLeft);
    // Set-up after a weapon change. NEETs still queued from a strike weapon return to the normal
    // state, as nothing in this routine would chase them.
    if (!isWeaponReady) {
        for (CNeetBase*& entry : neetData) {
            if (entry == nullptr) continue;
            entry->SetNeetState(CNeetBase::NEET_STATE_NORMAL);
            entry = nullptr;
        }
        isApproach = false;
        moveSpeed = EquippedSpeed();
        weaponStep = 0;
        isWeaponReady = true;
    }
    switch (weaponStep) {
        case 0:
            if (w == GameManager::TYPE_E) {
                weaponStep = 1;
                break;
            }
            UpdateAnim(dt, ANIM_WALK);
            // The vector has no x part, so normalising leaves only +1 or -1 in y. The arrival test
            // reads the sprite, meaning the place before this frame's move, and accepts a y
            // between 265 and 305.
            position = position + Normalize(engine::Vec2(0.0f, kLineY - motherSprite->getPositionY())) *
                                      (moveSpeed * dt);
            if (std::fabs(motherSprite->getPositionY() - kLineY) < kLineReach) weaponStep = 1;
            break;
        case 1:
            if (OnePercent()) {
                weaponStep = 2;
                walkTimer = 0.0f;
                walkTime = gm->GetRandom(0.1f, 1.0f);
                walkLeft = gm->GetRandom(0, 100) < 50;
                walkDirec = RandomDirec();
            }
            break;
        // The cleaner strolls in both directions, while weapons 2 and 3 move only sideways along
        // their line. Reaching a border ends the stroll.
        case 2: {
            UpdateAnim(dt, ANIM_WALK);
            if (walkTimer >= walkTime) {
                weaponStep = 1;
            } else if (w == GameManager::TYPE_E) {
                position = position + walkDirec * (kWalkSpeed * dt);
            } else {
                position.x += walkLeft ? -kSideStepSpeed * dt : kSideStepSpeed * dt;
            }
            if (w == GameManager::TYPE_E) {
                const float y = std::clamp(position.y, kLineY, kMaxY);
                if (y != position.y) {
                    position.y = y;
                    weaponStep = 1;
                }
            }
            const float x = std::clamp(position.x, kMinX, kMaxX);
            if (x != position.x) {
                position.x = x;
                weaponStep = 1;
            }
            walkTimer += dt;
            break;
        }
        case 3:
            // The throw and the drop happened in the touch handler; the attack animation ends the step.
            if (w == GameManager::TYPE_E) Sweep(dt);
            break;
        default:
            break;
    }
    FaceMovement();
    // Comes after FaceMovement so that close to the stand the touched side decides her facing
    // instead of her last small movement.
    if (w == GameManager::TYPE_E && weaponStep == 3) {
        const engine::Vec2 stand(cleanPosition.x + (touchLeft ? kSweepStandOff : -kSweepStandOff),
                                 cleanPosition.y - kSweepStandDrop);
        if (Distance(position, stand) < kSweepFaceReach) motherSprite->setFlippedX(!touchLeft);
    }
}

// She sweeps from 250 points beside the touched point, on the side towards the middle: a touch at
// (400, 400) gives the stand (150, 390), one at (200, 400) gives (450, 390). Until she is within
// 50 points of it she only runs.
void CMother::Sweep(float dt) {
    GameManager* gm = GameManager::GetInstance();
    const bool fromRight = cleanPosition.x >= kScreenCentreX;
    const engine::Vec2 stand(cleanPosition.x + (fromRight ? -kSweepStandOff : kSweepStandOff),
                             cleanPosition.y - kSweepStandDrop);
    if (Distance(position, stand) >= kSweepReach) {
        position = position + Normalize(stand - position) * (EquippedSpeed() * dt);
        ShowFrame(kCleanerDashPicture);
        // Keeps the attack at its first picture until she arrives; UpdateAnim creates the blast
        // during that picture.
        animTime = 0.0f;
        if (stepSeReady) {
            Play(kStepSound);
            stepSeReady = false;
        }
        return;
    }
    stepSeReady = true;
    UpdateAnim(dt, ANIM_ATTACK);
    motherSprite->setFlippedX(fromRight);
    // Every frame of the blast; the cleaner leaves each NEET at life 0, so each is caught once.
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        CNeetBase* neet = gm->GetNeetPtr(i);
        if (neet == nullptr || neet->GetLife() <= 0) continue;
        if (Distance(neet->GetNeesSprite()->getPosition(), cleanPosition) >= kSweepRadius) continue;
        const int type = neet->GetNeetType();
        SetNeetNotice(i);
        neet->SubLife(fromRight);
        gm->AddExp(neetParam[type].exp);
    }
}

void CMother::UpdateAnim(float /*dt*/, ANIM_TYPE type) {
    const GameManager::WEAPON_TYPE w = GameManager::GetInstance()->GetEquipWeapon();
    const WeaponAnims& anims = kAnims[w];
    switch (type) {
        case ANIM_WALK:
            ShowFrame(anims.walk[static_cast<int>(animTime / kWalkFrameTime) % WALK_ANIM_COUNT]);
            break;
        case ANIM_WAIT:
            ShowFrame(anims.wait[static_cast<int>(animTime / kWaitFrameTime) % WAIT_ANIM_COUNT]);
            break;
        case ANIM_ATTACK: {
            const int k = static_cast<int>(animTime / kAttackFrameTime);
            if (k < anims.attackCount) {
                ShowFrame(anims.attack[k]);
            } else {
                isAttackAnim = false;
                if (w == GameManager::TYPE_C || w == GameManager::TYPE_D) {
                    // Step 0 is left alone: a weapon change may have sent her back to the line
                    // while the animation was still playing.
                    if (weaponStep != 0) weaponStep = 1;
                } else if (w == GameManager::TYPE_E) {
                    isCleaning = false;
                    weaponStep = 1;
                }
            }
            // The first picture lasts several frames at usual frame rates; the null test keeps
            // them from creating a second blast.
            if (w == GameManager::TYPE_E && k == 0 && cleanerEffect == nullptr) {
                Play(kCleanerSound);
                const engine::Vec2 at = motherSprite->getPosition();
                const engine::Vec2 blast = cleanPosition.x >= kScreenCentreX
                                               ? engine::Vec2(at.x + 100.0f, at.y - 50.0f)
                                               : engine::Vec2(at.x - 80.0f, at.y - 50.0f);
                cleanerEffect = new CEffect(CEffect::EFFECT_CLEANER, blast, 0.0f);
            }
            break;
        }
    }
}

// One chance in twenty per call, and none while a balloon is already up.
void CMother::CreateBalloon() {
    if (balloon != nullptr) return;
    if (GameManager::GetInstance()->GetRandom(0.0f, 20.0f) < 1.0f) balloon = new CBalloon();
}

void CMother::OnTouchBegan(engine::Vec2 /*point*/) {}

// Moves count like releases, so dragging a finger keeps throwing candies as fast as the cool-down
// allows.
void CMother::OnTouchMoved(engine::Vec2 point) {
    FieldTouch(point, false);
}

void CMother::OnTouchEnded(engine::Vec2 point) {
    FieldTouch(point, true);
}

// Candy and basin react to moves and releases, the cleaner only to a release. The candy cool-down
// restarts at the throw; the basin's restarts in UpdateOwned when the basin ends, and a basin
// still present blocks another.
void CMother::FieldTouch(engine::Vec2 p, bool ended) {
    GameManager* gm = GameManager::GetInstance();
    if (gm->GetIsOpenMenu() || p.y < kTouchMinY || p.y > kTouchMaxY || weaponStep == 0) return;
    const GameManager::WEAPON_TYPE w = gm->GetEquipWeapon();
    bool canThrow = false;
    if (w == GameManager::TYPE_C) {
        const bool slotFree = std::find(candy, candy + CANDY_SLOTS, nullptr) != candy + CANDY_SLOTS;
        canThrow = weaponTimer > candyInterval[gm->GetWeaponLv(GameManager::TYPE_C)] && slotFree;
    }
    const bool canDrop = w == GameManager::TYPE_D &&
                         weaponTimer > taraiInterval[gm->GetWeaponLv(GameManager::TYPE_D)] &&
                         tarai == nullptr;
    if (canThrow || canDrop) {
        animTime = 0.0f;
        isAttackAnim = true;
        weaponStep = 3;
    }
    const engine::Vec2 from = motherSprite->getPosition();
    // Updated by each accepted touch, even if no attack follows. A touch straight above or below
    // her counts as left.
    touchLeft = p.x - from.x <= 0.0f;
    if (canThrow) {
        *std::find(candy, candy + CANDY_SLOTS, nullptr) = new CCandy(from, p, touchLeft);
        CreateBalloon();
        weaponTimer = 0.0f;
    }
    if (canDrop) {
        tarai = new CTarai(p.x);
        CreateBalloon();
    }
    // While isCleaning is set, further releases cannot move the target point; the end of the
    // attack animation clears it.
    if (ended && w == GameManager::TYPE_E && !isCleaning) {
        weaponStep = 3;
        animTime = 0.0f;
        isCleaning = true;
        cleanPosition = p;
    }
}

bool CMother::isThereNeet(CNeetBase* neet) const {
    return std::find(neetData, neetData + NEET_DATA_SLOTS, neet) != neetData + NEET_DATA_SLOTS;
}

// The queue holds plain pointers, so a NEET must be taken out before it is deleted, or Chase would
// read freed memory. All entries are cleared because a double-tapped NEET can be in there twice.
void CMother::DeleteNeetData(CNeetBase* neet) {
    std::replace(neetData, neetData + NEET_DATA_SLOTS, neet, static_cast<CNeetBase*>(nullptr));
}

bool CMother::isThereConfetti(CEffect* effect) const {
    return std::find(confetti, confetti + CONFETTI_SLOTS, effect) != confetti + CONFETTI_SLOTS;
}

// Only empties the slot; the effect itself is not deleted here.
void CMother::DeleteConfetti(CEffect* effect) {
    std::replace(confetti, confetti + CONFETTI_SLOTS, effect, static_cast<CEffect*>(nullptr));
}

// The slot must hold a NEET, as the pointer is used unchecked. Call it before the defeat is
// counted, because it looks for a stored count of 0.
void CMother::SetNeetNotice(int slot) {
    const CNeetBase* neet = GameManager::GetInstance()->GetNeetPtr(slot);
    const int defeats =
        engine::SettingsStore::getInstance()->getIntegerForKey(NeetDefeatKey(neet->GetNeetType()));
    if (defeats == 0 && neetNotice == nullptr) neetNotice = new CNotice(CNotice::TYPE_NEW_NEET);
}

// A request made while a food notice is still showing is dropped, not queued.
void CMother::SetFoodNotice() {
    if (foodNotice == nullptr) foodNotice = new CNotice(CNotice::TYPE_FOOD);
}
