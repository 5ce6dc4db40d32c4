/*
 * Plays the logo while the texture sheets load in the background, fades to the title picture and
 * starts the main scene on a tap. init shows the logo and requests the textures; until the last
 * callback sets isLoaded, update only counts time. The first frame after that runs InitObj once,
 * which adds the touch listener and sets the volumes, and from then on UpdateLogo drives the
 * sequence. The global isLogo divides the two phases: while it is true a tap skips ahead, and once
 * it is false the music starts, the prompt blinks and a tap can leave the scene.
 */
#include "app/CTitle.h"
#include "app/GameApplication.h"

#include <string>

#include "app/CGameMain.h"
#include "app/QuitConfirm.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/store/SettingsStore.h"
#include "offer/Qivmanager.h"
#include "state/GameManager.h"

// Global, so it outlives the layer; init sets it back to true, and a title opened again plays its
// logo again.
bool isLogo = false;

namespace {
constexpr float kCentreX = 320.0f;
constexpr float kCentreY = 568.0f;
}  // namespace

engine::Scene* CTitle::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("title");
    if (CTitle* layer = CTitle::create()) scene->addChild(layer);
    return scene;
}

CTitle* CTitle::create() {
    auto* layer = new CTitle();
    // A layer whose init failed was never given to the autorelease pool, so it is deleted
    // directly. One that succeeds is left to the pool, and the caller has to add it to a parent to
    // keep it.
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

CTitle::~CTitle() = default;

bool CTitle::init() {
    if (!engine::Layer::init()) return false;
    Qivmanager::getInstance()->QivManagerCallJni("ShowSplash");
    quitBg = nullptr;
    isObjInit = false;
    loadedCount = 0;
    loadTime = 0.0f;
    isLoaded = false;
    isFirstLogoStep = true;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pelko.plist");
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        view->setDesignResolutionSize(GameApplication::kDesignWidth, GameApplication::kDesignHeight,
                                      engine::ResolutionPolicy::SHOW_ALL);
    // Comes after the resolution is set, because InitLogo places and scales its pictures by the
    // visible area.
    InitLogo();

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* e) { onKeyReleased(key, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    scheduleUpdate();

    isLogo = true;
    logoTimer = 0.0f;
    loadResource();
    return true;
}

void CTitle::InitLogo() {
    engine::Director* d = engine::Director::getInstance();
    engine::Vec2 origin = d->getVisibleOrigin();
    engine::Size visible = d->getVisibleSize();
    logoBg = engine::Sprite::create("logobgnew.jpg");
    logo = engine::Sprite::create("logo.png");
    logoBg->setPosition(origin.x + kCentreX, origin.y + kCentreY);
    logo->setPosition(origin.x + kCentreX, origin.y + kCentreY);
    addChild(logoBg);
    addChild(logo);
    // 5 and 10 lie above the title picture (1) and its buttons (2), so those can be built behind
    // the logo before the fade uncovers them.
    logoBg->setGlobalZOrder(5);
    logo->setGlobalZOrder(10);
    float w = logoBg->getContentSize().width;
    // A missing picture is 0 wide: keep its scale rather than divide by zero.
    if (w > 0) logoBg->setScale(visible.width / w);
    logo->setVisible(false);
    isLogo = true;
}

void CTitle::loadResource() {
    for (int i = 1; i <= textureCount; ++i) {
        std::string name = "Texture" + std::to_string(i) + ".png";
        // The callback holds a bare this, so the layer has to live until the loads finish. A tap
        // can't replace the scene earlier, since the touch listener is added only once isLoaded is
        // set.
        engine::TextureCache::getInstance()->addImageAsync(
            name, [this](engine::Texture2D* texture) { didLoadResource(texture); });
    }
}

void CTitle::didLoadResource(engine::Texture2D* texture) {
    // The callback carries no index: the first to finish is paired with Texture1.plist, the second
    // with Texture2.plist. Pictures and sheets match as long as the loads finish in the order they
    // were requested.
    loadedCount += 1;
    std::string plist = "Texture" + std::to_string(loadedCount) + ".plist";
    if (texture) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, texture);
    } else {
        // The picture is missing (already logged): try the sheet's own texture so its frames
        // still load if they can, and never hold the title on the logo for ever.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }
    if (loadedCount >= textureCount) isLoaded = true;
}

void CTitle::update(float dt) {
    if (!isLoaded) {
        loadTime += dt;
        // Loading time counts towards the logo's time: after a 2 second load the title picture is
        // built on the next frame, and the fade starts about 1 second later.
        logoTimer = loadTime;
        return;
    }
    if (!isObjInit) {
        InitObj();
        isObjInit = true;
    }
    UpdateLogo(dt);
    if (!isLogo && tapToStart) {
        // A cycle of about 2 seconds: shown up to 1.7, hidden up to 2.0, then back to 0. The frame
        // that resets the timer leaves the prompt hidden, and the next one shows it.
        if (blinkTimer < 1.7f) {
            tapToStart->setOpacity(255);
        } else if (blinkTimer < 2.0f) {
            tapToStart->setOpacity(0);
        } else {
            blinkTimer = 0.0f;
        }
        blinkTimer += dt;
    }
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (!audio->isBackgroundMusicPlaying() && !isLogo) audio->playBackgroundMusic("BGM1.ogg", true);
}

void CTitle::InitObj() {
    blinkTimer = 0.0f;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 99,
                                                                                             this);

    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // The two switches are read only when "save" is 1. Otherwise both sounds get their full level,
    // so switches that were never stored can't mute the game.
    if (store->getIntegerForKey("save") == 1) {
        audio->setBackgroundMusicVolume(store->getBoolForKey("Bgm") ? 0.45f : 0.0f);
        audio->setEffectsVolume(store->getBoolForKey("Se") ? 0.405f : 0.0f);
    } else {
        audio->setBackgroundMusicVolume(0.45f);
        audio->setEffectsVolume(0.405f);
    }
    audio->playEffect("VanduCI.mp3");
}

void CTitle::UpdateLogo(float dt) {
    logoTimer += dt;
    if (!isLogo) return;
    engine::Director* d = engine::Director::getInstance();
    engine::Vec2 origin = d->getVisibleOrigin();
    engine::Size visible = d->getVisibleSize();
    // Has to stand before the fade below: a tap can push the timer from under 0.5 to 3, and then a
    // single frame builds the title picture and takes the first fade step.
    if (isFirstLogoStep && logoTimer > 0.5f) {
        isFirstLogoStep = false;
        engine::Sprite* bg = engine::Sprite::create("QivBGR.jpg");
        bg->setPosition(visible.width / 2 + origin.x, visible.height / 2 + origin.y);
        bg->setGlobalZOrder(1);
        addChild(bg);
        if (Qivmanager::getInstance()->tapTapEnabled) {
            tapTapButton = engine::Sprite::create("Qivtaptap.png");
            tapTapButton->setPosition(visible.width - tapTapButton->getContentSize().width / 2,
                                      visible.height * 0.5f - 80);
            tapTapButton->setGlobalZOrder(2);
            addChild(tapTapButton);
        }
        tapToStart = engine::Sprite::create("Tap_to_start.png");
        tapToStart->setPosition(kCentreX + 100, kCentreY - 200);
        tapToStart->setGlobalZOrder(2);
        addChild(tapToStart);
        InitIcon();
    }
    if (logoTimer > 3.0f) {
        for (engine::Sprite* s : {logoBg, logo}) {
            // The step is per frame, not per second, and the int lets it fall below zero. From 255
            // the values run 225, 195 and so on down to 15; the ninth step gives -15, which is set
            // to 0 and ends the logo, about 0.15 seconds at 60 frames a second.
            int opacity = s->getOpacity() - 30;
            if (opacity < 0) {
                s->setOpacity(0);
                isLogo = false;
            } else {
                s->setOpacity(opacity);
            }
        }
    }
}

void CTitle::InitIcon() {
    blinkTimer = 0.0f;
}

void CTitle::RemoveQuit() {
    RemoveQuitConfirm(quitBg, quitYes, quitNo);
}

bool CTitle::onTouchBegan(engine::Touch* touch, engine::Event*) {
    engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    GameManager* gm = GameManager::GetInstance();
    // The panel is asked first and takes every touch, so a tap beside its buttons can't start the
    // game behind it.
    if (quitBg) {
        QuitConfirmTouched(p, quitBg, quitYes, quitNo);
        return true;
    }
    if (isLogo) {
        // Jumps to the edge of the fade; the next update adds dt, passes 3 and begins it.
        logoTimer = 3.0f;
        return true;
    }
    Qivmanager* qiv = Qivmanager::getInstance();
    // The button is made only if the flag was set when the title picture was built, so the pointer
    // is tested as well as the flag.
    if (qiv->tapTapEnabled && tapTapButton && gm->GetSpriteRect(tapTapButton, 1, 1).containsPoint(p)) {
        qiv->QivManagerCallJni("TapTap");
        return true;
    }
    engine::Director::getInstance()->replaceScene(CGameMain::scene());
    engine::AudioEngine::getInstance()->playEffect("SYS_001.mp3");
    return true;
}

void CTitle::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::KEY_BACK) return;
    QuitKeyReleased(this, quitBg, quitYes, quitNo);
}
