// Tables files: the shipped tables are what the game plays, a file replaces named cells for one
// run of pelko-sim (a dearer file moves its curves the right way), and a bad cell is refused.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/BalanceTables.h"
#include "engine/assets/TempFolder.h"
#include "tools/sim/Batch.h"
#include "tools/sim/TablesFile.h"

namespace {

namespace fs = std::filesystem;

// Tests tables files at two levels: in this process, by applying a file or a text to a copy of the
// shipped tables and comparing the result, and through the built program, run by a shell and
// judged by its exit status, standard error and report.csv. The helpers up to runSim serve the
// second level: runSim starts the program, readAll loads what it wrote and column picks one series
// out of the report. The last test leaves tables aside and compares one batch run with different
// numbers of jobs. Tests that run the program write into a temporary folder of their own.
const std::string kSim = PELKO_SIM_PROGRAM;
const std::string kDearUpgrades = std::string(PELKO_SOURCE_DIR) + "/tools/sim/examples/dear-upgrades.json";

// Plain commas only, with no quoting. An empty line gives no cells and a comma at the end adds
// none: "a,b," gives two.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, ',');) out.push_back(cell);
    return out;
}

// The cell named `column` of each row of a report.
std::vector<long long> column(const std::string& csv, const std::string& name) {
    std::stringstream s(csv);
    std::string line;
    std::getline(s, line);
    const std::vector<std::string> head = split(line);
    // The header alone decides the index. An unknown name runs c to head.size() and returns an
    // empty list, so callers must check for that before they use back().
    size_t c = 0;
    while (c < head.size() && head[c] != name) ++c;
    std::vector<long long> out;
    if (c == head.size()) return out;
    while (std::getline(s, line)) out.push_back(std::stoll(split(line).at(c)));
    return out;
}

// A file that cannot be opened reads as an empty string, so a missing report shows up later as a
// column with no rows.
std::string readAll(const fs::path& p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

// Exit status; standard error in `err`.
int runSim(const std::string& args, const fs::path& errFile, std::string& err) {
    // The shell splits args into words, so a path inside it must hold no spaces or shell
    // characters; only errFile is quoted. The redirection empties errFile first, so several runs
    // can share one.
    const std::string cmd = kSim + " " + args + " >/dev/null 2>'" + errFile.string() + "'";
    const int status = std::system(cmd.c_str());
    err = readAll(errFile);
    // system() returns a wait status, not the exit code itself. Anything but a normal exit becomes
    // -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimTable, DoubledUpgradePricesFromAFileBuyFewerWeaponSteps) {
    BalanceTables dear = ShippedBalanceTables();
    std::string error;
    ASSERT_TRUE(pelko::sim::applyTablesFile(kDearUpgrades, dear, error)) << error;
    const BalanceTables& shipped = ShippedBalanceTables();
    for (int w = 0; w < 4; ++w) {
        // Entry 0 is the price of the weapon itself and must stay as shipped; entries 1 to 4 are
        // the upgrade steps, each exactly doubled.
        EXPECT_EQ(dear.weaponCost[w][0], shipped.weaponCost[w][0]) << "weapon " << w << "'s price";
        for (int l = 1; l < 5; ++l)
            EXPECT_EQ(dear.weaponCost[w][l], 2 * shipped.weaponCost[w][l]) << w << "." << l;
    }

    const engine::TempFolder folder("pelko-sim-table");
    ASSERT_TRUE(folder.ok());
    const fs::path a = folder.file("shipped"), b = folder.file("dear"), e = folder.file("err");
    std::string err;
    // Both runs take the same days and seed, so the tables are the only difference between the two
    // reports.
    ASSERT_EQ(runSim("--days 3 --seed 5 --out " + a.string(), e, err), 0) << err;
    ASSERT_EQ(runSim("--days 3 --seed 5 --out " + b.string() + " --tables " + kDearUpgrades, e, err), 0)
        << err;
    const std::string csv = readAll(a / "report.csv"), dearCsv = readAll(b / "report.csv");

    const std::vector<long long> steps = column(csv, "weapon_levels"),
                                 dearSteps = column(dearCsv, "weapon_levels");
    const std::vector<long long> spent = column(csv, "money_spent"),
                                 dearSpent = column(dearCsv, "money_spent");
    // The row by row loop below indexes both lists with one counter, and back() needs a row in
    // each: equal sizes and a non-empty first list cover both.
    ASSERT_EQ(steps.size(), dearSteps.size());
    ASSERT_FALSE(steps.empty());
    // Weapon 1 is owned from the start: what is above 1 was bought.
    EXPECT_GT(steps.back(), 1) << "the shipped game's player bought no weapon";
    EXPECT_LT(dearSteps.back(), steps.back());
    // Equality is allowed here because early rows may come before any purchase; only the last row
    // has to be strictly lower.
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_LE(dearSteps[i], steps[i]) << "row " << i;
    // Compares money spent per step bought: 3000 spent at a level count of 4 is 3000 / 3 = 1000.
    // The max keeps the divisor at 1 if the dear run bought nothing.
    EXPECT_GT(
        static_cast<double>(dearSpent.back()) / static_cast<double>(std::max(dearSteps.back() - 1, 1LL)),
        static_cast<double>(spent.back()) / static_cast<double>(steps.back() - 1));
}

TEST(SimTable, JsonAndCsvNameTheSameCellsInEveryShape) {
    struct Case {
        const char* name;
        bool json;
        const char* text;
    };
    // Each case sets the same six cells. The list forms replace a whole row, so their other
    // entries must repeat the shipped values: if those change in weaponCost row 2 or in the food
    // row of neetCreateParam 6, the lists here must follow. The CSV case also covers a header, a
    // comment, a blank line and a space after the comma.
    const Case cases[] = {
        {"dotted", true, R"({"weaponCost.2.3": 7000, "neetParam.4.life": 9, "neetCreateParam.6.food.1": false,
                             "levelUpExp.98": 600, "createTiming": 20, "offlineArrivalSeconds": 12.5})"},
        {"nested", true, R"({"weaponCost": {"2": {"3": 7000}}, "neetParam": {"4": {"life": 9}},
                             "neetCreateParam": {"6": {"food": {"1": false}}}, "levelUpExp": {"98": 600},
                             "createTiming": 20, "offlineArrivalSeconds": 12.5})"},
        {"row as a list", true, R"({"weaponCost": {"2": [1000, 1500, 3000, 7000, 15000]},
                                    "neetParam.4": {"life": 9}, "neetCreateParam.6.food": [false, false, false, true, false],
                                    "levelUpExp.98": 600, "createTiming": 20, "offlineArrivalSeconds": 12.5})"},
        {"csv", false,
         "cell,value\n# a comment\nweaponCost.2.3,7000\nneetParam.4.life, 9\n"
         "neetCreateParam.6.food.1,false\nlevelUpExp.98,600\ncreateTiming,20\n\n"
         "offlineArrivalSeconds,12.5\n"},
    };
    BalanceTables want = ShippedBalanceTables();
    // Numbers in a cell's name are the array's own indexes, counted from 0: weaponCost.2.3 is
    // weaponCost[2][3].
    want.weaponCost[2][3] = 7000;
    want.neetParam[4].life = 9;
    want.neetCreateParam[6].food[1] = false;
    want.levelUpExp[98] = 600;
    want.createTiming = 20;
    // 12.5 has an exact binary form, so comparing it with the parsed value needs no tolerance.
    want.offlineArrivalSeconds = 12.5f;
    ASSERT_TRUE(ShippedBalanceTables().neetCreateParam[6].food[1]) << "the case would not change the cell";
    for (const Case& c : cases) {
        // A fresh copy for each case, so a cell one shape failed to set cannot be left over from
        // the shape before.
        BalanceTables t = ShippedBalanceTables();
        std::string error;
        ASSERT_TRUE(pelko::sim::applyTablesText(c.text, c.json, t, error)) << c.name << ": " << error;
        EXPECT_TRUE(t == want) << c.name;
    }
}

TEST(SimTable, ABadCellIsRefusedByNameAndNothingChanges) {
    struct Case {
        const char* text;
        bool json;
        const char* error;
    };
    // Messages are compared word for word, so rewording one in the loader means changing it here.
    // Several range cases sit just past a limit, such as 28801 against 28800. In the first CSV
    // case a good line comes before the bad one, which catches a loader that stores cells as it
    // reads, as long as the shipped cell is not already 1000.
    const Case cases[] = {
        {R"({"weaponCost.9.1": 5})", true, "unknown cell weaponCost.9.1"},
        {R"({"weaponPrice": {"1": 5}})", true, "unknown cell weaponPrice"},
        {R"({"neetParam.3.lives": 5})", true, "unknown cell neetParam.3.lives"},
        {R"({"weaponCost.1": 5})", true, "weaponCost.1 is a table of 5 entries, not one value"},
        {R"({"weaponCost": {"1": [1, 2]}})", true, "weaponCost.1 wants a list of 5, not 2"},
        {R"({"weaponCost.1.1": [1]})", true, "weaponCost.1.1 is one value, not a list"},
        {R"({"neetParam": {"3": [1, 2]}})", true, "neetParam.3 is a record: give its fields by name"},
        {R"({"weaponCost.1.2": -5})", true, "weaponCost.1.2 must be between 0 and 99999, not -5"},
        {R"({"neetParam.0.life": 0})", true, "neetParam.0.life must be between 1 and 9999, not 0"},
        {R"({"foodDuration.4": 28801})", true, "foodDuration.4 must be between 1 and 28800, not 28801"},
        {R"({"levelUpExp.0": 5})", true, "unknown cell levelUpExp.0"},
        {R"({"levelUpExp.10": 2.5})", true, "levelUpExp.10 wants a whole number, not 2.5"},
        {R"({"createTiming": "10"})", true, "createTiming wants a number"},
        {R"({"createTiming": 0})", true, "createTiming must be between 1 and 3600, not 0"},
        {R"({"soulValue": -1})", true, "soulValue must be between 0 and 9999, not -1"},
        {R"({"neetCreateParam.1.food.2": 3})", true, "neetCreateParam.1.food.2 wants true or false"},
        {R"([1, 2])", true, "the tables file must be an object of cells"},
        {R"({"createTiming": )", true, "not valid JSON"},
        {"weaponCost.1.1,1000\nneetParam.2.life,x\n", false, "neetParam.2.life wants a number, not x"},
        {"weaponCost.1.1,1000,2\n", false, "line 1: want cell,value"},
        {"weaponCost.1,1000\n", false, "weaponCost.1 is a table of 5 entries, not one value"},
    };
    for (const Case& c : cases) {
        BalanceTables t = ShippedBalanceTables();
        std::string error;
        EXPECT_FALSE(pelko::sim::applyTablesText(c.text, c.json, t, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(t == ShippedBalanceTables()) << "changed by a refused file: " << c.text;
    }

    // The program: exit 2, one line on standard error naming the file and the cell, no report.
    const engine::TempFolder folder("pelko-sim-table-bad");
    ASSERT_TRUE(folder.ok());
    const fs::path file = folder.file("bad.json"), out = folder.file("out");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program opens it.
    std::ofstream(file) << R"({"weaponCost": {"1": {"2": -5}}})";
    std::string err;
    EXPECT_EQ(
        runSim("--days 1 --out " + out.string() + " --tables " + file.string(), folder.file("err"), err), 2);
    EXPECT_EQ(err, "pelko-sim: " + file.string() + ": weaponCost.1.2 must be between 0 and 99999, not -5\n");
    // The output folder was never made here, so its absence shows that the refusal came before any
    // output.
    EXPECT_FALSE(fs::exists(out));
}

TEST(SimBatch, RunsSpreadOverProcessesGiveTheSameRunsInOrder) {
    pelko::sim::SimOptions o;
    o.days = 1;
    o.visitsPerDay = 2;
    o.minutesPerVisit = 1;
    o.runs = 3;
    o.seed = 7;
    std::vector<pelko::sim::SimRun> serial, spread;
    std::string error;
    ASSERT_TRUE(pelko::sim::runBatch(o, serial, error)) << error;
    // Three runs over two jobs cannot be shared out evenly, so the results have to be put back in
    // run order rather than simply arriving in it.
    o.jobs = 2;
    ASSERT_TRUE(pelko::sim::runBatch(o, spread, error)) << error;
    ASSERT_EQ(serial.size(), 3u);
    ASSERT_EQ(spread.size(), 3u);
    for (size_t k = 0; k < serial.size(); ++k) {
        EXPECT_EQ(pelko::sim::encodeRun(spread[k]), pelko::sim::encodeRun(serial[k])) << "run " << k + 1;
        // Each run's seed is the batch's seed plus its index: 7, 8 and 9. This also catches runs
        // that agree between the batches but are out of order in both.
        EXPECT_EQ(spread[k].rows.at(0).seed, 7 + k);
    }
}

}  // namespace
