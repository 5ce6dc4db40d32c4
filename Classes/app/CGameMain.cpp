#include "app/CGameMain.h"

#include "actors/CSoul.h"
#include "engine/core/Director.h"
#include "state/GameManager.h"

CGameMain* gameMainPtr = nullptr;

engine::Scene* CGameMain::scene() {
    engine::Scene* s = engine::Scene::create();
    s->setName("main");
    if (CGameMain* layer = CGameMain::create()) s->addChild(layer);
    return s;
}

CGameMain* CGameMain::create() {
    // Fields start null through their initialisers (the object is "zero-filled").
    auto* layer = new CGameMain();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

CGameMain::~CGameMain() {
    if (gameMainPtr == this) gameMainPtr = nullptr;
    if (GameManager::GetInstance()->GetMainScene() == this) GameManager::GetInstance()->SetMainScene(nullptr);
}

bool CGameMain::init() {
    gameMainPtr = this;
    if (!engine::Layer::init()) return false;
    GameManager::GetInstance()->SetMainScene(this);
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    // The saved game, its NEETs and the arrivals due while the app was closed exist from here on.
    GameManager::GetInstance()->SetStartTime();
    GameManager::GetInstance()->DataLoad();
    scheduleUpdate();
    return true;
}

void CGameMain::update(float /*dt*/) {
    GameManager* gm = GameManager::GetInstance();
    if (!gm->GetIsGameMain()) gm->OnIsGameMain();
}

void CGameMain::UpdateSoul(float dt) {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) {
        CSoul* soul = gm->GetSoulPtr(i);
        if (soul == nullptr) continue;
        soul->Update(dt);
        // Its sprite is already gone.
        if (soul->CanDelete()) gm->DelSoul(i);
    }
}
