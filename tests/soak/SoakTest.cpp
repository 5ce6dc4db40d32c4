// A seeded bot plays the whole app in-process, as the headless harness runs it (null backends,
// virtual clock, seeded generator, temporary data folder), for hours of game time: it passes the
// title and the tutorial, buys food whenever none is served, taps the NEETs, buys and upgrades
// weapons as money allows, opens, switches and closes windows, touches at random and now and then
// leaves the app for a while. After every frame the state's invariants are checked; the address
// sanitizer catches any use of a freed actor.
//
// Length: PELKO_SOAK_HOURS hours of game time (frames at 60 per second; time spent in the
// background is extra); 2 hours without it, in the normal and the sanitizer build alike.
// The 24-hour run is the ctest entry "soak24", labelled "long" and disabled unless the build is
// configured with -DPELKO_SOAK_LONG=ON:
//   cmake -B build -DPELKO_SOAK_LONG=ON && ctest --test-dir build -R soak24 --no-tests=error
// or, in any build: PELKO_SOAK_HOURS=24 build/tests/soak/soak_tests
// PELKO_SOAK_SEED picks another game (default 1).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "actors/CEffect.h"
#include "actors/CMother.h"
#include "actors/CNeetBase.h"
#include "actors/CSoul.h"
#include "actors/NeetTables.h"
#include "app/CGameMain.h"
#include "desktop/DesktopHost.h"
#include "desktop/Harness.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Missing.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "jni/Exports.h"
#include "state/GameManager.h"
#include "ui/CFoodWindow.h"
#include "ui/CWeaponWindow.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

constexpr float kDt = 1.0f / 60.0f;
constexpr int64_t kFramesPerHour = 60 * 60 * 60;
constexpr int64_t kEpoch = 1800000000;
constexpr double kDefaultHours = 2;

double soakHours() {
    if (const char* h = std::getenv("PELKO_SOAK_HOURS")) return std::atof(h);
    return kDefaultHours;
}

uint32_t soakSeed() {
    if (const char* s = std::getenv("PELKO_SOAK_SEED"))
        return static_cast<uint32_t>(std::strtoul(s, nullptr, 10));
    return 1;
}

// The app on the headless shell's backends, driven from here.
class App {
public:
    explicit App(uint32_t seed) : clock_(kEpoch), shell_(Options(seed, clock_, host_)) {
        pelko_android_app_init(nullptr, nullptr);
        app_ = engine::Application::getInstance();
        shell_.launch(app_);
    }

    ~App() {
        if (!ended()) app_->applicationDidEnterBackground();
    }

    void frame() {
        clock_.tick();
        engine::Director::getInstance()->mainLoop(kDt);
    }
    bool ended() const { return engine::Director::getInstance()->isEnded(); }

    void down(Vec2 p) { events()->touchBegan(0, p); }
    void move(Vec2 p) { events()->touchMoved(0, p); }
    void up(Vec2 p) { events()->touchEnded(0, p); }
    void tap(Vec2 p) {
        down(p);
        up(p);
    }

    // The player leaves the app for a while and comes back.
    void away(int64_t seconds) {
        app_->applicationDidEnterBackground();
        clock_.advance(seconds * 1000000);
        app_->applicationWillEnterForeground();
    }

    std::string sceneName() const {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        return s ? s->getName() : "";
    }

    engine::Sprite* find(const std::string& name, float nearY = NAN) const {
        return GameManager::GetInstance()->FindMainSceneSprite(name, nearY);
    }

private:
    static engine::EventDispatcher* events() { return engine::Director::getInstance()->getEventDispatcher(); }

    static engine::ShellOptions Options(uint32_t seed, pelko::VirtualClock& clock, pelko::DesktopHost& host) {
        engine::ShellOptions o;
        o.tempPrefix = "pelko-soak";
        o.quietLog = true;
        o.resourceRoot = std::string(PELKO_BINARY_DIR) + "/assets";
        o.clock = [&clock] { return engine::WallTime{clock.seconds(), clock.microsecondPart()}; };
        o.seed = seed;
        o.loadDelayFrames = 1;
        o.host = &host;
        return o;
    }

    pelko::VirtualClock clock_;
    pelko::DesktopHost host_;
    engine::HeadlessShell shell_;
    engine::Application* app_ = nullptr;
};

struct Totals {
    int64_t frames = 0;
    int64_t defeats = 0;
    int64_t moneyEarned = 0;
    int64_t moneySpent = 0;
    int foodBought = 0;
    int weaponsBought = 0;
    int upgrades = 0;
    int windowsOpened = 0;
    int awayTrips = 0;
    int touches = 0;
    size_t mostNeets = 0;
    int mostSouls = 0;
};

// The first broken invariant after a frame, or "" when all hold.
std::string brokenInvariant() {
    GameManager* gm = GameManager::GetInstance();
    CGameMain* layer = gm->GetMainScene();
    if (layer == nullptr) return "";
    const int money = gm->GetMoney();
    if (money < 0 || money > GameManager::MONEY_MAX) return "money " + std::to_string(money);
    if (gm->GetWaitSoul() < 0) return "pending souls " + std::to_string(gm->GetWaitSoul());
    // Reading a registered actor's sprite touches the actor: a freed one stops the sanitizer.
    auto onStage = [&](const engine::Sprite* s) { return s != nullptr && s->getParent() == layer; };

    std::set<const void*> neets;
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        const CNeetBase* n = gm->GetNeetPtr(i);
        if (n == nullptr) continue;
        if (!neets.insert(n).second) return "NEET registered twice, slot " + std::to_string(i);
        if (!onStage(n->GetNeesSprite()))
            return "NEET in slot " + std::to_string(i) + " has no sprite on stage";
        if (n->GetNeetType() < 0 || n->GetNeetType() >= GameManager::TYPE_COUNT)
            return "NEET type out of range";
    }
    const int stored = engine::SettingsStore::getInstance()->getIntegerForKey("neetNum");
    if (stored != static_cast<int>(neets.size()))
        return "stored neetNum " + std::to_string(stored) + " for " + std::to_string(neets.size()) + " NEETs";
    if (const CMother* mother = gm->GetMotherData()) {
        for (const CNeetBase* n : mother->neetData)
            if (n != nullptr && !neets.count(n)) return "the mother's queue holds a NEET not in the registry";
        std::set<const void*> confetti;
        for (const CEffect* e : mother->confetti) {
            if (e == nullptr) continue;
            if (!confetti.insert(e).second) return "confetti held twice";
            if (!onStage(e->GetEffectSprite())) return "confetti without a sprite on stage";
        }
    }

    std::set<const void*> souls;
    for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) {
        const CSoul* s = gm->GetSoulPtr(i);
        if (s == nullptr) continue;
        if (!souls.insert(s).second) return "soul registered twice, slot " + std::to_string(i);
        if (!onStage(s->GetSoulSprite()))
            return "soul in slot " + std::to_string(i) + " has no sprite on stage";
    }
    std::set<const void*> effects;
    for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i)
        for (const CEffect* e : {gm->GetAttackEffectPtr(i), gm->GetAlphaEffectPtr(i)}) {
            if (e == nullptr) continue;
            if (!effects.insert(e).second) return "effect registered twice, slot " + std::to_string(i);
            if (!onStage(e->GetEffectSprite()))
                return "effect in slot " + std::to_string(i) + " has no sprite on stage";
        }
    return "";
}

// The bot: a plan of steps, each followed by some idle frames; a step that finds nothing to
// touch drops the rest of its plan.
class Bot {
public:
    Bot(App& app, uint32_t seed, Totals& totals) : app_(app), rng_(seed), totals_(totals) {}

    // Before each frame.
    void act() {
        if (idle_ > 0) {
            --idle_;
            return;
        }
        if (plan_.empty()) decide();
        if (plan_.empty()) return;
        auto [step, wait] = plan_.front();
        plan_.pop_front();
        if (!step()) plan_.clear();
        idle_ = wait;
    }

private:
    using Step = std::function<bool()>;

    GameManager* gm() const { return GameManager::GetInstance(); }
    int randInt(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    float randFloat(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    void then(Step s, int wait) { plan_.push_back({std::move(s), wait}); }

    void tap(Vec2 p) {
        app_.tap(p);
        ++totals_.touches;
    }
    bool tapSprite(const std::string& name, float nearY = NAN) {
        engine::Sprite* s = app_.find(name, nearY);
        if (s == nullptr) return false;
        tap(s->getPosition());
        return true;
    }
    bool owned(int w) const { return gm()->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w)) > 0; }
    int level(int w) const { return gm()->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w)); }
    static std::string row(const char* stem, int i) {
        return std::string(stem) + std::to_string(i + 1) + ".png";
    }

    // The weapon window's row button of weapon w: the buy or equip button on its row.
    bool tapWeaponButton(int w) {
        engine::Sprite* r = app_.find(row("UI_weapon_list0", w));
        if (r == nullptr) return false;
        const float y = r->getPositionY();
        for (const char* name : {"UI_weapon_button01_equip_off.png", "UI_weapon_button03_buy_off.png"})
            if (engine::Sprite* b = app_.find(name, y); b != nullptr && std::abs(b->getPositionY() - y) < 5) {
                tap(b->getPosition());
                return true;
            }
        return false;
    }

    bool openWindow(const char* icon) {
        if (!tapSprite(icon)) return false;
        ++totals_.windowsOpened;
        return true;
    }
    // Back to the house, whatever is open.
    void closeAll() {
        then([this] { return !gm()->GetIsOpenMenu() || tapSprite("UI_common_button01.png"); },
             randInt(3, 20));
    }

    void decide() {
        if (app_.sceneName() != "main") {
            then([this] { return tap({320, 568}), true; }, 60);
            return;
        }
        if (engine::SettingsStore::getInstance()->getIntegerForKey("isStartHelp") == 0) {
            then([this] { return tap({320, 700}), true; }, randInt(5, 40));
            return;
        }
        if (gm()->GetIsOpenMenu()) {
            closeAll();
            return;
        }
        if (!gm()->GetCanCreateNeet()) {
            planFood();
            return;
        }
        const double r = randFloat(0, 1);
        if (r < 0.55) {
            planHunt();
        } else if (r < 0.67) {
            planWeapons();
        } else if (r < 0.80) {
            planBrowse();
        } else if (r < 0.90) {
            planStray();
        } else if (r < 0.9993) {
            idle_ = randInt(10, 120);
        } else {
            then(
                [this] {
                    app_.away(randInt(5, 1800));
                    ++totals_.awayTrips;
                    return true;
                },
                randInt(1, 30));
        }
    }

    // A food the money pays for, in a quantity of 1 to 3 most of the time.
    void planFood() {
        then([this] { return openWindow("UI_common_icon_feed_off.png"); }, randInt(2, 20));
        then(
            [this] {
                std::vector<int> affordable;
                for (int f = 0; f < CFoodWindow::ROW_COUNT; ++f)
                    if (foodUnitPrice[f] <= gm()->GetMoney()) affordable.push_back(f);
                const int food = affordable[randInt(0, static_cast<int>(affordable.size()) - 1)];
                return tapSprite(row("UI_esa_list0", food));
            },
            randInt(2, 20));
        const int wanted = chance(0.9) ? randInt(1, 3) : randInt(1, 5);
        for (int k = 0; k < 4; ++k)
            then(
                [this, wanted] {
                    // Plus or minus until the wanted quantity, as far as the buttons allow.
                    int food = static_cast<int>(CFoodWindow::ROW_COUNT);
                    for (int f = 0; f < CFoodWindow::ROW_COUNT; ++f)
                        if (app_.find(row("UI_esa_tab_explanation0", f))) food = f;
                    if (food == CFoodWindow::ROW_COUNT) return false;
                    const int q = gm()->GetFoodSelectNum(food);
                    if (q < wanted) tapSprite("UI_esa_tab_button02_off.png");
                    if (q > wanted) tapSprite("UI_esa_tab_button01_off.png");
                    return true;
                },
                randInt(2, 10));
        then([this] { return tapSprite("UI_esa_tab_button03_off.png"); }, randInt(2, 20));
        closeAll();
    }

    // Taps on up to three NEETs in the house (or on the field near them, for the weapons that
    // act on a touched point).
    void planHunt() {
        const int n = randInt(1, 3);
        for (int k = 0; k < n; ++k)
            then(
                [this] {
                    std::vector<CNeetBase*> live;
                    for (int i = 0; i < GameManager::NEET_SLOTS; ++i)
                        if (CNeetBase* neet = gm()->GetNeetPtr(i); neet && neet->GetLife() > 0)
                            live.push_back(neet);
                    if (live.empty()) {
                        idle_ = 30;
                        return true;
                    }
                    Vec2 p =
                        live[randInt(0, static_cast<int>(live.size()) - 1)]->GetNeesSprite()->getPosition();
                    if (gm()->GetEquipWeapon() >= GameManager::TYPE_C) p.y = std::clamp(p.y, 230.0f, 870.0f);
                    tap(p);
                    // Now and then a double tap.
                    if (chance(0.2)) plan_.push_front({[this, p] { return tap(p), true; }, 4});
                    return true;
                },
                randInt(3, 40));
    }

    // Buy the cheapest affordable weapon not owned, else upgrade one that the money allows,
    // sometimes equip another owned weapon by its row; then back.
    void planWeapons() {
        then([this] { return openWindow("UI_common_icon_weapon_off.png"); }, randInt(2, 20));
        then(
            [this] {
                const int money = gm()->GetMoney();
                int buy = -1;
                for (int w = 0; w < CWeaponWindow::WEAPON_COUNT; ++w)
                    if (!owned(w) && weaponCost[w][0] <= money &&
                        (buy < 0 || weaponCost[w][0] < weaponCost[buy][0]))
                        buy = w;
                if (buy >= 0) return tapWeaponButton(buy);
                std::vector<int> upgradable;
                for (int w = 0; w < CWeaponWindow::WEAPON_COUNT; ++w)
                    if (owned(w) && level(w) < CWeaponWindow::MAX_LEVEL && weaponCost[w][level(w)] <= money)
                        upgradable.push_back(w);
                if (upgradable.empty()) return true;
                const int w = upgradable[randInt(0, static_cast<int>(upgradable.size()) - 1)];
                if (!tapWeaponButton(w)) return false;
                // In the panel: upgrade while the money lasts, then close it.
                plan_.push_front(
                    {[this] { return tapSprite("UI_common_tab_button_off.png"), true; }, randInt(2, 15)});
                for (int k = randInt(1, 4); k > 0; --k)
                    plan_.push_front(
                        {[this] { return tapSprite("UI_weapon_tab_button01_off.png"); }, randInt(2, 15)});
                return true;
            },
            randInt(2, 20));
        if (chance(0.4))
            then(
                [this] {
                    std::vector<int> mine;
                    for (int w = 0; w < CWeaponWindow::WEAPON_COUNT; ++w)
                        if (owned(w)) mine.push_back(w);
                    return tapSprite(
                        row("UI_weapon_list0", mine[randInt(0, static_cast<int>(mine.size()) - 1)]));
                },
                randInt(2, 20));
        closeAll();
    }

    // A few taps on whatever controls happen to be there, switching windows on the way.
    void planBrowse() {
        static const char* const kControls[] = {
            "UI_common_icon_feed_off.png",    "UI_common_icon_weapon_off.png",
            "UI_common_icon_book_off.png",    "UI_common_icon_config.png",
            "UI_esa_tab_button02_off.png",    "UI_esa_tab_button01_off.png",
            "UI_common_tab_button_off.png",   "UI_esa_tab_button03_off.png",
            "UI_weapon_tab_button01_off.png", "UI_weapon_button01_equip_off.png",
            "UI_weapon_button03_buy_off.png", "UI_common_button01.png",
        };
        then(
            [this] {
                return openWindow(chance(0.5) ? "UI_common_icon_feed_off.png"
                                              : "UI_common_icon_weapon_off.png");
            },
            randInt(2, 20));
        for (int k = randInt(2, 8); k > 0; --k)
            then(
                [this] {
                    const int pick = randInt(0, 17);
                    if (pick < 12) {
                        // Buying is for the food plan: browsing only looks at the price.
                        if (pick == 7 && chance(0.8)) return true;
                        tapSprite(kControls[pick]);
                    } else if (pick < 15) {
                        tapSprite(row(chance(0.5) ? "UI_esa_list0" : "UI_weapon_list0", randInt(0, 4)));
                    } else if (pick < 17) {
                        tapSprite(row(chance(0.5) ? "UI_esa_tab0" : "UI_weapon_tab0", randInt(0, 4)));
                    } else {
                        tap({randFloat(0, 640), randFloat(0, 1136)});
                    }
                    return true;
                },
                randInt(1, 25));
        closeAll();
    }

    // One finger down somewhere, dragged around over some frames, lifted somewhere else.
    void planStray() {
        auto anywhere = [this] { return Vec2{randFloat(-20, 660), randFloat(-20, 1156)}; };
        then(
            [this, anywhere] {
                app_.down(anywhere());
                ++totals_.touches;
                return true;
            },
            randInt(0, 10));
        for (int k = randInt(0, 3); k > 0; --k)
            then([this, anywhere] { return app_.move(anywhere()), true; }, randInt(0, 10));
        then([this, anywhere] { return app_.up(anywhere()), true; }, randInt(0, 30));
    }

    App& app_;
    std::mt19937 rng_;
    Totals& totals_;
    std::deque<std::pair<Step, int>> plan_;
    int idle_ = 0;
};

int storedDefeats() {
    int n = 0;
    for (int t = 0; t < GameManager::TYPE_COUNT; ++t)
        n += engine::SettingsStore::getInstance()->getIntegerForKey(NeetDefeatKey(t));
    return n;
}

TEST(Soak, ABotPlaysForHoursAndTheStateStaysSound) {
    const double hours = soakHours();
    const uint32_t seed = soakSeed();
    const int64_t frames = static_cast<int64_t>(hours * kFramesPerHour);
    ASSERT_GT(frames, 0) << "PELKO_SOAK_HOURS must be positive";
    const auto started = std::chrono::steady_clock::now();

    Totals totals;
    std::map<std::string, int> sounds;
    {
        App app(seed);
        Bot bot(app, seed, totals);
        std::array<int, GameManager::WEAPON_COUNT> levels{};
        int lastMoney = -1;
        for (int64_t f = 0; f < frames && !app.ended(); ++f) {
            bot.act();
            app.frame();
            ++totals.frames;
            const std::string broken = brokenInvariant();
            ASSERT_EQ(broken, "") << "after frame " << f << " (" << f / 3600 << " min of play)";
            for (const std::string& s : engine::AudioEngine::getInstance()->takePlayedEffects()) ++sounds[s];

            GameManager* gm = GameManager::GetInstance();
            if (gm->GetMainScene() == nullptr) continue;
            const int money = gm->GetMoney();
            // The house's first frame: the loaded game is the starting point, not a purchase.
            if (lastMoney < 0)
                for (int w = 0; w < GameManager::WEAPON_COUNT; ++w)
                    levels[w] = gm->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w));
            if (lastMoney >= 0)
                (money > lastMoney ? totals.moneyEarned : totals.moneySpent) += std::abs(money - lastMoney);
            lastMoney = money;
            for (int w = 0; w < GameManager::WEAPON_COUNT; ++w) {
                const int lv = gm->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w));
                if (lv > levels[w]) (levels[w] == 0 ? totals.weaponsBought : totals.upgrades) += 1;
                levels[w] = lv;
            }
            size_t neets = 0;
            for (int i = 0; i < GameManager::NEET_SLOTS; ++i) neets += gm->GetNeetPtr(i) != nullptr;
            totals.mostNeets = std::max(totals.mostNeets, neets);
            int souls = 0;
            for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) souls += gm->GetSoulPtr(i) != nullptr;
            totals.mostSouls = std::max(totals.mostSouls, souls);
        }
        EXPECT_FALSE(app.ended()) << "the app ended itself";
        EXPECT_EQ(app.sceneName(), "main");
        EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("isStartHelp"), 1)
            << "tutorial never passed";
        totals.defeats = storedDefeats();
        totals.foodBought = sounds["SYS_022.mp3"];
        EXPECT_EQ(engine::missingAssets(), std::vector<std::string>{})
            << "pictures or sounds not in the pack";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // Every purchase the sounds announce shows in the state, and the other way round.
    EXPECT_EQ(sounds["SYS_003.mp3"], totals.weaponsBought);
    EXPECT_EQ(sounds["SYS_024.mp3"], totals.upgrades);
    // A bot that plays this long meets the whole loop: food, NEETs, souls, money, weapons.
    EXPECT_GT(totals.foodBought, 0);
    EXPECT_GT(totals.defeats, 0);
    EXPECT_GT(totals.moneyEarned, 0);
    if (hours >= 2) {
        EXPECT_GT(totals.weaponsBought + totals.upgrades, 0);
    }

    std::printf(
        "soak: seed %u, %.2f h of play in %.1f s: %lld frames, %lld defeats, %lld money earned, %lld spent, "
        "%d foods bought, %d weapons bought, %d upgrades, %d windows opened, %d touches, %d trips away, "
        "at most %zu NEETs and %d souls at once\n",
        seed, hours, seconds, static_cast<long long>(totals.frames), static_cast<long long>(totals.defeats),
        static_cast<long long>(totals.moneyEarned), static_cast<long long>(totals.moneySpent),
        totals.foodBought, totals.weaponsBought, totals.upgrades, totals.windowsOpened, totals.touches,
        totals.awayTrips, totals.mostNeets, totals.mostSouls);
}

}  // namespace
