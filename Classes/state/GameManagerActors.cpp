// The registry deletes and the offline arrival draw.
#include "actors/CEffect.h"
#include "actors/CNeetBase.h"
#include "actors/CSoul.h"
#include "actors/NeetTables.h"
#include "state/CNeetManager.h"
#include "state/GameManager.h"

// The slot is cleared before the delete, so code reached from the destructor already finds it
// empty. An empty slot passes through, as deleting null does nothing. Unlike the other registries,
// this one has no filled count to adjust.
void GameManager::DelNeet(int i) {
    CNeetBase* neet = neets[i];
    neets[i] = nullptr;
    delete neet;
}

void GameManager::DelSoul(int i) {
    CSoul* soul = souls[i];
    // The comparison counts as 1 or 0, so deleting an already empty slot leaves the count right.
    filledSouls -= soul != nullptr;
    souls[i] = nullptr;
    delete soul;
}

void GameManager::DelAttackEffect(int i) {
    CEffect* effect = attackEffects[i];
    filledAttackEffects -= effect != nullptr;
    attackEffects[i] = nullptr;
    delete effect;
}

void GameManager::DelAlphaEffect(int i) {
    CEffect* effect = alphaEffects[i];
    if (effect == nullptr) return;
    effect->RemoveSprite();
    --filledAlphaEffects;
    alphaEffects[i] = nullptr;
    delete effect;
}

void GameManager::CreateSearch() {
    CNeetManager::SearchCandidates(createRareTier, socialReturnLevel, nowSelectFood, settingsStore,
                                   createCandidates, createCandidateNum, createWeightSum);
}

bool GameManager::CreateNeet() {
    int slot = -1;
    for (int i = 0; i < NEET_SLOTS; ++i) {
        if (neets[i] == nullptr) {
            slot = i;
            break;
        }
    }
    // A full house ends here, before any random number is drawn.
    if (slot < 0) return false;
    createCandidateNum = 0;
    createWeightSum = 0;
    createRareTier = CNeetManager::RareTierFor(GetRandom(0, 100));
    CreateSearch();
    // A drawn tier with no candidate falls back to tier 0; if that is empty too, no NEET is made.
    if (createCandidateNum == 0) {
        createRareTier = 0;
        CreateSearch();
    }
    if (createCandidateNum == 0) return false;
    const int t =
        CNeetManager::PickCandidate(createCandidates, createCandidateNum, GetRandom(0, createWeightSum));
    // Made while the app was away: no voice, no fade-in, and neglected since the window closed
    // (negative while it is still open).
    const float kare = static_cast<float>(GetRealTime() - createStartTime - createTimeMax);
    // For a window opened at 1000 and lasting 900 seconds, a call at 2500 passes 600 and one at
    // 1500 passes -400.
    neets[slot] =
        new CNeetBase(neetParam[t].moveType, t, neetParam[t].waitMoveType, false, 0, 0.0f, kare, true);
    return true;
}
