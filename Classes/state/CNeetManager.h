#pragma once

#include "engine/core/Types.h"

namespace engine {
class SettingsStore;
}  // namespace engine

// The live spawner and the NEET updater: one arrival every createTiming seconds while an
// arrival window is open, then every NEET's update and the removal of the finished ones.
class CNeetManager {
public:
    static constexpr int CANDIDATE_SLOTS = 40;

    CNeetManager();
    CNeetManager(const CNeetManager&) = delete;
    CNeetManager& operator=(const CNeetManager&) = delete;

    void Update(float dt);
    void NeetUpdate(float dt);
    // At most one new NEET, in the first free registry slot.
    void CreateNeet();
    void CreateSearch();
    // Removes every NEET that is done.
    void DelNeet();
    // Every NEET receives every touch.
    void OnTouchBegan(engine::Vec2 point);
    void OnTouchMoved(engine::Vec2 point);
    void OnTouchEnded(engine::Vec2 point);

    // The draw of CreateNeet without making the NEET: the rarity class, the search with its
    // fallback to class 0 and the weighted pick. The type index, or -1 when nothing qualifies.
    int DrawNeetType();

    // The draw's steps on plain data, shared with the offline draw of GameManager.
    // r drawn in [0, 100]: 0 common (0..79), 1 rare (80..97), 2 super rare (98..100).
    static int RareTierFor(int r);
    // Appends the types of the class that the level, the food and the stored defeat counts
    // allow; num and weightSum grow with each candidate.
    static void SearchCandidates(int rareTier, int level, int food, const engine::SettingsStore* store,
                                 int* candidates, int& num, int& weightSum);
    // d drawn in [0, weightSum]: the first candidate whose running weight reaches d; -1 when
    // the list is empty.
    static int PickCandidate(const int* candidates, int num, int d);

private:
    int createCandidates[CANDIDATE_SLOTS] = {};
    int createCandidateNum = 0;
    int createWeightSum = 0;
    int createRareTier = 0;
};
