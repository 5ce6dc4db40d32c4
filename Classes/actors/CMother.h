#pragma once

class CNeetBase;
class CEffect;

// The player's character. For now only what the NEETs and effects need of her: the target
// queue and the confetti slots they unregister from when they are destroyed.
class CMother {
public:
    static constexpr int NEET_DATA_SLOTS = 50;
    static constexpr int CONFETTI_SLOTS = 100;

    // Registers with the game state (GameManager::SetMotherData).
    CMother();
    // Unregisters, so the game state never keeps a pointer to a destroyed mother.
    ~CMother();
    CMother(const CMother&) = delete;
    CMother& operator=(const CMother&) = delete;

    bool isThereNeet(CNeetBase* neet) const;
    // Clears every queue entry holding the NEET.
    void DeleteNeetData(CNeetBase* neet);
    bool isThereConfetti(CEffect* effect) const;
    // Clears every confetti slot holding the effect.
    void DeleteConfetti(CEffect* effect);

    // Queue of targeted NEETs, not owned; null is an empty entry. Filled by the chase.
    CNeetBase* neetData[NEET_DATA_SLOTS] = {};
    // Confetti pieces, owned. Filled by the level-up rule.
    CEffect* confetti[CONFETTI_SLOTS] = {};
};
