/*
 * Runs one NEET from its appearance on the field to its defeat, escape or withering. Each update
 * copies the sprite's position into a member, lets the waiting, defeat and type-specific movement
 * change that copy, then writes it back. A life equal to the type's full life selects the waiting
 * moves; any other value selects the running pattern and lets the escape time grow. Touches mark
 * the NEET as a target, weapon hits lower its life, and the next update turns a life below 1 into
 * the defeat state and souls. RemoveSprite has to run before destruction, because the destructor
 * leaves the sprite and the stored NEET count alone.
 */
#include "actors/CNeetBase.h"

#include <algorithm>
#include <cmath>

#include "actors/ActorMath.h"
#include "actors/CEffect.h"
#include "actors/CMother.h"
#include "actors/CSoul.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"
#include "state/StoredCount.h"

namespace {
constexpr float kNeetZ = 30.0f;
constexpr float kFrameTime = 0.3f;
// Opacity units per second, for appearing and for running away.
constexpr float kFadeSpeed = 220.0f;
constexpr float kJumpSpeed = 150.0f;
constexpr float kJumpGravity = 150.0f;
constexpr float kCleanerPull = 150.0f;
constexpr float kCleanerShrink = 2.0f;
// Below 0.1 a direction component counts as none and becomes ±0.2.
constexpr float kSmallComponent = 0.1f;
constexpr float kMinComponent = 0.2f;
constexpr float kFieldCheckRight = 590.0f;
constexpr float kFieldCheckBottom = 300.0f;
constexpr float kFieldCheckTop = 816.0f;
constexpr const char* kNeetNumKey = "neetNum";
constexpr const char* kHurtSound = "SYS_014.mp3";
constexpr const char* kDefeatSound = "SYS_015.mp3";
constexpr const char* kRunAwaySound = "SYS_016.mp3";

// Two separate statements fix the order of the draws, x before y; as arguments of one call their
// order would be unspecified.
engine::Vec2 RandomFieldPoint() {
    GameManager* gm = GameManager::GetInstance();
    const float x = gm->GetRandom(fieldMin.x, fieldMax.x);
    const float y = gm->GetRandom(fieldMin.y, fieldMax.y);
    return engine::Vec2(x, y);
}

void AddNeetNum(int delta) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    AddToStoredCount(store, kNeetNumKey, delta);
    store->flush();
}
}  // namespace

// typeIndex must be a valid row of neetParam, and four consecutive pictures starting at typeIndex
// * 4 belong to it. life_ is ignored unless isLoad is set.
CNeetBase::CNeetBase(MOVE_TYPE moveType_, int typeIndex, WAIT_MOVE_TYPE waitMoveType_, bool isLoad, int life_,
                     float runAwayTime_, float kareTime_, bool silent)
    : moveType(moveType_), waitMoveType(waitMoveType_) {
    GameManager* gm = GameManager::GetInstance();
    neetType = typeIndex;
    life = neetParam[typeIndex].life;
    speed = neetParam[typeIndex].speed;

    neesSprite = engine::Sprite::create(neetTextre[typeIndex * 4]);
    shownFrame = &neetTextre[typeIndex * 4];
    neesSprite->setPosition(RandomFieldPoint());
    neesSprite->setGlobalZOrder(kNeetZ);
    gm->AddToMainScene(neesSprite);

    if (!silent) {
        neesSprite->setOpacity(0);
        engine::AudioEngine::getInstance()->playEffect(
            neetVoice_a[gm->GetRandom(0, NEET_VOICE_COUNT - 1)].c_str());
    }
    // A loaded NEET is not added to the stored number again. Its saved life may be below full, in
    // which case it runs from the first update.
    if (isLoad) {
        life = life_;
    } else {
        AddNeetNum(1);
    }
    // Type 0 is what withered NEETs turn into, so one created with it starts withered and makes no
    // waiting moves.
    isKare = typeIndex == 0;

    position = neesSprite->getPosition();
    // baseY is the height a jump lands on, homePosition the centre of the shake.
    baseY = position.y;
    homePosition = position;
    runAwayTime = runAwayTime_;
    kareTime = kareTime_;

    // Needs life and neetType set first: the direction drawn for a hurt type B differs from that
    // of an unhurt one.
    SetMove();
    targetPosition = RandomFieldPoint();
    spiralFlip = Chance50();
}

// Clears this NEET from the mother's queue so she keeps no pointer to it. The mother may already
// be gone, hence the null check.
CNeetBase::~CNeetBase() {
    if (CMother* mother = GameManager::GetInstance()->GetMotherData();
        mother != nullptr && mother->isThereNeet(this))
        mother->DeleteNeetData(this);
    // Only when RemoveSprite was skipped: the effects are ours either way.
    delete sweatEffect;
    delete passingEffect;
}

// Compares with the current type, so a NEET that withers, taking type 0 and its full life, counts
// as unhurt again.
bool CNeetBase::IsUnhurt() const {
    return life == neetParam[neetType].life;
}

bool CNeetBase::IsEscaping() const {
    return runAwayTime >= neetParam[neetType].runAwayLimit;
}

// A position exactly on a limit is inside, so one clamped by SetLimitPosition no longer counts as
// out.
bool CNeetBase::IsOutOfField() const {
    return position.x > kFieldCheckRight || position.x < FIELD_CHECK_LEFT || position.y > kFieldCheckTop ||
           position.y < kFieldCheckBottom;
}

bool CNeetBase::IsOffScreen() const {
    return position.x > SCREEN_WIDTH || position.x < 0.0f || position.y > SCREEN_HEIGHT || position.y < 0.0f;
}

bool CNeetBase::Chance50() {
    return GameManager::GetInstance()->GetRandom(0, 100) < 50;
}

// Rolled once per call, not per second: at 60 updates a second, a 1 percent chance comes up after
// about 1.7 seconds on average.
bool CNeetBase::FloatChance(float percent) {
    return GameManager::GetInstance()->GetRandom(0.0f, 100.0f) < percent;
}

// Compares addresses, not text, and keeps the address. The name must therefore be a lasting string
// such as an entry of neetTextre; a temporary would leave shownFrame dangling.
void CNeetBase::ShowFrame(const std::string& name) {
    if (&name == shownFrame) return;
    neesSprite->setSpriteFrame(name);
    shownFrame = &name;
}

void CNeetBase::SetMove() {
    SetRandomDirec();
    moveTime = GameManager::GetInstance()->GetRandom(moveTimeMin, moveTimeMax);
    moveTimer = 0.0f;
}

// The result is not normalised, so (1, 1) travels about 1.41 times as fast as (1, 0.2) does along
// x alone. Widening keeps a NEET from standing still: an x drawn as 0 becomes 0.2 or -0.2.
void CNeetBase::SetRandomDirec() {
    GameManager* gm = GameManager::GetInstance();
    auto widen = [](float& c) {
        if (std::fabs(c) < kSmallComponent) c = Chance50() ? -kMinComponent : kMinComponent;
    };
    if (moveType == MOVE_TYPE_B && !IsUnhurt()) {
        // A hurt B runs along one axis only.
        direc = engine::Vec2();
        float& axis = Chance50() ? direc.x : direc.y;
        axis = static_cast<float>(gm->GetRandom(-1, 1));
        widen(axis);
        return;
    }
    direc.x = static_cast<float>(gm->GetRandom(-1, 1));
    direc.y = gm->GetRandom(-1.0f, 1.0f);
    widen(direc.x);
    widen(direc.y);
}

void CNeetBase::SetLimitPosition() {
    // A defeated NEET still runs its pattern but must be able to leave the screen, which is what
    // gets it removed.
    if (neetState == NEET_STATE_DEFEAT) return;
    position.x = std::clamp(position.x, FIELD_CHECK_LEFT, kFieldCheckRight);
    position.y = std::clamp(position.y, kFieldCheckBottom, kFieldCheckTop);
}

void CNeetBase::Restart() {
    SetLimitPosition();
    SetMove();
    // Hurt NEETs get legs half as long as waiting ones, so they turn more often.
    moveTime *= 0.5f;
}

void CNeetBase::NewTarget() {
    targetPosition = RandomFieldPoint();
}

void CNeetBase::Update(float dt) {
    GameManager* gm = GameManager::GetInstance();
    // Type 3 at 0.7 seconds shows picture 3 * 4 + 2 = 14; the cycle of four repeats every 1.2
    // seconds.
    ShowFrame(neetTextre[neetType * 4 + static_cast<int>(animTime / kFrameTime) % 4]);
    animTime += dt;

    if (!fadeInDone) {
        float o = static_cast<float>(neesSprite->getOpacity()) + kFadeSpeed * dt;
        if (o >= 255.0f) {
            o = 255.0f;
            fadeInDone = true;
        }
        neesSprite->setOpacity(static_cast<int>(o));
    }

    // From here to the write-back below, movement code must change position; a change made to the
    // sprite's own position would be overwritten.
    position = neesSprite->getPosition();
    if (!isKare) WaitMove(dt);
    DefeatdMove(dt);

    if (IsUnhurt()) {
        // Hidden, not deleted, since withering can make a hurt NEET unhurt while the mark exists.
        if (sweatEffect != nullptr) sweatEffect->SetOpacity(0.0f);
    } else {
        switch (moveType) {
            case MOVE_TYPE_A:
                moveTypeA(dt);
                break;
            case MOVE_TYPE_B:
                moveTypeB(dt);
                break;
            case MOVE_TYPE_C:
                moveTypeC(dt);
                break;
            case MOVE_TYPE_D:
                moveTypeD(dt);
                break;
            case MOVE_TYPE_E:
                moveTypeE(dt);
                break;
        }
        runAwayTime += dt;
        // A NEET whose life is exactly used up never shows the mark; overkill does.
        if (sweatEffect == nullptr && life != 0 && neetType != 0)
            sweatEffect = new CEffect(CEffect::EFFECT_RUNOUT, neesSprite->getPosition(), 0.0f);
        if (sweatEffect != nullptr) {
            sweatEffect->Update(dt);
            const engine::Vec2 at = neesSprite->getPosition();
            sweatEffect->SetPosition(engine::Vec2(at.x - 20.0f, at.y + 20.0f));
            sweatEffect->SetOpacity(static_cast<float>(neesSprite->getOpacity()));
        }
    }

    // Phase of the C, D and E patterns. It runs on while the NEET is unhurt, so a pattern can
    // start anywhere in its cycle.
    waveTime += dt;
    neesSprite->setPosition(position);
    moveTimer += dt;

    // The first tap opens a window of doubleTapTime; a second tap within it makes a double tap,
    // otherwise the count starts over. Two taps between two updates count as well.
    if (tapCount == 1) {
        tapTimer += dt;
        if (tapTimer > doubleTapTime) {
            tapCount = 0;
            tapTimer = 0.0f;
        }
    } else if (tapCount > 1) {
        isDoubleTap = true;
        tapCount = 0;
        tapTimer = 0.0f;
    }

    // speed is not reread from the table, so the withered NEET keeps the pace of its former type.
    // Damage taken so far is forgotten.
    if (neetParam[neetType].kareLimit < kareTime && !isKare) {
        // Withered: the plain type at its full life; the move patterns stay.
        isKare = true;
        neetType = 0;
        ShowFrame(neetTextre[0]);
        life = neetParam[0].life;
    }

    // Withering advances only while the game state reports that no NEET can be created.
    if (!gm->GetCanCreateNeet()) kareTime += dt;

    // The state check makes this happen once. A price of 23 gives 4 souls, as the fraction is
    // dropped.
    if (life < 1 && neetState != NEET_STATE_DEFEAT) {
        SetRandomDirec();
        neetState = NEET_STATE_DEFEAT;
        CreateSoul(neetParam[neetType].price / 5);
    }

    // The finished effect is deleted and its pointer cleared; runOutCreated keeps
    // RunAwaySetUpdateColor from making another.
    if (passingEffect != nullptr) {
        passingEffect->Update(dt);
        passingEffect->SetPosition(neesSprite->getPosition());
        if (passingEffect->GetIsCanDelete()) {
            passingEffect->RemoveSprite();
            passingEffect->OnIsCanDelete();
            delete passingEffect;
            passingEffect = nullptr;
        }
    }
}

void CNeetBase::WaitMove(float dt) {
    if (!IsUnhurt()) return;
    switch (waitMoveType) {
        case WAIT_MOVE_JUMP:
            if (isJump) {
                // With speed and gravity both 150, a jump peaks about 75 above baseY after one
                // second and lands after two.
                jumpVelocity.y -= kJumpGravity * dt;
                position.y += jumpVelocity.y * dt;
                // The sprite still holds the previous update's height, so landing is noticed one
                // update after the drop below baseY and then snapped back to it.
                if (neesSprite->getPositionY() < baseY) {
                    isJump = false;
                    jumpVelocity = engine::Vec2();
                    position.y = baseY;
                }
            } else if (FloatChance(1.0f)) {
                jumpVelocity.y = kJumpSpeed;
                isJump = true;
            }
            break;
        case WAIT_MOVE_WALK_SLOW:
        case WAIT_MOVE_WALK:
            if (moveTime > moveTimer) {
                const float pace = waitMoveType == WAIT_MOVE_WALK ? 0.6f : 0.3f;
                position = position + direc * (speed * pace) * dt;
                if (IsOutOfField()) {
                    SetLimitPosition();
                    SetMove();
                }
            } else if (FloatChance(1.0f)) {
                // Pauses between strolls.
                SetMove();
            }
            break;
        case WAIT_MOVE_SHAKE:
            if (!isShake && FloatChance(1.0f)) isShake = true;
            if (isShake) {
                // Shakes while the count is within 0 to 19 of a hundred, moving on every third.
                // Started at 6, it moves at 6, 9, 12, 15 and 18 and ends at 20; started at 45, it
                // ends in the same call.
                if (shakeCount % 100 < 20) {
                    if (shakeCount % 3 == 0) {
                        const int jitter = GameManager::GetInstance()->GetRandom(-3, 3);
                        // Measured from homePosition, not from the current position, so repeated
                        // jitters cannot add up to a drift.
                        position = engine::Vec2(homePosition.x + static_cast<float>(jitter), homePosition.y);
                    }
                } else {
                    shakeCount = 0;
                    isShake = false;
                }
            }
            // Counts while still, too.
            ++shakeCount;
            break;
        case WAIT_MOVE_SWING:
            if (!isSwing) {
                if (FloatChance(1.0f)) isSwing = true;
            } else {
                // Swings between -6.5 and 7.5, one cycle in about 1.57 seconds.
                const float r = 0.5f - std::sin(moveTimer * 4.0f) * 7.0f;
                neesSprite->setRotation(r);
                // After 3 seconds the swing still waits for an angle close to upright, so
                // resetting the rotation makes no visible jump.
                if (moveTimer > 3.0f && std::fabs(r) < 0.01f) {
                    isSwing = false;
                    moveTimer = 0.0f;
                    neesSprite->setRotation(0.0f);
                }
            }
            break;
    }
}

// Shared opening of patterns A and B. Over means the caller must do nothing more, Resumed that a
// new leg was drawn without moving, Moved that a step was taken and the field limits still need
// checking. An escaping NEET skips that check and may run out of the field.
CNeetBase::StraightStart CNeetBase::straightStart(float dt, float resumeChance) {
    if (IsEscaping()) {
        position = position + direc * speed * dt;
        RunAwaySetUpdateColor(dt);
        return StraightStart::Over;
    }
    if (moveTime <= moveTimer) {
        if (!FloatChance(resumeChance)) return StraightStart::Over;
        SetMove();
        moveTime *= 0.5f;
        return StraightStart::Resumed;
    }
    position = position + direc * speed * dt;
    return StraightStart::Moved;
}

void CNeetBase::moveTypeA(float dt) {
    if (straightStart(dt, 50.0f) != StraightStart::Moved) return;
    if (IsOutOfField()) Restart();
}

void CNeetBase::moveTypeB(float dt) {
    switch (straightStart(dt, 30.0f)) {
        case StraightStart::Over:
            return;
        case StraightStart::Resumed:
            turnCount = 0;
            return;
        case StraightStart::Moved:
            break;
    }
    // Moved guarantees moveTime is greater than moveTimer, so this never divides by zero. In a 2
    // second leg the extra turns come after 1.6 and 1.8 seconds.
    const float p = moveTimer / moveTime;
    if ((p > 0.8f && turnCount == 0) || (p > 0.9f && turnCount == 1)) {
        SetRandomDirec();
        ++turnCount;
    }
    if (IsOutOfField()) {
        Restart();
        turnCount = 0;
    }
}

void CNeetBase::moveTypeC(float dt) {
    // Swings the aim around the target on a circle of 500, once in about 6.3 seconds. Normalising
    // afterwards leaves the pace at speed, so only the heading wavers.
    const engine::Vec2 wobble(std::sin(waveTime) * 500.0f, std::cos(waveTime) * 500.0f);
    const engine::Vec2 velocity = Normalize(targetPosition - position + wobble) * speed;
    // The step precedes the leg check, so unlike A and B this pattern keeps moving while it waits
    // for a new leg.
    position = position + velocity * dt;
    if (IsEscaping()) {
        RunAwaySetUpdateColor(dt);
        return;
    }
    if (moveTime <= moveTimer) {
        if (FloatChance(50.0f)) {
            NewTarget();
            SetMove();
            moveTime *= 0.5f;
        }
        return;
    }
    if (Distance(targetPosition, position) < 150.0f) NewTarget();
    if (IsOutOfField()) {
        SetLimitPosition();
        NewTarget();
        SetMove();
        moveTime *= 0.5f;
    }
}

void CNeetBase::moveTypeD(float dt) {
    // direc × (0, 1) as a 2D cross product.
    const float s = direc.x * std::cos(waveTime * 10.0f) * 500.0f;
    position = position + (direc * speed + engine::Vec2(s, s)) * dt;
    if (IsEscaping()) {
        RunAwaySetUpdateColor(dt);
        return;
    }
    if (moveTime <= moveTimer) {
        if (FloatChance(50.0f)) {
            SetMove();
            moveTime *= 0.5f;
        }
        return;
    }
    if (IsOutOfField()) Restart();
}

// The velocity turns at 10 radians a second while its size grows by speed each second, so the path
// is a widening spiral with loops of roughly spiralRadius / 10. Swapping sine and cosine reverses
// the turn.
void CNeetBase::moveTypeE(float dt) {
    const float a = waveTime * 10.0f;
    const float r = spiralRadius;
    const engine::Vec2 velocity = spiralFlip ? engine::Vec2(std::sin(a) * r, std::cos(a) * r)
                                             : engine::Vec2(std::cos(a) * r, std::sin(a) * r);
    position = position + velocity * dt;
    spiralRadius += speed * dt;
    if (IsEscaping()) {
        RunAwaySetUpdateColor(dt);
        return;
    }
    if (moveTime <= moveTimer) {
        spiralRadius = 0.0f;
        SetMove();
        spiralFlip = Chance50();
    }
    if (IsOutOfField()) {
        SetLimitPosition();
        SetMove();
        // Starts as wide as a spiral that has already grown for two seconds. This comes after the
        // leg check so that it replaces the zero radius set there.
        spiralRadius = 2.0f * speed;
        spiralFlip = Chance50();
    }
}

void CNeetBase::RunAwaySetUpdateColor(float dt) {
    if (passingEffect == nullptr && !runOutCreated) {
        passingEffect = new CEffect(CEffect::EFFECT_PASSING, neesSprite->getPosition(), 0.0f);
        runOutCreated = true;
    }
    const float o = static_cast<float>(neesSprite->getOpacity()) - kFadeSpeed * dt;
    neesSprite->setOpacity(static_cast<int>(o));
    // From full opacity the sound comes after about a quarter of a second of fading.
    if (!runAwaySePlayed && o < 200.0f) {
        runAwaySePlayed = true;
        engine::AudioEngine::getInstance()->playEffect(kRunAwaySound);
    }
    // Gone without leaving souls.
    if (o <= 0.0f) OnCanDelete();
}

void CNeetBase::DefeatdMove(float dt) {
    if (neetState != NEET_STATE_DEFEAT) return;
    if (isCleaned) {
        position.x += cleanToLeft ? -kCleanerPull * dt : kCleanerPull * dt;
        // At scale 1 the NEET vanishes in half a second, pulled about 75 units sideways.
        const float s = neesSprite->getScale() - kCleanerShrink * dt;
        neesSprite->setScale(s);
        // Keeps the patterns that follow direc from adding travel of their own to the pull.
        direc = engine::Vec2();
        if (s <= 0.0f) OnCanDelete();
        return;
    }
    position = position + direc * speed * dt;
    // Per frame: the NEET accelerates off the screen.
    speed *= 1.5f;
    if (IsOffScreen()) OnCanDelete();
}

void CNeetBase::SubLife(bool pullLeft) {
    GameManager* gm = GameManager::GetInstance();
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const GameManager::WEAPON_TYPE w = gm->GetEquipWeapon();
    const int d = weaponDamage[w][gm->GetWeaponLv(w)];
    // The first hit on an unhurt NEET sounds through the caller's weapon sound.
    if (!IsUnhurt() && life - d >= 1 && w != GameManager::TYPE_C && w != GameManager::TYPE_D)
        engine::AudioEngine::getInstance()->playEffect(kHurtSound);
    life -= d;
    // Weapon E defeats whatever life is left, and stores the defeat here. Zero rather than a
    // negative life also keeps a new sweat mark from appearing.
    if (w == GameManager::TYPE_E) {
        life = 0;
        const char* key = NeetDefeatKey(neetType);
        AddToStoredCount(store, key, 1);
        store->flush();
        cleanToLeft = pullLeft;
        isCleaned = true;
    }
    // The defeat state and the souls are left to Update, which finds life below 1.
    if (life < 1) {
        if (store->getIntegerForKey(NeetDefeatKey(neetType)) < 1) {
            gm->ResetNoNewNeetCount();
        } else {
            gm->AddNoNewNeetCount();
        }
        engine::AudioEngine::getInstance()->playEffect(kDefeatSound);
    }
}

// A count of zero or less makes no souls.
void CNeetBase::CreateSoul(int count) {
    GameManager* gm = GameManager::GetInstance();
    int placed = 0;
    // Every free slot takes a soul (each one is money); with no slot free the rest are not made.
    for (int i = 0; i < GameManager::SOUL_SLOTS && placed < count; ++i) {
        if (gm->GetSoulPtr(i) != nullptr) continue;
        gm->SetSoul(i, new CSoul(neesSprite->getPosition(), isKare));
        ++placed;
    }
}

bool CNeetBase::TakeAim(engine::Vec2 point) {
    GameManager* gm = GameManager::GetInstance();
    if (gm->GetEquipWeapon() == GameManager::TYPE_C || gm->GetIsOpenMenu()) return false;
    if (!gm->GetSpriteRect(neesSprite, 1.0f, 1.0f).containsPoint(point)) return false;
    // Leaves a defeated NEET defeated. The touch is still reported as a hit, whatever the state.
    if (neetState == NEET_STATE_NORMAL) {
        neetState = NEET_STATE_TARGET;
        isAttack = true;
    }
    return true;
}

void CNeetBase::OnTouchBegan(engine::Vec2 point) {
    if (TakeAim(point)) ++tapCount;
}

// Dragging across NEETs targets them but adds no taps, so a drag cannot become a double tap.
void CNeetBase::OnTouchMoved(engine::Vec2 point) {
    TakeAim(point);
}

void CNeetBase::OnTouchEnded(engine::Vec2 /*point*/) {}

void CNeetBase::RemoveSprite() {
    if (sweatEffect != nullptr) {
        sweatEffect->RemoveSprite();
        delete sweatEffect;
        sweatEffect = nullptr;
    }
    if (passingEffect != nullptr) {
        passingEffect->RemoveSprite();
        delete passingEffect;
        passingEffect = nullptr;
    }
    // A second call stops here, so the stored number of NEETs drops once. Update must not run
    // afterwards, as it uses the sprite unchecked.
    if (neesSprite == nullptr) return;
    neesSprite->removeFromParentAndCleanup(true);
    neesSprite = nullptr;
    AddNeetNum(-1);
}
