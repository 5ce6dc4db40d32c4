#pragma once

// Shared by the mother, candy and basin tests: the actor fixture with every random draw
// scripted (an empty script gives the middle of each range, so her 1 % strolls never start),
// level 1, and helpers that place the mother and NEETs where a case needs them.
#include <memory>

#include "actors/CMother.h"
#include "engine/core/Sprite.h"
#include "tests/actors/ActorTestSupport.h"

namespace mothertest {

using actortest::kDt;

class MotherTest : public actortest::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        draws = std::make_unique<actortest::ScriptedDraws>();
        SetLevel(1);
    }

    void TearDown() override {
        // Before the NEETs go: she holds their queue, they unregister from her.
        delete mother;
        mother = nullptr;
        draws.reset();
        ActorTest::TearDown();
    }

    // The mother with that weapon at that level, standing at p.
    CMother* NewMother(GameManager::WEAPON_TYPE weapon, int level, engine::Vec2 p = {320.0f, 568.0f}) {
        Equip(weapon, level);
        mother = new CMother();
        mother->GetMotherSprite()->setPosition(p);
        return mother;
    }

    // A loaded, silent NEET of the type at full life, in the registry slot, standing at p.
    static CNeetBase* NeetAt(int slot, int typeIndex, engine::Vec2 p) {
        CNeetBase* neet = MakeNeet(typeIndex);
        gm()->SetPtrNeet(slot, neet);
        neet->GetNeesSprite()->setPosition(p);
        return neet;
    }

    // A tap on the NEET, as the main scene forwards it.
    static void Tap(CNeetBase* neet) { neet->OnTouchBegan(neet->GetNeesSprite()->getPosition()); }

    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) mother->Update(dt);
    }

    engine::Vec2 MotherAt() const { return mother->GetMotherSprite()->getPosition(); }

    static int LiveFlashes() {
        int n = 0;
        for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) n += gm()->GetAttackEffectPtr(i) != nullptr;
        return n;
    }
    int Confetti() const {
        int n = 0;
        for (CEffect* piece : mother->confetti) n += piece != nullptr;
        return n;
    }
    int Candies() const {
        int n = 0;
        for (int i = 0; i < CMother::CANDY_SLOTS; ++i) n += mother->GetCandy(i) != nullptr;
        return n;
    }

    std::unique_ptr<actortest::ScriptedDraws> draws;
    CMother* mother = nullptr;
};

}  // namespace mothertest
