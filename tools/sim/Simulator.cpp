#include "tools/sim/Simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

#include "actors/CNeetBase.h"
#include "actors/NeetTables.h"
#include "app/CGameMain.h"
#include "desktop/DesktopHost.h"
#include "desktop/Harness.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "jni/NativeEntry.h"
#include "state/GameManager.h"
#include "ui/CFoodWindow.h"
#include "ui/CWeaponWindow.h"

#ifndef PELKO_SIM_ASSETS
#define PELKO_SIM_ASSETS ""
#endif

namespace pelko::sim {

namespace {

using engine::Vec2;

constexpr float kDt = 1.0f / 60.0f;
// Midnight (UTC) of day 1.
constexpr int64_t kDayOne = 1798761600;
constexpr int64_t kDay = 86400;

GameManager* gm() {
    return GameManager::GetInstance();
}
engine::EventDispatcher* events() {
    return engine::Director::getInstance()->getEventDispatcher();
}

void tap(Vec2 p) {
    events()->touchBegan(0, p);
    events()->touchEnded(0, p);
}

// A visible sprite of the house layer showing this picture; null when there is none.
engine::Sprite* find(const std::string& name, float nearY = NAN) {
    CGameMain* layer = gm()->GetMainScene();
    if (layer == nullptr) return nullptr;
    engine::Sprite* best = nullptr;
    float bestD = 1e9f;
    for (engine::Node* n : layer->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        if (s == nullptr || !s->isVisible() || s->getPictureName() != name) continue;
        const float d = std::isnan(nearY) ? 0.0f : std::abs(s->getPositionY() - nearY);
        if (d < bestD) best = s, bestD = d;
    }
    return best;
}

bool tapSprite(const std::string& name, float nearY = NAN) {
    engine::Sprite* s = find(name, nearY);
    if (s == nullptr) return false;
    tap(s->getPosition());
    return true;
}

std::string row(const char* stem, int i) {
    return std::string(stem) + std::to_string(i + 1) + ".png";
}

int weaponLevel(int w) {
    return gm()->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w));
}

int storeInt(const char* key) {
    return engine::SettingsStore::getInstance()->getIntegerForKey(key);
}

// The player: one action every few frames, in a fixed order of wishes.
class Player {
public:
    Player(const SimOptions& o, uint32_t seed) : o_(o), rng_(seed), seed_(seed) {}

    void act(int64_t frame) {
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
        // The tutorial, at the start or opened again from the options, is tapped through.
        if (storeInt("isStartHelp") == 0 || gm()->GetHelpPtr() != nullptr) {
            tap({320, 700});
            wait_ = 20;
            return;
        }
        if (step_ > 0) {
            continueShopping();
            return;
        }
        if (gm()->GetIsOpenMenu()) {
            tapSprite("UI_common_button01.png");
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
        if (o_.buyWeapons && frame % 600 == 0 && wantWeapon() >= 0) {
            shopping_ = Shop::Weapon;
            step_ = 1;
            continueShopping();
            return;
        }
        if (o_.tapEvery > 0 && frame % o_.tapEvery == 0) tapNeet();
    }

private:
    enum class Shop { Food, Weapon };

    // The food wanted, or the most expensive one below it that the money pays for.
    int food() const {
        int f = o_.food;
        while (f > 0 && foodUnitPrice[f] > gm()->GetMoney()) --f;
        return f;
    }

    // The cheapest weapon not owned that the money pays for, -1 for none. Upgrades are left
    // out: the upgrade panel's flow, driven this way, can leave a window open.
    int wantWeapon() const {
        const int money = gm()->GetMoney();
        int best = -1, bestCost = 0;
        for (int w = 0; w < CWeaponWindow::WEAPON_COUNT; ++w) {
            const int lv = weaponLevel(w);
            if (lv > 0) continue;
            const int cost = weaponCost[w][lv];
            if (cost <= money && (best < 0 || cost < bestCost)) best = w, bestCost = cost;
        }
        return best;
    }

    bool tapWeaponButton(int w) {
        engine::Sprite* r = find(row("UI_weapon_list0", w));
        if (r == nullptr) return false;
        const float y = r->getPositionY();
        for (const char* name : {"UI_weapon_button01_equip_off.png", "UI_weapon_button03_buy_off.png"})
            if (engine::Sprite* b = find(name, y); b != nullptr && std::abs(b->getPositionY() - y) < 5) {
                tap(b->getPosition());
                return true;
            }
        return false;
    }

    // Through the windows as a player does it, a step every few frames; a step that finds
    // nothing to tap gives up and closes what is open.
    void continueShopping() {
        bool ok = true;
        wait_ = 8;
        if (shopping_ == Shop::Food) {
            switch (step_) {
                case 1:
                    ok = tapSprite("UI_common_icon_feed_off.png");
                    break;
                case 2:
                    ok = tapSprite(row("UI_esa_list0", food()));
                    break;
                case 3:
                    ok = tapSprite("UI_esa_tab_button03_off.png");
                    break;
                default:
                    step_ = 0;
                    return;
            }
        } else {
            switch (step_) {
                case 1:
                    ok = tapSprite("UI_common_icon_weapon_off.png");
                    break;
                case 2:
                    ok = wantWeapon() >= 0 && tapWeaponButton(wantWeapon());
                    break;
                default:
                    step_ = 0;
                    return;
            }
        }
        step_ = ok ? step_ + 1 : 0;
    }

    void tapNeet() {
        std::vector<CNeetBase*> live;
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i)
            if (CNeetBase* n = gm()->GetNeetPtr(i); n != nullptr && n->GetLife() > 0) live.push_back(n);
        if (live.empty()) return;
        const int k = std::uniform_int_distribution<int>(0, static_cast<int>(live.size()) - 1)(rng_);
        Vec2 p = live[k]->GetNeesSprite()->getPosition();
        if (gm()->GetEquipWeapon() >= GameManager::TYPE_C) p.y = std::clamp(p.y, 230.0f, 870.0f);
        // A player aims at the NEET, not at the menu icons that happen to lie over it.
        for (engine::Node* n : gm()->GetMainScene()->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(n);
                s != nullptr && s->isVisible() && s->getPictureName().rfind("UI_common_icon", 0) == 0 &&
                gm()->GetSpriteRect(s, 1.5f, 1.5f).containsPoint(p))
                return;
        tap(p);
    }

    const SimOptions& o_;
    std::mt19937 rng_;
    int wait_ = 0;
    int step_ = 0;
    int64_t nextFoodTry_ = 0;
    int closeTries_ = 0;
    uint32_t seed_;
    Shop shopping_ = Shop::Food;
};

}  // namespace

int64_t Simulator::visitStart(int v, int visitsPerDay) {
    constexpr int64_t first = 8 * 3600, last = 22 * 3600;
    if (visitsPerDay <= 1) return first;
    return first + (last - first) * v / (visitsPerDay - 1);
}

SimRun Simulator::run(int runIndex, uint32_t seed, const std::function<void()>& onEnd) {
    SimRun out;
    VirtualClock clock(kDayOne + visitStart(0, options_.visitsPerDay));
    DesktopHost host;
    engine::ShellOptions so;
    so.tempPrefix = "pelko-sim";
    so.quietLog = true;
    so.resourceRoot = PELKO_SIM_ASSETS;
    so.clock = [&clock] { return engine::WallTime{clock.seconds(), clock.microsecondPart()}; };
    so.seed = seed;
    so.loadDelayFrames = 1;
    so.host = &host;
    engine::HeadlessShell shell(so);
    if (!shell.ok()) return out;
    pelko_native_init();
    engine::Application* app = engine::Application::getInstance();
    auto now = [&clock] { return clock.seconds() - kDayOne; };
    out.events.push_back({true, now()});
    shell.launch(app);

    Player player(options_, seed);
    std::set<const CNeetBase*> seen;
    int lastMoney = -1;
    int64_t earned = 0, spent = 0;
    std::array<int, 5> arrivals{};
    auto observe = [&] {
        if (gm()->GetMainScene() == nullptr) return;
        const int money = gm()->GetMoney();
        if (lastMoney >= 0) (money > lastMoney ? earned : spent) += std::abs(money - lastMoney);
        lastMoney = money;
        std::set<const CNeetBase*> live;
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i)
            if (const CNeetBase* n = gm()->GetNeetPtr(i)) {
                live.insert(n);
                if (!seen.count(n)) ++arrivals[std::clamp(static_cast<int>(gm()->GetNowSelectFood()), 0, 4)];
            }
        seen.swap(live);
    };
    auto snapshot = [&](int day, int visit) {
        SimRow r;
        r.run = runIndex;
        r.seed = seed;
        r.day = day;
        r.visit = visit;
        r.clock = now();
        r.money = gm()->GetMoney();
        r.level = gm()->GetSocialReturnLevel();
        r.exp = gm()->GetExp();
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        for (int t = 0; t < GameManager::TYPE_COUNT; ++t) {
            const int d = store->getIntegerForKey(NeetDefeatKey(t));
            r.typesMet += d > 0;
            r.defeats += d;
        }
        r.diary = gm()->GetDiaryNum();
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) r.neets += gm()->GetNeetPtr(i) != nullptr;
        r.arrivals = arrivals;
        r.earned = earned;
        r.spent = spent;
        out.rows.push_back(r);
    };

    const int64_t framesPerVisit = static_cast<int64_t>(options_.minutesPerVisit) * 60 * 60;
    int64_t frame = 0;
    for (int day = 0; day < options_.days; ++day) {
        for (int v = 0; v < options_.visitsPerDay; ++v) {
            const int64_t start = day * kDay + visitStart(v, options_.visitsPerDay);
            if (day > 0 || v > 0) {
                // Away until the visit's time, then back in the app.
                clock.advance((start - now()) * 1000000 - clock.microsecondPart());
                out.events.push_back({true, now()});
                app->applicationWillEnterForeground();
            }
            for (int64_t f = 0; f < framesPerVisit && !engine::Director::getInstance()->isEnded(); ++f) {
                player.act(frame++);
                clock.tick();
                engine::Director::getInstance()->mainLoop(kDt);
                observe();
            }
            snapshot(day + 1, v + 1);
            out.events.push_back({false, now()});
            app->applicationDidEnterBackground();
        }
        snapshot(day + 1, 0);
    }
    if (onEnd) onEnd();
    return out;
}

}  // namespace pelko::sim
