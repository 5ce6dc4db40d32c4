#include "desktop/ProgressOverlay.h"

#include <algorithm>

#include "actors/NeetTables.h"
#include "desktop/DesktopTexts.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"

namespace pelko {

std::string progressText() {
    GameManager* gm = GameManager::GetInstance();
    if (!gm->GetMainScene()) return "";
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    int met = 0;
    for (int t = 1; t <= GameManager::TYPE_COUNT; ++t)
        met += store->getIntegerForKey(("defeat" + std::to_string(t)).c_str()) > 0;
    int home = 0;
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) home += gm->GetNeetPtr(i) != nullptr;
    std::string text = desktopText(DesktopText::ProgressTypes, std::to_string(met)) + "\n" +
                       desktopText(DesktopText::ProgressDiary, std::to_string(gm->GetDiaryNum())) + "\n" +
                       desktopText(DesktopText::ProgressNeets, std::to_string(home)) + "\n";
    if (gm->GetCanCreateNeet()) {
        const int64_t left = std::max<int64_t>(0, gm->GetCreateTimeMax() - gm->GetCreateElapsedTime());
        text += desktopText(DesktopText::ProgressFood, std::to_string((left + 59) / 60)) + "\n";
    } else {
        text += desktopText(DesktopText::ProgressNoFood) + "\n";
    }
    const int weapon = std::clamp(static_cast<int>(gm->GetEquipWeapon()), 0, WEAPON_KIND_COUNT - 1);
    const int level = std::clamp(gm->GetWeaponLv(gm->GetEquipWeapon()), 0, WEAPON_LEVEL_COUNT - 1);
    std::string w = std::string(1, static_cast<char>('A' + weapon)) + " Lv " + std::to_string(level);
    if (level + 1 < WEAPON_LEVEL_COUNT) {
        w += "  dmg " + std::to_string(weaponDamage[weapon][level]) + " -> " +
             std::to_string(weaponDamage[weapon][level + 1]);
    } else {
        w += "  " + desktopText(DesktopText::ProgressTopLevel);
    }
    return text + desktopText(DesktopText::ProgressWeapon, w);
}

}  // namespace pelko
