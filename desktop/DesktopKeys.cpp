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
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // What the player hears decides: the volumes follow the settings, except on a first start's
    // title, where there are no settings yet (the house then starts them on).
    bool sounding = audio->getBackgroundMusicVolume() > 0.0f || audio->getEffectsVolume() > 0.0f;
    // The game's fields hold the settings once the house has loaded them; before that only the
    // store does, if there is a save.
    bool loaded = gm->GetMainScene() != nullptr;
    bool saved = store->getIntegerForKey("save") == 1;
    bool on = !sounding;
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
