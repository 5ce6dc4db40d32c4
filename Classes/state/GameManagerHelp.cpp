#include "state/GameManager.h"
#include "ui/CHelp.h"

void GameManager::CreateHelp() {
    // The state holds the only tutorial: a second one would leave the first on screen for good.
    if (helpPtr) return;
    helpPtr = new CHelp();
}

void GameManager::DelHelp() {
    delete helpPtr;
    helpPtr = nullptr;
}
