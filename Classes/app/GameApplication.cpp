/*
 * Ties the engine's life cycle to the game's state. Construction gives the engine its design size,
 * data folder and program name; launch then prepares the view, frame interval, search paths and
 * strings before running the title scene. Entering the background saves at most once until the
 * next return to the foreground, which loads the state back and allows saving again. The
 * destructor goes through the same background handler, so quitting uses the same save path.
 */
#include "app/GameApplication.h"

#include <string>
#include <vector>

#include "app/CTitle.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/ProgramName.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "localize/Localize.h"
#include "offer/Qivmanager.h"
#include "state/GameManager.h"
#include "state/StoredCount.h"

GameApplication::GameApplication() {
    engine::Director::getInstance()->setDesignSize(engine::Size(kDesignWidth, kDesignHeight));
    engine::FileUtils::getInstance()->setDataFolderName(kDataFolderName);
    engine::setProgramName(kProgramName);
}

GameApplication::~GameApplication() {
    // Needs both the director and the GameManager, so it has to run before either is torn down
    // below.
    applicationDidEnterBackground();
    // The scene's nodes still reach the game's state as they go: end them first, then the state.
    engine::Director::getInstance()->purge();
    Qivmanager::destroyInstance();
    GameManager::DestroyInstance();
}

const std::vector<std::string>& GameApplication::SearchPaths() {
    static const std::vector<std::string> paths = {
        "zukan",
        "neet",
        "Player",
        "SE",
        "Player/01/attack",
        "Player/01/dash",
        "Player/01/wait",
        "Player/01/walk",
        "Player/02/attack",
        "Player/02/dash",
        "Player/02/wait",
        "Player/02/walk",
        "Player/03/attack",
        "Player/03/wait",
        "Player/03/walk",
        "Player/04/attack",
        "Player/04/wait",
        "Player/04/walk",
        "Player/05/attack",
        "Player/05/dash",
        "Player/05/wait",
        "Player/05/walk",
    };
    return paths;
}

bool GameApplication::applicationDidFinishLaunching() {
    Qivmanager::getInstance()->initJni();

    engine::Director* director = engine::Director::getInstance();
    // A view that is already set is kept; a new one is made only when there is none.
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("My Game"));
    director->setDisplayStats(true);
    director->setAnimationInterval(1.0 / 60);

    // Must come before LocalizedInit, which adds its language folders to this list and finds the
    // strings file through it.
    engine::FileUtils::getInstance()->setSearchPaths(SearchPaths());
    LocalizedInit();

    director->runWithScene(CTitle::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->stopAllEffects();

    GameManager* gm = GameManager::GetInstance();
    if (!gm->GetIsGameMain()) return;

    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // Written on every background event, even when backgroundSaved holds back DataSave, so the
    // stored time is that of the latest one.
    store->setInteger64ForKey("inBackGroundTime", gm->GetRealTime());
    store->flush();
    if (!backgroundSaved) {
        gm->DataSave();
        backgroundSaved = true;
    }
    // The app may be killed from here on: make what was written survive a power loss too.
    store->checkpoint();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeAllEffects();

    GameManager* gm = GameManager::GetInstance();
    if (gm->GetIsGameMain()) {
        gm->BackGroundLoad();
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        AddToStoredCount(store, "revueCount", 1);
        store->flush();
    }
    // Cleared outside the check above, so the next background event can save whether or not the
    // main game was on at this return.
    backgroundSaved = false;
}
