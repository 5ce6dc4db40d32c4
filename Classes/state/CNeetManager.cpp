/*
 * Brings new NEETs into the game while an arrival window is open, then updates the live ones and
 * takes out those that are done. Update compares the seconds since the window opened with the
 * arrivals already counted, and CreateNeet puts a type from DrawNeetType into the first empty slot
 * of GameManager's registry. A draw picks a rarity class, collects the types that qualify and
 * picks one by weight. The search only appends to the candidate members, so they must be cleared
 * before each draw.
 */
#include "state/CNeetManager.h"

#include <cstdint>

#include "actors/CNeetBase.h"
#include "actors/NeetTables.h"
#include "engine/store/SettingsStore.h"
#include "offer/Qivmanager.h"
#include "state/GameManager.h"
#include "state/SlotScan.h"

CNeetManager::CNeetManager() = default;

// The draw has 101 values, not 100, so the classes get 80, 18 and 3 of them.
int CNeetManager::RareTierFor(int r) {
    if (r <= 79) return 0;
    if (r <= 97) return 1;
    return 2;
}

void CNeetManager::SearchCandidates(int rareTier, int level, int food, const engine::SettingsStore* store,
                                    int* candidates, int& num, int& weightSum) {
    for (int i = 0; i < NEET_TYPE_COUNT; ++i) {
        // The invitation counts defeats of type p.needType, the return clause those of type i
        // itself. food indexes p.food unchecked, so it must be a valid food number.
        const NeetCreateParam& p = neetCreateParam[i];
        if (p.rareType != rareTier) continue;
        // Reads are skipped where the outcome is already known; each read has no side effect.
        const bool invited = level >= p.level && p.food[food] &&
                             store->getIntegerForKey(NeetDefeatStoreKey(p.needType)) >= p.needDefeat;
        // A type once defeated may return whatever the level and the food.
        const bool known = invited || store->getIntegerForKey(NeetDefeatStoreKey(i)) >= 1;
        if (!known) continue;
        candidates[num] = i;
        ++num;
        weightSum += p.weight;
    }
}

int CNeetManager::PickCandidate(const int* candidates, int num, int d) {
    // d = 0 is possible, so the first candidate wins one extra draw.
    int sum = 0;
    for (int j = 0; j < num; ++j) {
        const int weight = neetCreateParam[candidates[j]].weight;
        // With weights 5 and 3, d runs from 0 to 8: 0 to 5 picks the first candidate, 6 to 8 the
        // second.
        if (sum + weight >= d) return candidates[j];
        sum += weight;
    }
    return -1;
}

int CNeetManager::DrawNeetType() {
    GameManager* gm = GameManager::GetInstance();
    createCandidateNum = 0;
    createWeightSum = 0;
    createRareTier = RareTierFor(gm->GetRandom(0, 100));
    CreateSearch();
    if (createCandidateNum == 0) {
        // An empty search leaves both the count and the weight sum at 0, so the second search
        // needs no new reset.
        createRareTier = 0;
        CreateSearch();
    }
    if (createCandidateNum == 0) return -1;
    const int d = gm->GetRandom(0, createWeightSum);
    return PickCandidate(createCandidates, createCandidateNum, d);
}

void CNeetManager::CreateSearch() {
    GameManager* gm = GameManager::GetInstance();
    SearchCandidates(createRareTier, gm->GetSocialReturnLevel(), gm->GetNowSelectFood(),
                     engine::SettingsStore::getInstance(), createCandidates, createCandidateNum,
                     createWeightSum);
}

void CNeetManager::CreateNeet() {
    GameManager* gm = GameManager::GetInstance();
    int slot = -1;
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        if (gm->GetNeetPtr(i) == nullptr) {
            slot = i;
            break;
        }
    }
    // With a full registry the arrival is dropped before the draw, so it uses up no random
    // numbers.
    if (slot < 0) return;
    const int t = DrawNeetType();
    if (t < 0) return;
    gm->SetPtrNeet(slot, new CNeetBase(neetParam[t].moveType, t, neetParam[t].waitMoveType, false, 0, 0.0f,
                                       0.0f, false));
}

void CNeetManager::Update(float dt) {
    GameManager* gm = GameManager::GetInstance();
    if (gm->GetCanCreateNeet()) {
        const int64_t elapsed = gm->GetCreateElapsedTime();
        // At most one arrival a frame, so a backlog is worked off over successive frames: with 12
        // s elapsed, an interval of 5 and a count of 1, 12 > 5 and then 12 > 10 each bring one,
        // and 12 > 15 stops.
        if (elapsed > static_cast<int64_t>(gm->GetCreateTiming()) * gm->GetCreateNeetCount()) {
            CreateNeet();
            // The step counts even when CreateNeet made nothing, so a full registry does not pile
            // up arrivals for later.
            if (gm->GetCreateTiming() != 0) {
                gm->AddCreateNeetCount();
            } else {
                // A reward burst: one arrival a frame, counted by the offer instead.
                Qivmanager::getInstance()->SetNeetCreateTiming();
            }
        }
        // Tested after the spawn, so an arrival due in the closing frame still comes.
        if (gm->GetCreateElapsedTime() > gm->GetCreateTimeMax()) {
            gm->SetCanCreateNeet(false);
            gm->ResetCreateNeetCount();
        }
    }
    // Runs with the window closed too; updating before removal lets a NEET that finishes now go in
    // the same frame.
    NeetUpdate(dt);
    DelNeet();
}

void CNeetManager::NeetUpdate(float dt) {
    ForEachFilled(GameManager::GetInstance()->Neets(), [dt](int, CNeetBase* neet) { neet->Update(dt); });
}

void CNeetManager::DelNeet() {
    GameManager* gm = GameManager::GetInstance();
    ForEachFilled(gm->Neets(), [gm](int i, CNeetBase* neet) {
        if (!neet->CanDelete()) return;
        // The sprite goes first, while the registry still holds the NEET.
        neet->RemoveSprite();
        gm->DelNeet(i);
    });
}

void CNeetManager::OnTouchBegan(engine::Vec2 point) {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        // The slot is read afresh at each step, so one emptied by an earlier handler is skipped.
        if (CNeetBase* neet = gm->GetNeetPtr(i)) neet->OnTouchBegan(point);
    }
}

void CNeetManager::OnTouchMoved(engine::Vec2 point) {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        if (CNeetBase* neet = gm->GetNeetPtr(i)) neet->OnTouchMoved(point);
    }
}

void CNeetManager::OnTouchEnded(engine::Vec2 point) {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        if (CNeetBase* neet = gm->GetNeetPtr(i)) neet->OnTouchEnded(point);
    }
}
