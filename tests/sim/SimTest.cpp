// The balance simulator: its schedule of visits, its determinism, its command line and the
// agreement of its report with the game's own stored counters.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/CMother.h"
#include "actors/NeetTables.h"
#include "desktop/StandInVideo.h"
#include "engine/assets/TempFolder.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"
#include "tools/sim/Report.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/Simulator.h"

namespace {

namespace fs = std::filesystem;
using pelko::sim::SimOptions;
using pelko::sim::Simulator;

SimOptions quick(int days, int visits, int minutes) {
    SimOptions o;
    o.days = days;
    o.visitsPerDay = visits;
    o.minutesPerVisit = minutes;
    o.out = "unused";
    return o;
}

TEST(SimSchedule, VisitsAreForegroundsAndBackgroundsEvenlySpacedFromEightToTen) {
    struct Case {
        int days, visits;
        std::vector<int64_t> starts;  // seconds since midnight of day 1
    };
    const int64_t h = 3600, day = 86400;
    const Case cases[] = {
        {1, 6, {8 * h, 10 * h + 48 * 60, 13 * h + 36 * 60, 16 * h + 24 * 60, 19 * h + 12 * 60, 22 * h}},
        {2, 2, {8 * h, 22 * h, day + 8 * h, day + 22 * h}},
        {2, 1, {8 * h, day + 8 * h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.days) + " days of " + std::to_string(c.visits) + " visits");
        const int minutes = 1;
        const pelko::sim::SimRun run = Simulator(quick(c.days, c.visits, minutes)).run(1, 7);
        ASSERT_EQ(run.events.size(), 2 * c.starts.size());
        for (size_t v = 0; v < c.starts.size(); ++v) {
            EXPECT_TRUE(run.events[2 * v].foreground) << "visit " << v;
            EXPECT_EQ(run.events[2 * v].clock, c.starts[v]) << "visit " << v;
            EXPECT_FALSE(run.events[2 * v + 1].foreground) << "visit " << v;
            EXPECT_EQ(run.events[2 * v + 1].clock, c.starts[v] + minutes * 60) << "visit " << v;
        }
        // A row per visit and one per day, the day's row last.
        ASSERT_EQ(run.rows.size(), static_cast<size_t>(c.days * (c.visits + 1)));
        EXPECT_EQ(run.rows.back().visit, 0);
        EXPECT_EQ(run.rows.back().day, c.days);
    }
}

TEST(SimRun, TheSameSeedGivesTheSameCsvInOneProcess) {
    const SimOptions o = quick(2, 3, 2);
    // One run after another in this process: nothing of the first may reach the second.
    const pelko::sim::SimRun first = Simulator(o).run(1, 11);
    ASSERT_FALSE(first.rows.empty());
    const std::string a = pelko::sim::csvText({first});
    const std::string b = pelko::sim::csvText({Simulator(o).run(1, 11)});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, pelko::sim::csvText({Simulator(o).run(1, 12)})) << "the seed changes nothing";
    EXPECT_EQ(a, pelko::sim::csvText({Simulator(o).run(1, 11)})) << "after a run of another seed";
    // The run did play: NEETs were defeated and money came in.
    const pelko::sim::SimRow last = first.rows.back();
    EXPECT_GT(last.defeats, 0);
    EXPECT_GT(last.earned, 0);
}

TEST(SimRun, TheLastRowAgreesWithTheGamesStoredCounters) {
    const SimOptions o = quick(1, 4, 3);
    int money = -1, level = -1, exp = -1, diary = -1, defeats = -1, met = -1, neets = -1;
    const pelko::sim::SimRun run = Simulator(o).run(1, 5, [&] {
        GameManager* gm = GameManager::GetInstance();
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        money = gm->GetMoney();
        level = gm->GetSocialReturnLevel();
        exp = gm->GetExp();
        diary = gm->GetDiaryNum();
        defeats = met = 0;
        for (int t = 0; t < GameManager::TYPE_COUNT; ++t) {
            const int d = store->getIntegerForKey(NeetDefeatKey(t));
            defeats += d;
            met += d > 0;
        }
        neets = store->getIntegerForKey("neetNum");
    });
    ASSERT_FALSE(run.rows.empty());
    const pelko::sim::SimRow& r = run.rows.back();
    EXPECT_EQ(r.money, money);
    EXPECT_EQ(r.level, level);
    EXPECT_EQ(r.exp, exp);
    EXPECT_EQ(r.diary, diary);
    EXPECT_EQ(r.defeats, defeats);
    EXPECT_EQ(r.typesMet, met);
    EXPECT_EQ(r.neets, neets);
    EXPECT_GT(defeats, 0);
    // Every change of money was tallied: what came in less what went out is the change since
    // the first row's start, the same at every row.
    const int64_t start = run.rows.front().money - run.rows.front().earned + run.rows.front().spent;
    for (const pelko::sim::SimRow& row : run.rows) EXPECT_EQ(row.money, start + row.earned - row.spent);
}

// What the game itself shows of each player option over a run.
struct Seen {
    int videoFrames = 0;  // frames with the stand-in video playing
    int candyFrames = 0;  // frames with a candy in flight
    int equipped = -1;    // the weapon in hand at the end
    int weaponLv[GameManager::WEAPON_COUNT]{};
};

Seen play(const SimOptions& o, uint32_t seed) {
    Seen seen;
    auto onFrame = [&seen](int64_t) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene == nullptr) return;
        for (engine::Node* n : scene->getChildren())
            seen.videoFrames += dynamic_cast<pelko::StandInVideo*>(n) != nullptr;
        if (CMother* mother = GameManager::GetInstance()->GetMotherData())
            for (int i = 0; i < CMother::CANDY_SLOTS; ++i)
                if (mother->GetCandy(i) != nullptr) {
                    ++seen.candyFrames;
                    break;
                }
    };
    auto onEnd = [&seen] {
        GameManager* gm = GameManager::GetInstance();
        seen.equipped = gm->GetEquipWeapon();
        for (int w = 0; w < GameManager::WEAPON_COUNT; ++w)
            seen.weaponLv[w] = gm->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w));
    };
    Simulator(o).run(1, seed, onEnd, onFrame);
    return seen;
}

TEST(SimPlayer, EachOptionShowsInTheGame) {
    SimOptions base = quick(2, 6, 5);
    const Seen plain = play(base, 3);
    SimOptions o = base;
    o.upgradeWeapons = false;
    const Seen noUpgrades = play(o, 3);
    o = base;
    o.watchVideo = false;
    const Seen noVideo = play(o, 3);
    o = base;
    o.candyEvery = 20;
    const Seen candy = play(o, 3);
    o.candyEvery = 240;
    const Seen slowCandy = play(o, 3);

    // Upgrades: the weapon in hand goes past level 1 only when they are bought.
    EXPECT_GT(plain.weaponLv[plain.equipped], 1);
    for (int w = 0; w < GameManager::WEAPON_COUNT; ++w)
        EXPECT_LE(noUpgrades.weaponLv[w], 1) << "weapon " << w;
    EXPECT_GT(noUpgrades.weaponLv[GameManager::TYPE_B], 0) << "no weapon was bought";
    // The reward video: a 6-visit day offers it every visit; a player who declines never sees it.
    EXPECT_GE(plain.videoFrames, 6 * 300);
    EXPECT_EQ(noVideo.videoFrames, 0);
    // The candy: kept in hand, upgraded and thrown, the more often the more candy in the air (a
    // throw every 20 frames is already faster than the game allows, one every 240 is not).
    EXPECT_GT(candy.weaponLv[GameManager::TYPE_C], 1) << "the candy in hand was not upgraded";
    EXPECT_EQ(candy.equipped, GameManager::TYPE_C);
    EXPECT_GT(candy.candyFrames, 10 * 60 * 60) << "candy flew for less than ten minutes of two days";
    EXPECT_GT(candy.candyFrames, 3 * slowCandy.candyFrames / 2);
}

// The help row of the options opens the tutorial over the options window: the player must page
// through it and close the window, and the run goes on.
TEST(SimPlayer, LeavesTheTutorialOpenedFromTheOptionsAndClosesThem) {
    const SimOptions o = quick(1, 1, 3);
    GameManager* gm = nullptr;
    int64_t opened = -1, cleared = -1;
    int defeatsAtOpen = 0, defeatsAtEnd = 0;
    auto defeats = [] {
        int d = 0;
        for (int t = 0; t < GameManager::TYPE_COUNT; ++t)
            d += engine::SettingsStore::getInstance()->getIntegerForKey(NeetDefeatKey(t));
        return d;
    };
    auto onFrame = [&](int64_t frame) {
        gm = GameManager::GetInstance();
        if (gm->GetMainScene() == nullptr) return;
        if (opened < 0 && frame >= 3600 && !gm->GetIsOpenMenu() && gm->GetHelpPtr() == nullptr) {
            engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
            for (engine::Vec2 p : {engine::Vec2{590, 918}, engine::Vec2{320, 488}}) {  // options, help row
                events->touchBegan(0, p);
                events->touchEnded(0, p);
            }
            ASSERT_TRUE(gm->GetIsOpenMenu()) << "the options did not open";
            ASSERT_NE(gm->GetHelpPtr(), nullptr) << "the help row did not open the tutorial";
            opened = frame;
            defeatsAtOpen = defeats();
        } else if (opened >= 0 && cleared < 0 && !gm->GetIsOpenMenu() && gm->GetHelpPtr() == nullptr) {
            cleared = frame;
        }
    };
    Simulator(o).run(
        1, 4, [&] { defeatsAtEnd = defeats(); }, onFrame);
    ASSERT_GE(opened, 0);
    ASSERT_GE(cleared, 0) << "the options or the tutorial stayed open";
    EXPECT_LT(cleared - opened, 60 * 60) << "a minute or more to leave them";
    EXPECT_GT(defeatsAtEnd, defeatsAtOpen) << "the run stood still after";
}

int runSim(const std::string& args) {
    const std::string cmd = std::string(PELKO_SIM_PROGRAM) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimCommandLine, BadOptionsExitTwo) {
    const engine::TempFolder folder("pelko-sim-test-bad");
    ASSERT_TRUE(folder.ok());
    const fs::path out = folder.file("out");
    const std::string o = " --out " + out.string();
    const char* bad[] = {
        "--days -1 --seed 1",
        "--days 0 --seed 1",
        "--days 1 --food cake",
        "--days 1 --visits 0",
        "--days 1 --minutes 0",
        "--days 1 --frobnicate",
        "--days x",
        "--days 1 --visits 6 --minutes 200",
        "--days 1 --candy-every -5",
        "--days 1 --no-video=yes",
    };
    for (const char* args : bad) EXPECT_EQ(runSim(std::string(args) + o), 2) << args;
    EXPECT_EQ(runSim("--days 1"), 2) << "no --out";
    EXPECT_EQ(runSim("--help"), 0);
    EXPECT_FALSE(fs::exists(out)) << "a refused run wrote something";
}

// A refusal is its one line and a pointer to --help, not the whole usage; --out makes only the
// last folder of its path, as mkdir without -p.
TEST(SimCommandLine, ARefusalIsOneLineAndOutMakesOnlyItsLastFolder) {
    const engine::TempFolder folder("pelko-sim-test-refusal");
    ASSERT_TRUE(folder.ok());
    const std::string deep = folder.file("missing/out");
    const std::string file = folder.file("a-file");
    std::ofstream(file) << "x";
    struct Case {
        std::string args, line;
    };
    const Case cases[] = {
        {"--days 1 --frobnicate --out " + folder.file("o"), "pelko-sim: unknown option --frobnicate"},
        {"--days 1", "pelko-sim: --days and --out are required"},
        {"--days 1 --out " + deep,
         "pelko-sim: --out " + deep + ": the folder " + folder.file("missing") + " does not exist"},
        {"--days 1 --out " + file, "pelko-sim: --out " + file + " is not a folder"},
    };
    for (const Case& c : cases) {
        const std::string cmd =
            std::string(PELKO_SIM_PROGRAM) + " " + c.args + " >/dev/null 2>" + folder.file("err");
        const int status = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << c.args;
        std::stringstream err;
        err << std::ifstream(folder.file("err")).rdbuf();
        EXPECT_EQ(err.str(), c.line + "\nsee pelko-sim --help\n") << c.args;
    }
    EXPECT_FALSE(fs::exists(folder.file("missing")));
    const std::string out = folder.file("made");
    EXPECT_EQ(runSim("--days 1 --visits 1 --minutes 1 --out " + out), 0) << "no --seed: seed 1";
    EXPECT_TRUE(fs::exists(fs::path(out) / "report.html"));
}

TEST(SimCommandLine, ARunEndsWithAWholeReport) {
    const engine::TempFolder folder("pelko-sim-test");
    ASSERT_TRUE(folder.ok());
    const fs::path out = folder.file("out");
    ASSERT_EQ(runSim("--days 1 --seed 2 --visits 2 --minutes 1 --runs 2 --food water --out " + out.string()),
              0);
    std::ifstream csv(out / "report.csv");
    std::string line;
    int lines = 0;
    while (std::getline(csv, line)) ++lines;
    EXPECT_EQ(lines, 1 + 2 * 3) << "header, then two runs of two visits and a day";
    std::stringstream html;
    html << std::ifstream(out / "report.html").rdbuf();
    EXPECT_NE(html.str().find("days to level 25"), std::string::npos);
    for (const auto& e : fs::directory_iterator(out)) EXPECT_NE(e.path().extension(), ".part") << e.path();
}

}  // namespace
