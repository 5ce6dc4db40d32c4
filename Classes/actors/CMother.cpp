#include "actors/CMother.h"

#include <algorithm>

#include "actors/CNeetBase.h"
#include "actors/NeetTables.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"
#include "ui/CNotice.h"

CMother::CMother() {
    GameManager::GetInstance()->SetMotherData(this);
}

CMother::~CMother() {
    GameManager* gm = GameManager::GetInstance();
    if (gm->GetMotherData() == this) gm->SetMotherData(nullptr);
    delete neetNotice;
}

bool CMother::isThereNeet(CNeetBase* neet) const {
    return std::find(neetData, neetData + NEET_DATA_SLOTS, neet) != neetData + NEET_DATA_SLOTS;
}

void CMother::DeleteNeetData(CNeetBase* neet) {
    std::replace(neetData, neetData + NEET_DATA_SLOTS, neet, static_cast<CNeetBase*>(nullptr));
}

bool CMother::isThereConfetti(CEffect* effect) const {
    return std::find(confetti, confetti + CONFETTI_SLOTS, effect) != confetti + CONFETTI_SLOTS;
}

void CMother::DeleteConfetti(CEffect* effect) {
    std::replace(confetti, confetti + CONFETTI_SLOTS, effect, static_cast<CEffect*>(nullptr));
}

void CMother::SetNeetNotice(int slot) {
    const CNeetBase* neet = GameManager::GetInstance()->GetNeetPtr(slot);
    const int defeats =
        engine::SettingsStore::getInstance()->getIntegerForKey(NeetDefeatKey(neet->GetNeetType()));
    if (defeats == 0 && neetNotice == nullptr) neetNotice = new CNotice(CNotice::TYPE_NEW_NEET);
}
