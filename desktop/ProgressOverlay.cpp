/*
 * Builds the text of a progress panel from the game's live state and its stored counters.
 * progressText gathers the figures line by line and ends with the equipped weapon. Below the top
 * level it hands over to upgradeLines, which compares this level's table entries with the next
 * one's. Nothing is kept between calls, so each call reads the state afresh.
 */
#include "desktop/ProgressOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/CMother.h"
#include "actors/NeetTables.h"
#include "app/CGameMain.h"
#include "desktop/DesktopTexts.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"

namespace pelko {

namespace {

// Seconds as a player reads them: 1, 0.8, 0.25.
std::string seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(s));
    // "%.2f" prints a decimal point, so stripping zeros stops there at the latest: "0.80" becomes
    // "0.8", "10.00" becomes "10." and then "10".
    std::string out = buf;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

// progressText finds a weapon's name by adding its number to WeaponFryingPan, so the names must be
// as many as the weapons; their order is not checked here.
static_assert(static_cast<int>(DesktopText::WeaponVacuum) - static_cast<int>(DesktopText::WeaponFryingPan) +
                      1 ==
                  WEAPON_KIND_COUNT,
              "a name for each weapon");

std::string whole(float v) {
    return std::to_string(std::lround(v));
}

// A line "before -> after" for each figure of the weapon that its next level changes.
std::string upgradeLines(int weapon, int level) {
    auto line = [](DesktopText which, const std::string& before, const std::string& after) {
        // The formatted texts are compared, not the numbers, so a change that rounding hides gives
        // no line.
        return before == after ? std::string() : "\n  " + desktopText(which, before + " -> " + after);
    };
    // Indexes the tables one past level, so the caller must first make sure that a next level
    // exists.
    const int next = level + 1;
    std::string out = line(DesktopText::ProgressDamage, std::to_string(weaponDamage[weapon][level]),
                           std::to_string(weaponDamage[weapon][next]));
    switch (weapon) {
        case GameManager::TYPE_A:
        case GameManager::TYPE_B:
            // Both types show speed, but only TYPE_B has a reach that depends on level.
            if (weapon == GameManager::TYPE_B)
                out += line(DesktopText::ProgressReach, whole(CMother::SideRadius(level)),
                            whole(CMother::SideRadius(next)));
            out += line(DesktopText::ProgressSpeed, whole(motherSpeed[level]), whole(motherSpeed[next]));
            break;
        case GameManager::TYPE_C:
            out += line(DesktopText::ProgressCooldown, seconds(candyInterval[level]),
                        seconds(candyInterval[next]));
            break;
        case GameManager::TYPE_D:
            out += line(DesktopText::ProgressCooldown, seconds(taraiInterval[level]),
                        seconds(taraiInterval[next]));
            out += line(DesktopText::ProgressFall, whole(taraiGravity[level]), whole(taraiGravity[next]));
            break;
        default:
            break;
    }
    return out;
}

}  // namespace

std::string progressText() {
    GameManager* gm = GameManager::GetInstance();
    if (!gm->GetMainScene()) return "";
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    int met = 0;
    for (int t = 1; t <= GameManager::TYPE_COUNT; ++t)
        met += store->getIntegerForKey(("defeat" + std::to_string(t)).c_str()) > 0;
    int home = 0;
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) home += gm->GetNeetPtr(i) != nullptr;
    const int diary = gm->GetDiaryNum();
    std::string text = desktopText(DesktopText::ProgressTypes, std::to_string(met)) + "\n" +
                       desktopText(DesktopText::ProgressDiary, std::to_string(diary));
    // diaryThreshold has an entry only for diaries still to be opened, so a full diary gets no
    // "next" text.
    if (diary >= 0 && diary < CGameMain::DIARY_COUNT)
        text += desktopText(DesktopText::ProgressDiaryNext, std::to_string(CGameMain::diaryThreshold[diary]));
    const int away = gm->GetLastReturnArrivals();
    text += "\n" + desktopText(DesktopText::ProgressNeets, std::to_string(home)) + "\n" +
            desktopText(DesktopText::ProgressAway, away < 0 ? "-" : std::to_string(away)) + "\n";
    if (gm->GetCanCreateNeet()) {
        // Overdue food counts as 0 seconds left. Minutes are rounded up: 60 seconds give 1, 61
        // give (61 + 59) / 60 = 2.
        const int64_t left = std::max<int64_t>(0, gm->GetCreateTimeMax() - gm->GetCreateElapsedTime());
        text += desktopText(DesktopText::ProgressFood, std::to_string((left + 59) / 60)) + "\n";
    } else {
        text += desktopText(DesktopText::ProgressNoFood) + "\n";
    }
    // Both numbers index tables and names below, so they are held within range whatever the game
    // reports.
    const int weapon = std::clamp(static_cast<int>(gm->GetEquipWeapon()), 0, WEAPON_KIND_COUNT - 1);
    const int level = std::clamp(gm->GetWeaponLv(gm->GetEquipWeapon()), 0, WEAPON_LEVEL_COUNT - 1);
    const std::string name =
        desktopText(static_cast<DesktopText>(static_cast<int>(DesktopText::WeaponFryingPan) + weapon)) +
        " Lv ";
    // The top level has no next table row, so it skips upgradeLines and shows the top-level text
    // instead.
    if (level + 1 < WEAPON_LEVEL_COUNT)
        return text +
               desktopText(DesktopText::ProgressWeapon,
                           name + std::to_string(level) + " -> " + std::to_string(level + 1)) +
               upgradeLines(weapon, level);
    return text + desktopText(DesktopText::ProgressWeapon, name + std::to_string(level) + "  " +
                                                               desktopText(DesktopText::ProgressTopLevel));
}

}  // namespace pelko
