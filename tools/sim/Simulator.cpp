/*
 * Drives the real game through whole days of play at 60 frames a second on a virtual clock and
 * records what happens. Each frame runs in a fixed order: the onFrame hook, the player's touches,
 * a clock tick, the game's main loop, then observe. Observe compares money, weapon levels, food
 * start and NEET slots with those of the frame before, which yields earnings, purchases and
 * arrivals without hooks in the game. Snapshot copies the running totals into a row after each
 * visit and each day. Between visits the app goes to the background and the clock jumps to the
 * next start.
 */
#include "tools/sim/Simulator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actors/CNeetBase.h"
#include "actors/NeetTables.h"
#include "app/CGameMain.h"
#include "desktop/DesktopHost.h"
#include "desktop/Harness.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "jni/NativeEntry.h"
#include "state/GameManager.h"
#include "tools/sim/SimPlayer.h"

#ifndef PELKO_SIM_ASSETS
#define PELKO_SIM_ASSETS ""
#endif

namespace pelko::sim {

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Midnight (UTC) of day 1.
constexpr int64_t kDayOne = 1798761600;
constexpr int64_t kDay = 86400;

GameManager* gm() {
    return GameManager::GetInstance();
}

// The run's store lives in memory: a fresh folder opened read only holds no file, so the
// autosaves the game makes cost no commit or sync and the play is the same.
class MemoryStore {
public:
    // Shared access is a process-wide setting, so the switch is tied to a scope: leaving run on
    // any path puts it back to read and write.
    MemoryStore() { engine::SettingsStore::setSharedAccess(engine::SettingsStore::Access::ReadOnly); }
    ~MemoryStore() { engine::SettingsStore::setSharedAccess(engine::SettingsStore::Access::ReadWrite); }
    MemoryStore(const MemoryStore&) = delete;
    MemoryStore& operator=(const MemoryStore&) = delete;
};

}  // namespace

// Spreads the visits evenly from 8:00 to 22:00, both ends included. With 6 visits the gap is 50400
// / 5 = 10080 seconds, so visit 1 starts at 38880, which is 10:48. A single visit returns early,
// as the division would be by zero.
int64_t Simulator::visitStart(int v, int visitsPerDay) {
    constexpr int64_t first = 8 * 3600, last = 22 * 3600;
    if (visitsPerDay <= 1) return first;
    return first + (last - first) * v / (visitsPerDay - 1);
}

SimRun Simulator::run(int runIndex, uint32_t seed, const std::function<void()>& onEnd,
                      const std::function<void(int64_t)>& onFrame) {
    SimRun out;
    // The clock, host and memoryStore are declared before the shell and so are destroyed after it.
    // The shell holds a reference to the clock through the lambda and a pointer to the host, and
    // the store stays read only until the shell is gone.
    VirtualClock clock(kDayOne + visitStart(0, options_.visitsPerDay));
    DesktopHost host;
    const MemoryStore memoryStore;
    engine::ShellOptions so;
    so.tempPrefix = "pelko-sim";
    so.quietLog = true;
    so.resourceRoot = PELKO_SIM_ASSETS;
    so.clock = [&clock] { return engine::WallTime{clock.seconds(), clock.microsecondPart()}; };
    so.seed = seed;
    so.loadDelayFrames = 1;
    so.host = &host;
    engine::HeadlessShell shell(so);
    // A shell that did not start gives an empty run, and onEnd is not called.
    if (!shell.ok()) return out;
    pelko_native_init();
    engine::Application* app = engine::Application::getInstance();
    auto now = [&clock] { return clock.seconds() - kDayOne; };
    out.events.push_back({true, now()});
    shell.launch(app);

    SimPlayer player(options_, seed);
    // The NEETs of the last frame by slot; a NEET is new when it was in no slot then.
    std::array<const CNeetBase*, GameManager::NEET_SLOTS> seen{};
    // -1 means no reading yet. The first frame with a main scene only sets the baseline, so the
    // starting money does not count as earned.
    int lastMoney = -1;
    int64_t earned = 0, spent = 0;
    std::array<int, 5> arrivals{};
    std::array<int, GameManager::WEAPON_COUNT> weaponLv{};
    int64_t foodStart = -1;
    auto observe = [&] {
        if (gm()->GetMainScene() == nullptr) return;
        const int money = gm()->GetMoney();
        // This is the net change of a frame: paying 100 while gaining 30 adds 70 to spent and
        // nothing to earned.
        if (lastMoney >= 0) (money > lastMoney ? earned : spent) += std::abs(money - lastMoney);
        if (lastMoney >= 0 && money < lastMoney) {
            std::string what;
            int price = lastMoney - money;
            for (int w = 0; w < GameManager::WEAPON_COUNT; ++w) {
                const int lv = gm()->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w));
                // weaponLv still holds last frame's level, which is the index of the price paid:
                // going from 2 to 3 costs weaponCost[w][2], and a first purchase weaponCost[w][0].
                if (lv != weaponLv[w]) {
                    what = "weapon " + std::to_string(w) + " to " + std::to_string(lv);
                    // The step's price, not the money's change, which may hold souls of the frame.
                    price = weaponCost[w][std::clamp(weaponLv[w], 0, WEAPON_LEVEL_COUNT - 2)];
                }
            }
            // A new food start time marks a food purchase, but a weapon change in the same frame
            // takes precedence.
            if (what.empty() && gm()->GetCreateStartTime() != foodStart)
                what = std::string("food ") +
                       kFoodNames[std::clamp(static_cast<int>(gm()->GetNowSelectFood()), 0, 4)];
            out.purchases.push_back({now(), price, money, what.empty() ? "other" : what});
        }
        // The baselines move on only after the comparisons above, which need the old values.
        lastMoney = money;
        for (int w = 0; w < GameManager::WEAPON_COUNT; ++w)
            weaponLv[w] = gm()->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w));
        foodStart = gm()->GetCreateStartTime();
        const auto& slots = gm()->Neets();
        // Most frames change no slot.
        static_assert(sizeof slots == sizeof seen);
        if (std::memcmp(slots, seen.data(), sizeof seen) != 0) {
            for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
                const CNeetBase* n = slots[i];
                if (n != nullptr && n != seen[i] && std::find(seen.begin(), seen.end(), n) == seen.end())
                    ++arrivals[std::clamp(static_cast<int>(gm()->GetNowSelectFood()), 0, 4)];
            }
            // Copied after the loop, so that a NEET that moved to a later or earlier slot is still
            // found in the old set.
            std::copy(std::begin(slots), std::end(slots), seen.begin());
        }
    };
    // Arrivals, earned, spent and videos are totals since the start of the run, so the figure for
    // one visit is the difference between two rows.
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
        r.videos = player.videosAsked();
        for (int w = 0; w < GameManager::WEAPON_COUNT; ++w)
            r.weaponSteps += gm()->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w));
        out.rows.push_back(r);
    };

    const int64_t framesPerVisit = static_cast<int64_t>(options_.minutesPerVisit) * 60 * 60;
    int64_t frame = 0;
    for (int day = 0; day < options_.days; ++day) {
        for (int v = 0; v < options_.visitsPerDay; ++v) {
            const int64_t start = day * kDay + visitStart(v, options_.visitsPerDay);
            // The first visit is already under way from the launch. For the others, now() drops
            // the fraction of a second, so it is taken off the jump: from 29100.25 to 38880 the
            // clock moves 9779.75 seconds and lands on the whole second.
            if (day > 0 || v > 0) {
                // Away until the visit's time, then back in the app.
                clock.advance((start - now()) * 1000000 - clock.microsecondPart());
                out.events.push_back({true, now()});
                app->applicationWillEnterForeground();
            }
            // If the director ends, the frames stop, but the visit still gets its row and
            // background event.
            for (int64_t f = 0; f < framesPerVisit && !engine::Director::getInstance()->isEnded(); ++f) {
                if (onFrame) onFrame(frame);
                // The frame number runs on across visits and days, because the player keeps its
                // next food try as an absolute frame.
                player.act(frame++);
                clock.tick();
                engine::Director::getInstance()->mainLoop(kDt);
                observe();
            }
            // Taken before the app goes to the background, so the row shows the state the player
            // left.
            snapshot(day + 1, v + 1);
            out.events.push_back({false, now()});
            app->applicationDidEnterBackground();
        }
        // The clock in this row is still that of the last visit's end, not midnight.
        snapshot(day + 1, 0);
    }
    if (onEnd) onEnd();
    return out;
}

}  // namespace pelko::sim
