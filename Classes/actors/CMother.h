#pragma once

class CNeetBase;
class CEffect;
class CNotice;

// The player's character. For now only what the NEETs, effects and weapons need of her: the
// target queue and the confetti slots they unregister from when destroyed, and the notice of
// a first defeat.
class CMother {
public:
    static constexpr int NEET_DATA_SLOTS = 50;
    static constexpr int CONFETTI_SLOTS = 100;

    // Registers with the game state (GameManager::SetMotherData).
    CMother();
    // Unregisters, so the game state never keeps a pointer to a destroyed mother, and deletes
    // the notice she owns.
    ~CMother();
    CMother(const CMother&) = delete;
    CMother& operator=(const CMother&) = delete;

    bool isThereNeet(CNeetBase* neet) const;
    // Clears every queue entry holding the NEET.
    void DeleteNeetData(CNeetBase* neet);
    bool isThereConfetti(CEffect* effect) const;
    // Clears every confetti slot holding the effect.
    void DeleteConfetti(CEffect* effect);
    // Before a weapon counts a defeat: a notice when the type of the NEET in that registry slot
    // has never been defeated and no such notice is up.
    void SetNeetNotice(int slot);
    CNotice* GetNeetNotice() const { return neetNotice; }

    // Queue of targeted NEETs, not owned; null is an empty entry. Filled by the chase.
    CNeetBase* neetData[NEET_DATA_SLOTS] = {};
    // Confetti pieces, owned. Filled by the level-up rule.
    CEffect* confetti[CONFETTI_SLOTS] = {};

private:
    // The first-defeat notice, owned.
    CNotice* neetNotice = nullptr;
};
