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

#include "actors/NeetTables.h"
#include "engine/assets/TempFolder.h"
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

TEST(SimRun, TheSameSeedGivesTheSameCsv) {
    const SimOptions o = quick(2, 3, 2);
    // Each in a fresh process, as pelko-sim runs them: runs made one after another in one
    // process differ (the process-wide caches shift the loading frames).
    const pelko::sim::SimRun first = Simulator(o).runIsolated(1, 11);
    ASSERT_FALSE(first.rows.empty());
    const std::string a = pelko::sim::csvText({first});
    const std::string b = pelko::sim::csvText({Simulator(o).runIsolated(1, 11)});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, pelko::sim::csvText({Simulator(o).runIsolated(1, 12)})) << "the seed changes nothing";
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

int runSim(const std::string& args) {
    const std::string cmd = PELKO_BINARY_DIR "/tools/sim/pelko-sim " + args + " >/dev/null 2>&1";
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
    };
    for (const char* args : bad) EXPECT_EQ(runSim(std::string(args) + o), 2) << args;
    EXPECT_EQ(runSim("--days 1"), 2) << "no --out";
    EXPECT_EQ(runSim("--help"), 0);
    EXPECT_FALSE(fs::exists(out)) << "a refused run wrote something";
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
