/*
 * Turns touches on the five menu icons into opening, switching and closing one window at a time. A
 * press stores the icon in touchType, and a release offers the point to five handlers, of which
 * only the one matching touchType can act. window, openType and isOpenWindow describe the same
 * open window and have to change together. When a window is replaced or closed by the back button,
 * CloseSubWindow comes first, while openType still names the old class, and DeleteWindow follows.
 */
#include "ui/CIconManager.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"
#include "state/SeName.h"
#include "ui/CFoodWindow.h"
#include "ui/COptionWindow.h"
#include "ui/CWeaponWindow.h"
#include "ui/CWindowBase.h"
#include "zukan/CZukanWindow.h"

namespace {

constexpr const char* kWeaponOff = "UI_common_icon_weapon_off.png";
constexpr const char* kWeaponOn = "UI_common_icon_weapon_on.png";
constexpr const char* kFoodOff = "UI_common_icon_feed_off.png";
constexpr const char* kFoodOn = "UI_common_icon_feed_on.png";
constexpr const char* kZukanOff = "UI_common_icon_book_off.png";
constexpr const char* kZukanOn = "UI_common_icon_book_on.png";

constexpr int kSeBack = 1;  // "SYS_002.mp3"
constexpr int kSeOpen = 4;  // "SYS_005.mp3"

constexpr float kIconY = 181.0f;
constexpr float kIconDrawOrder = 70.0f;
// Below the window background (60), so an open window covers it.
constexpr float kOptionDrawOrder = 59.0f;

// Hit-rectangle factors by ICON_TYPE.
constexpr float kHitFactor[CIconManager::ICON_COUNT] = {0.5f, 0.5f, 0.5f, 1.5f, 0.6f};

// Press pulse: grow for 0.02 s at 8 per second, then shrink back at the same rate.
constexpr float kPulseStep = 0.02f;
constexpr float kPulseRate = 8.0f;

engine::Sprite* AddSprite(const char* name, float x, float y, float drawOrder) {
    return GameManager::GetInstance()->AddMainSceneSprite(name, x, y, drawOrder);
}

void PlaySe(int index) {
    engine::AudioEngine::getInstance()->playEffect(seName[index]);
}

}  // namespace

// The large icons divide the visible width in quarters: at a width of 640 they sit at x = 160, 320
// and 480. The options and back icons have fixed positions, and the back button stays hidden until
// OpenWindow shows it.
CIconManager::CIconManager() {
    const float w = engine::Director::getInstance()->getVisibleSize().width;
    iconSprite[ICON_WEAPON] = AddSprite(kWeaponOff, w / 4.0f, kIconY, kIconDrawOrder);
    iconSprite[ICON_FOOD] = AddSprite(kFoodOff, w / 2.0f, kIconY, kIconDrawOrder);
    iconSprite[ICON_ZUKAN] = AddSprite(kZukanOff, 3.0f * w / 4.0f, kIconY, kIconDrawOrder);
    iconSprite[ICON_OPTION] = AddSprite("UI_common_icon_config.png", 590.0f, 918.0f, kOptionDrawOrder);
    iconSprite[ICON_BACK] = AddSprite("UI_common_button01.png", 80.0f, 278.0f, kIconDrawOrder);
    iconSprite[ICON_BACK]->setVisible(false);
}

CIconManager::~CIconManager() {
    // CloseSubWindow reads window and openType, so it has to run before DeleteWindow nulls the
    // pointer.
    CloseSubWindow();
    DeleteWindow();
}

engine::Rect CIconManager::IconRect(ICON_TYPE type) const {
    return GameManager::GetInstance()->GetSpriteRect(iconSprite[type], kHitFactor[type], kHitFactor[type]);
}

void CIconManager::Update(float dt) {
    if (isOpenWindow && window != nullptr) {
        window->Update(dt);
        // Only the food window asks to close, after a purchase: no back sound.
        if (window->GetIsCanDelete()) {
            iconSprite[ICON_FOOD]->setTexture(kFoodOff);
            openType = ICON_NONE;
            isOpenWindow = false;
            iconSprite[ICON_BACK]->setVisible(false);
            GameManager::GetInstance()->SetIsOpenMenu(false);
            // Deleted last, after the window's own Update has returned, so no call is still
            // running inside the object.
            DeleteWindow();
        }
    }
    for (int i = 0; i < PULSE_COUNT; ++i) {
        if (isScale[i]) {
            ScaleUpdate(static_cast<ICON_TYPE>(i), dt);
        } else {
            iconSprite[i]->setScale(1.0f);
            scaleTime[i] = 0.0f;
        }
    }
}

void CIconManager::OnTouchBegan(const engine::Vec2& point) {
    if (window != nullptr) window->OnTouchBegan(point);
    for (int i = 0; i < ICON_COUNT; ++i) {
        const auto type = static_cast<ICON_TYPE>(i);
        // The icon of the open window cannot be armed. Where hit rectangles overlap the highest
        // index wins, as later matches overwrite touchType. The hidden back button can be stored
        // here too; TouchBackIcon turns it down by testing visibility.
        if (type != openType && IconRect(type).containsPoint(point)) touchType = type;
    }
}

void CIconManager::OnTouchMoved(const engine::Vec2& point) {
    if (window != nullptr) window->OnTouchMoved(point);
}

void CIconManager::OnTouchEnded(const engine::Vec2& point) {
    if (window != nullptr) window->OnTouchEnded(point);
    // Each handler checks touchType, so a press on one icon released over another does nothing.
    // Clearing it afterwards keeps this press from arming the next release.
    TouchFoodIcon(IconRect(ICON_FOOD), point);
    TouchWeaponIcon(IconRect(ICON_WEAPON), point);
    TouchZukanIcon(IconRect(ICON_ZUKAN), point);
    TouchOptionIcon(IconRect(ICON_OPTION), point);
    TouchBackIcon(IconRect(ICON_BACK), point);
    touchType = ICON_NONE;
}

void CIconManager::TouchFoodIcon(const engine::Rect& rect, const engine::Vec2& point) {
    GameManager* gm = GameManager::GetInstance();
    if (gm->GetIsEndingSprite() || !rect.containsPoint(point) || openType == ICON_FOOD ||
        touchType != ICON_FOOD)
        return;
    SetLargeIconImages(kWeaponOff, kFoodOn, kZukanOff);
    PlaySe(kSeOpen);
    if (isOpenWindow) {
        // openType must still name the old window here, because CloseSubWindow casts by it; it
        // changes only after the new window is made.
        CloseSubWindow();
        DeleteWindow();
    }
    window = new CFoodWindow();
    openType = ICON_FOOD;
    isScale[ICON_FOOD] = true;
    OpenWindow();
    // CUI then draws the money in black at the window header position; the back button returns it
    // to white.
    gm->SetWhiteMoney(false);
}

void CIconManager::TouchWeaponIcon(const engine::Rect& rect, const engine::Vec2& point) {
    GameManager* gm = GameManager::GetInstance();
    if (gm->GetIsEndingSprite() || !rect.containsPoint(point) || openType == ICON_WEAPON ||
        touchType != ICON_WEAPON)
        return;
    SetLargeIconImages(kWeaponOn, kFoodOff, kZukanOff);
    PlaySe(kSeOpen);
    if (isOpenWindow) {
        CloseSubWindow();
        DeleteWindow();
    }
    window = new CWeaponWindow();
    openType = ICON_WEAPON;
    isScale[ICON_WEAPON] = true;
    OpenWindow();
    gm->SetWhiteMoney(false);
}

// The ending picture does not block this icon: it is the encyclopedia's own, and while it shows
// the encyclopedia is the open window, so the icon does nothing anyway.
void CIconManager::TouchZukanIcon(const engine::Rect& rect, const engine::Vec2& point) {
    if (!rect.containsPoint(point) || openType == ICON_ZUKAN || touchType != ICON_ZUKAN) return;
    SetLargeIconImages(kWeaponOff, kFoodOff, kZukanOn);
    PlaySe(kSeOpen);
    if (isOpenWindow) {
        CloseSubWindow();
        DeleteWindow();
    }
    window = new CZukanWindow();
    openType = ICON_ZUKAN;
    isScale[ICON_ZUKAN] = true;
    OpenWindow();
}

// Only while no window is open; no pulse, and the money display stays as it is.
void CIconManager::TouchOptionIcon(const engine::Rect& rect, const engine::Vec2& point) {
    GameManager* gm = GameManager::GetInstance();
    // openType being ICON_NONE means there is no window to replace, so unlike the large icons this
    // one has no closing step.
    if (gm->GetIsEndingSprite() || !rect.containsPoint(point) || touchType != ICON_OPTION ||
        openType != ICON_NONE)
        return;
    PlaySe(kSeOpen);
    window = new COptionWindow();
    openType = ICON_OPTION;
    OpenWindow();
}

void CIconManager::TouchBackIcon(const engine::Rect& rect, const engine::Vec2& point) {
    GameManager* gm = GameManager::GetInstance();
    if (gm->GetIsEndingSprite() || !rect.containsPoint(point) || !iconSprite[ICON_BACK]->isVisible() ||
        touchType != ICON_BACK)
        return;
    PlaySe(kSeBack);
    // Before openType is cleared: with ICON_NONE the switch in CloseSubWindow would match no case
    // and the sub-window would stay.
    CloseSubWindow();
    openType = ICON_NONE;
    isOpenWindow = false;
    iconSprite[ICON_BACK]->setVisible(false);
    gm->SetIsOpenMenu(false);
    DeleteWindow();
    SetLargeIconImages(kWeaponOff, kFoodOff, kZukanOff);
    gm->SetWhiteMoney(true);
}

void CIconManager::OpenWindow() {
    isOpenWindow = true;
    iconSprite[ICON_BACK]->setVisible(true);
    GameManager::GetInstance()->SetIsOpenMenu(true);
}

// Takes the window's sprites off and frees it, but leaves openType, isOpenWindow and the back
// button to the caller. The null check and reset make a repeated call harmless.
void CIconManager::DeleteWindow() {
    if (window == nullptr) return;
    window->RemoveSprite();
    delete window;
    window = nullptr;
}

// The static casts are valid only because openType is set right after the matching window class is
// created. The options window has no case here and falls to the default.
void CIconManager::CloseSubWindow() {
    if (window == nullptr) return;
    switch (openType) {
        case ICON_FOOD:
            if (auto* food = static_cast<CFoodWindow*>(window); food->GetIsNumWindow())
                food->DeleteNumWindow();
            break;
        case ICON_WEAPON:
            if (auto* weapon = static_cast<CWeaponWindow*>(window); weapon->GetIsEquipWindow())
                weapon->DeleteEquipWindow();
            break;
        case ICON_ZUKAN:
            if (auto* zukan = static_cast<CZukanWindow*>(window); zukan->GetIsCreateNeetDetail())
                zukan->DeleteDetail();
            break;
        default:
            break;
    }
}

void CIconManager::SetLargeIconImages(const char* weapon, const char* food, const char* zukan) {
    iconSprite[ICON_WEAPON]->setTexture(weapon);
    iconSprite[ICON_FOOD]->setTexture(food);
    iconSprite[ICON_ZUKAN]->setTexture(zukan);
}

// Grows by 8 × dt until scaleTime reaches 0.02 s, then shrinks at that rate until it falls below 1
// and the pulse ends. With dt = 0.016 the scale runs 1.128, 1.256, 1.128, then back to about 1.
void CIconManager::ScaleUpdate(ICON_TYPE type, float dt) {
    engine::Sprite* icon = iconSprite[type];
    float s = icon->getScale();
    // Caps a long frame: 0.5 s would otherwise add 4 to the scale in one step, while the cap
    // limits a step to 0.16.
    dt = std::min(dt, kPulseStep);
    if (scaleTime[type] < kPulseStep) {
        scaleTime[type] += dt;
        s += kPulseRate * dt;
    } else {
        s -= kPulseRate * dt;
        if (s < 1.0f) {
            isScale[type] = false;
            scaleTime[type] = 0.0f;
            s = 1.0f;
        }
    }
    icon->setScale(s);
}
