#include "app/CGameMain.h"
#include "app/GameApplication.h"

#include "actors/CEffect.h"
#include "actors/CMother.h"
#include "actors/CSoul.h"
#include "actors/NeetTables.h"
#include "app/QuitConfirm.h"
#include "engine/core/Director.h"
#include "engine/store/SettingsStore.h"
#include "offer/QivUpdateNode.h"
#include "offer/Qivmanager.h"
#include "state/CNeetManager.h"
#include "state/GameManager.h"
#include "state/SlotScan.h"
#include "state/StoredCount.h"
#include "ui/CHelp.h"
#include "ui/CIconManager.h"
#include "ui/CNotice.h"
#include "ui/CUI.h"

CGameMain* gameMainPtr = nullptr;

namespace {

constexpr float kCentreX = 320.0f;
constexpr float kCentreY = 568.0f;
constexpr float kBackgroundZ = 1.0f;
constexpr int kTouchPriority = 1;

bool IsHelpDone() {
    static const engine::SettingsStore::Key key("isStartHelp");
    return engine::SettingsStore::getInstance()->getIntegerForKey(key) != 0;
}

}  // namespace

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
    GameManager* gm = GameManager::GetInstance();
    if (gm->GetMainScene() == this) {
        // What the game state still holds is drawn on this layer: it goes with it, before the
        // mother its NEETs unregister from, and without a store write (the save is done).
        gm->DelHelp();
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) gm->DelNeet(i);
        for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) gm->DelSoul(i);
        for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
            gm->DelAttackEffect(i);
            gm->DelAlphaEffect(i);
        }
    }
    delete notice;
    delete ui;
    delete iconManager;
    delete neetManager;
    delete mother;
    // The offer must not reach into a layer that is gone.
    Qivmanager* qiv = Qivmanager::getInstance();
    if (qiv->hostLayer == this) {
        qiv->hostLayer = nullptr;
        qiv->updateNode = nullptr;
    }
    if (gameMainPtr == this) gameMainPtr = nullptr;
    if (gm->GetMainScene() == this) gm->SetMainScene(nullptr);
}

const char* CGameMain::BackgroundFor(int level) {
    if (level >= 75) return "BG05.png";
    if (level >= 65) return "BG04.png";
    if (level >= 50) return "BG03.png";
    if (level >= 25) return "BG02.png";
    return "BG01.png";
}

bool CGameMain::init() {
    gameMainPtr = this;
    if (!engine::Layer::init()) return false;
    GameManager* gm = GameManager::GetInstance();
    gm->SetMainScene(this);
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        view->setDesignResolutionSize(GameApplication::kDesignWidth, GameApplication::kDesignHeight,
                                      engine::ResolutionPolicy::SHOW_ALL);
    // The saved game, its NEETs and the arrivals due while the app was closed exist from here on.
    GameManager::GetInstance()->SetStartTime();
    GameManager::GetInstance()->DataLoad();
    InitTouch();
    scheduleUpdate();

    bgSprite = engine::Sprite::create(BackgroundFor(gm->GetSocialReturnLevel()));
    bgSprite->setPosition(kCentreX, kCentreY);
    bgSprite->setGlobalZOrder(kBackgroundZ);
    addChild(bgSprite);

    mother = new CMother();
    neetManager = new CNeetManager();
    iconManager = new CIconManager();
    ui = new CUI();
    notice = nullptr;

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* e) { onKeyReleased(key, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    if (!IsHelpDone()) gm->CreateHelp();
    quitBg = quitYes = quitNo = nullptr;

    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    AddToStoredCount(store, "revueCount", 1);
    store->flush();

    // The reward video: the offer button and its prompt go into this layer.
    Qivmanager* qiv = Qivmanager::getInstance();
    qiv->hostLayer = this;
    QivUpdateNode* updateNode = QivUpdateNode::create();
    addChild(updateNode);
    qiv->updateNode = updateNode;
    qiv->LoadDBAndSetCD();
    return true;
}

void CGameMain::InitTouch() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        touches, kTouchPriority, this);
}

void CGameMain::update(float dt) {
    GameManager* gm = GameManager::GetInstance();
    // From the first frame on, going to the background saves the game.
    if (!gm->GetIsGameMain()) gm->OnIsGameMain();
    gm->UpdateAutoSave(dt);

    // Every frame, so a level-up changes the house at once.
    bgSprite->setTexture(BackgroundFor(gm->GetSocialReturnLevel()));

    // At most one diary entry a frame; a notice only when none is up.
    const int diaryNum = gm->GetDiaryNum();
    if (diaryNum >= 0 && diaryNum < DIARY_COUNT) {
        if (DefeatedTypeCount() >= diaryThreshold[diaryNum]) {
            if (notice == nullptr) notice = new CNotice(CNotice::TYPE_NEW_DIARY);
            gm->AddDiaryNum();
        }
    }

    if (notice != nullptr) {
        notice->Update(dt);
        if (notice->GetIsCanDelete()) {
            notice->RemoveSprite();
            delete notice;
            notice = nullptr;
        }
    }

    if (CHelp* help = gm->GetHelpPtr()) {
        help->Update();
        if (help->GetCanDelete()) gm->DelHelp();
    }

    ForEachFilled(
        gm->AlphaEffects(),
        [&](int i, CEffect* sparkle) {
            sparkle->Update(dt);
            if (sparkle->GetIsCanDelete()) gm->DelAlphaEffect(i);
        },
        gm->FilledAlphaEffects());

    mother->Update(dt);
    neetManager->Update(dt);

    // During the tutorial the menu bar, the HUD and the souls are frozen.
    if (!IsHelpDone()) return;
    iconManager->Update(dt);
    ui->Update(dt);
    UpdateSoul(dt);
}

void CGameMain::UpdateSoul(float dt) {
    GameManager* gm = GameManager::GetInstance();
    ForEachFilled(
        gm->Souls(),
        [&](int i, CSoul* soul) {
            soul->Update(dt);
            // Its sprite is already gone.
            if (soul->CanDelete()) gm->DelSoul(i);
        },
        gm->FilledSouls());
}

bool CGameMain::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    // While the confirmation is up it takes every phase of the touch; only the end answers it.
    if (quitBg != nullptr) return true;
    mother->OnTouchBegan(p);
    neetManager->OnTouchBegan(p);
    if (CHelp* help = GameManager::GetInstance()->GetHelpPtr()) help->OnTouch(p);
    if (IsHelpDone()) iconManager->OnTouchBegan(p);
    return true;
}

void CGameMain::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (quitBg != nullptr) return;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    mother->OnTouchMoved(p);
    neetManager->OnTouchMoved(p);
    if (CHelp* help = GameManager::GetInstance()->GetHelpPtr()) help->OnTouchMoved(p);
    if (IsHelpDone()) iconManager->OnTouchMoved(p);
}

void CGameMain::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    // While the confirmation is up, the touch answers it and goes nowhere else.
    if (quitBg != nullptr) {
        QuitConfirmTouched(p, quitBg, quitYes, quitNo);
        return;
    }
    mother->OnTouchEnded(p);
    neetManager->OnTouchEnded(p);
    if (CHelp* help = GameManager::GetInstance()->GetHelpPtr()) help->OnTouchEnded(p);
    if (IsHelpDone()) iconManager->OnTouchEnded(p);
}

void CGameMain::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    if (key != engine::KeyCode::KEY_BACK) return;
    QuitKeyReleased(this, quitBg, quitYes, quitNo);
}
