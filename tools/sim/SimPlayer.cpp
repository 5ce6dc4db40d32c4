#include "tools/sim/SimPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/CNeetBase.h"
#include "actors/NeetTables.h"
#include "app/CGameMain.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "offer/QivADVideoBTN.h"
#include "offer/QivADVideoLayer.h"
#include "offer/Qivmanager.h"
#include "state/GameManager.h"
#include "ui/CFoodWindow.h"
#include "ui/CWeaponWindow.h"

namespace pelko::sim {

namespace {

using engine::Vec2;

constexpr int kCandy = GameManager::TYPE_C;

GameManager* gm() {
    return GameManager::GetInstance();
}

void tap(Vec2 p) {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->touchBegan(0, p);
    events->touchEnded(0, p);
}

engine::Sprite* find(const std::string& name, float nearY = NAN) {
    return gm()->FindMainSceneSprite(name, nearY);
}

bool tapSprite(const std::string& name, float nearY = NAN) {
    engine::Sprite* s = find(name, nearY);
    if (s == nullptr) return false;
    tap(s->getPosition());
    return true;
}

// Taps a sprite that lives inside another node, where the screen shows it.
void tapNested(engine::Sprite* s) {
    tap(s->getParent()->convertToWorldSpace(s->getPosition()));
}

template <typename T>
T* findChild() {
    CGameMain* layer = gm()->GetMainScene();
    if (layer == nullptr) return nullptr;
    for (engine::Node* n : layer->getChildren())
        if (auto* t = dynamic_cast<T*>(n)) return t;
    return nullptr;
}

std::string row(const char* stem, int i) {
    return std::string(stem) + std::to_string(i + 1) + ".png";
}

int weaponLevel(int w) {
    return gm()->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w));
}

bool tutorialDone() {
    static const engine::SettingsStore::Key key("isStartHelp");
    return engine::SettingsStore::getInstance()->getIntegerForKey(key) != 0;
}

// Where a weapon's row takes a tap that equips it: on the row, clear of its button.
Vec2 weaponRow(int w) {
    return {200.0f, 833.0f - 115.0f * static_cast<float>(w)};
}

}  // namespace

void SimPlayer::act(int64_t frame) {
    if (wait_ > 0) {
        --wait_;
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getName() != "main") {
        tap({320, 568});
        wait_ = 60;
        return;
    }
    // The prompt takes every touch while it is up, so it is answered before anything else.
    if (answerOffer()) return;
    // The tutorial, at the start or opened again from the options' help row, is tapped through.
    if (!tutorialDone() || gm()->GetHelpPtr() != nullptr) {
        tap({320, 700});
        wait_ = 20;
        return;
    }
    if (step_ > 0) {
        continueShopping();
        return;
    }
    if (gm()->GetIsOpenMenu()) {
        // An upgrade panel first, then the window's back button.
        if (!tapSprite("UI_common_tab_button_off.png")) tapSprite("UI_common_button01.png");
        // Said once: a window that stays open freezes the rest of the run's curves.
        if (++closeTries_ == 100)
            std::fprintf(stderr,
                         "pelko-sim: seed %u: the player cannot close an open window; the run "
                         "stands still from here\n",
                         seed_);
        wait_ = 10;
        return;
    }
    closeTries_ = 0;
    // One try per ten seconds: a full house or an empty purse leaves the window open.
    if (!gm()->GetCanCreateNeet() && frame >= nextFoodTry_) {
        nextFoodTry_ = frame + 600;
        shopping_ = Shop::Food;
        step_ = 1;
        continueShopping();
        return;
    }
    if (frame % 600 == 0) {
        Shop shop = Shop::Buy;
        int w = 0;
        bool want = wantWeapon(shop, w);
        if (!want && (w = holdWanted()) >= 0) shop = Shop::Hold, want = true;
        if (want) {
            shopping_ = shop;
            shopWeapon_ = w;
            step_ = 1;
            continueShopping();
            return;
        }
    }
    const bool throwing = o_.candyEvery > 0 && gm()->GetEquipWeapon() == kCandy;
    const int every = throwing ? o_.candyEvery : o_.tapEvery;
    if (every > 0 && frame % every == 0) tapNeet();
}

int SimPlayer::food() const {
    int f = o_.food;
    while (f > 0 && foodUnitPrice[f] > gm()->GetMoney()) --f;
    return f;
}

bool SimPlayer::wantWeapon(Shop& shop, int& weapon) const {
    if (!o_.buyWeapons) return false;
    const int money = gm()->GetMoney();
    int bestCost = 0;
    bool found = false;
    // A player who throws candy upgrades the candy, whatever the last purchase equipped.
    const bool holdsCandy = o_.candyEvery > 0 && weaponLevel(kCandy) > 0;
    const int inHand = holdsCandy ? kCandy : gm()->GetEquipWeapon();
    for (int w = 0; w < CWeaponWindow::WEAPON_COUNT; ++w) {
        const int lv = weaponLevel(w);
        const bool buy = lv == 0;
        if (!buy && (!o_.upgradeWeapons || w != inHand || lv >= CWeaponWindow::MAX_LEVEL)) continue;
        const int cost = CWeaponWindow::GetCost(w, lv);
        if (cost > money || (found && cost >= bestCost)) continue;
        found = true;
        bestCost = cost;
        weapon = w;
        shop = buy ? Shop::Buy : Shop::Upgrade;
    }
    return found;
}

int SimPlayer::holdWanted() const {
    if (o_.candyEvery <= 0 || weaponLevel(kCandy) == 0 || gm()->GetEquipWeapon() == kCandy) return -1;
    return kCandy;
}

bool SimPlayer::answerOffer() {
    // Set from the button's coming to the prompt's answer: the layer's children are not searched
    // in every frame.
    if (!Qivmanager::getInstance()->offerShown) return false;
    if (auto* prompt = findChild<QivADVideoLayer>(); prompt != nullptr) {
        // Only a player who asked for it sees the prompt; one who will not watch says later.
        tapNested(o_.watchVideo ? prompt->yesSprite : prompt->laterSprite);
        if (o_.watchVideo) ++videosAsked_;
        wait_ = 30;
        return true;
    }
    if (!o_.watchVideo || step_ > 0 || gm()->GetIsOpenMenu()) return false;
    auto* button = findChild<QivADVideoBTN>();
    if (button == nullptr || !button->touchable || button->slidingIn) return false;
    tapNested(button->buttonSprite);
    wait_ = 10;
    return true;
}

// Through the windows as a player does it, a step every few frames; a step that finds nothing
// to tap gives up and the open window is closed next.
void SimPlayer::continueShopping() {
    bool ok = true;
    wait_ = 8;
    auto weaponButton = [](int w) {
        engine::Sprite* r = find(row("UI_weapon_list0", w));
        if (r == nullptr) return false;
        const float y = r->getPositionY();
        for (const char* name : {"UI_weapon_button01_equip_off.png", "UI_weapon_button03_buy_off.png"})
            if (engine::Sprite* b = find(name, y); b != nullptr && std::abs(b->getPositionY() - y) < 5) {
                tap(b->getPosition());
                return true;
            }
        return false;
    };
    switch (shopping_) {
        case Shop::Food:
            if (step_ == 1) ok = tapSprite("UI_common_icon_feed_off.png");
            if (step_ == 2) ok = tapSprite(row("UI_esa_list0", food()));
            if (step_ == 3) ok = tapSprite("UI_esa_tab_button03_off.png");
            if (step_ == 4) ok = false;
            break;
        case Shop::Buy:
            // A bought weapon is equipped at once.
            if (step_ == 1) ok = tapSprite("UI_common_icon_weapon_off.png");
            if (step_ == 2) ok = weaponButton(shopWeapon_);
            if (step_ == 3) ok = false;
            break;
        case Shop::Upgrade:
            // The row's button opens the upgrade panel; its close button ends it.
            if (step_ == 1) ok = tapSprite("UI_common_icon_weapon_off.png");
            if (step_ == 2) ok = weaponButton(shopWeapon_);
            if (step_ == 3) ok = tapSprite("UI_weapon_tab_button01_off.png");
            if (step_ == 4) ok = tapSprite("UI_common_tab_button_off.png");
            if (step_ == 5) ok = false;
            break;
        case Shop::Hold:
            if (step_ == 1) ok = tapSprite("UI_common_icon_weapon_off.png");
            if (step_ == 2) tap(weaponRow(shopWeapon_));
            if (step_ == 3) ok = false;
            break;
    }
    step_ = ok ? step_ + 1 : 0;
}

void SimPlayer::tapNeet() {
    std::vector<CNeetBase*> live;
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i)
        if (CNeetBase* n = gm()->GetNeetPtr(i); n != nullptr && n->GetLife() > 0) live.push_back(n);
    if (live.empty()) return;
    const int k = std::uniform_int_distribution<int>(0, static_cast<int>(live.size()) - 1)(rng_);
    Vec2 p = live[k]->GetNeesSprite()->getPosition();
    if (gm()->GetEquipWeapon() >= GameManager::TYPE_C) p.y = std::clamp(p.y, 230.0f, 870.0f);
    // A player aims at the NEET, not at the menu icons that happen to lie over it.
    for (engine::Node* n : gm()->GetMainScene()->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(n); s != nullptr && s->isVisible() &&
                                                        s->getPictureName().rfind("UI_common_icon", 0) == 0 &&
                                                        gm()->GetSpriteRect(s, 1.5f, 1.5f).containsPoint(p))
            return;
    tap(p);
}

}  // namespace pelko::sim
