#include "actors/CCandy.h"

#include <algorithm>

#include "actors/ActorMath.h"
#include "actors/CMother.h"
#include "actors/CNeetBase.h"
#include "actors/NeetTables.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"

namespace {
constexpr float kCandyZ = 31.0f;
constexpr float kSpinSpeed = 195.0f;
constexpr float kFlightSpeed = 1050.0f;
// A long frame moves the candy no more than this many seconds' worth.
constexpr float kMaxStep = 0.015f;
constexpr float kHitReach = 40.0f;
// Past this distance a NEET's candy mark clears, so it can be hit again.
constexpr float kMarkClearReach = 50.0f;
constexpr const char* kThrowSound = "SYS_011.mp3";
constexpr const char* kHitSound = "SYS_020.mp3";
}  // namespace

CCandy::CCandy(engine::Vec2 from, engine::Vec2 to, bool isLeft_) : isLeft(isLeft_) {
    GameManager* gm = GameManager::GetInstance();
    engine::AudioEngine::getInstance()->playEffect(kThrowSound);
    candySprite = engine::Sprite::create(candyTextur[gm->GetRandom(0, CANDY_TEXTURE_COUNT - 1)]);
    candySprite->setPosition(from);
    candySprite->setGlobalZOrder(kCandyZ);
    gm->AddToMainScene(candySprite);
    candyDirec = Normalize(to - from);
    canDelete = candyDirec == engine::Vec2();
}

CCandy::~CCandy() {
    RemoveSprite();
}

void CCandy::RemoveSprite() {
    if (candySprite == nullptr) return;
    candySprite->removeFromParentAndCleanup(true);
    candySprite = nullptr;
}

void CCandy::Update(float dt) {
    // Only a candy without a direction is done before it has left the screen.
    if (canDelete) return;
    GameManager* gm = GameManager::GetInstance();
    candySprite->setRotation(isLeft ? candyTime * -kSpinSpeed : candyTime * kSpinSpeed);
    candyTime += dt;

    const float step = std::min(dt, kMaxStep);
    const engine::Vec2 at = candySprite->getPosition() + candyDirec * (kFlightSpeed * step);
    candySprite->setPosition(at);

    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        CNeetBase* neet = gm->GetNeetPtr(i);
        if (neet == nullptr) continue;
        const engine::Vec2 neetAt = neet->GetNeesSprite()->getPosition();
        const float d = Distance(at, neetAt);
        if (d < kHitReach && !neet->GetIsHitCandy()) {
            // Meeting a defeated NEET not yet marked ends this frame's update early.
            if (neet->GetLife() < 1) return;
            neet->SetIsHitCandy(true);
            engine::AudioEngine::getInstance()->playEffect(kHitSound);
            neet->SubLife(true);
            CMother::AddAttackEffect(neetAt);
            if (neet->GetLife() < 1) {
                const int type = neet->GetNeetType();
                gm->GetMotherData()->SetNeetNotice(i);
                gm->AddExp(neetParam[type].exp);
                CMother::AddDefeat(type);
            }
        } else if (d > kMarkClearReach && neet->GetIsHitCandy()) {
            neet->SetIsHitCandy(false);
        }
    }

    if (at.x < 0.0f || at.x > SCREEN_WIDTH || at.y < 0.0f || at.y > SCREEN_HEIGHT) canDelete = true;
}
