#include "desktop/DesktopKeys.h"

#include "app/CGameMain.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"
#include "ui/CIconManager.h"

namespace pelko {

bool optionsWindowOpen() {
    const CIconManager* icons = gameMainPtr ? gameMainPtr->GetIconManager() : nullptr;
    return icons != nullptr && icons->GetOpenType() == CIconManager::ICON_OPTION;
}

bool toggleMute() {
    if (optionsWindowOpen()) {
        engine::log("desktop", "M ignored while the options window is open");
        return false;
    }
    GameManager* gm = GameManager::GetInstance();
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // Before the house has loaded the game the settings live only in the store (a first start has
    // none yet: the title plays both at full volume).
    bool loaded = gm->GetMainScene() != nullptr;
    bool saved = store->getIntegerForKey("save") == 1;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    bool bgm, se;
    if (loaded) {
        bgm = gm->GetBgm();
        se = gm->GetSe();
    } else if (saved) {
        bgm = store->getBoolForKey("Bgm");
        se = store->getBoolForKey("Se");
    } else {
        bgm = audio->getBackgroundMusicVolume() > 0.0f;
        se = audio->getEffectsVolume() > 0.0f;
    }
    bool on = !(bgm || se);
    if (loaded) {
        gm->SetBgm(on);
        gm->SetSe(on);
    }
    if (loaded || saved) {
        store->setBoolForKey("Bgm", on);
        store->setBoolForKey("Se", on);
        store->flush();
    }
    audio->setBackgroundMusicVolume(on ? 0.45f : 0.0f);
    audio->setEffectsVolume(on ? 0.405f : 0.0f);
    engine::log("desktop", on ? "music and sound effects on" : "music and sound effects muted");
    return true;
}

}  // namespace pelko
