// A dearer table moves the curves the right way: this program's game has every weapon price
// doubled (its weapon window is built with PELKO_WEAPON_PRICE_FACTOR=2); the same player on the
// same seed, run by the shipped pelko-sim, buys more weapon steps.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/TempFolder.h"
#include "state/GameManager.h"
#include "tools/sim/Report.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/Simulator.h"
#include "ui/CWeaponWindow.h"

namespace {

namespace fs = std::filesystem;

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
    size_t c = 0;
    while (c < head.size() && head[c] != name) ++c;
    std::vector<long long> out;
    if (c == head.size()) return out;
    while (std::getline(s, line)) out.push_back(std::stoll(split(line).at(c)));
    return out;
}

TEST(SimTable, DoubledWeaponPricesBuyFewerWeaponSteps) {
    ASSERT_EQ(CWeaponWindow::GetCost(GameManager::TYPE_B, 0), 2 * weaponCost[GameManager::TYPE_B][0])
        << "this program's game does not have the doubled prices";
    pelko::sim::SimOptions o;
    o.days = 3;
    o.out = "unused";
    const uint32_t seed = 5;

    const engine::TempFolder folder("pelko-sim-table");
    ASSERT_TRUE(folder.ok());
    const fs::path out = folder.file("out");
    const std::string cmd =
        std::string(PELKO_SIM_PROGRAM) + " --days 3 --seed 5 --out " + out.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::stringstream shipped;
    shipped << std::ifstream(out / "report.csv").rdbuf();
    const std::string dear = pelko::sim::csvText({pelko::sim::Simulator(o).run(1, seed)});

    const std::vector<long long> steps = column(shipped.str(), "weapon_levels");
    const std::vector<long long> dearSteps = column(dear, "weapon_levels");
    const std::vector<long long> spent = column(shipped.str(), "money_spent");
    const std::vector<long long> dearSpent = column(dear, "money_spent");
    ASSERT_EQ(steps.size(), dearSteps.size());
    ASSERT_FALSE(steps.empty());
    // Weapon 1 is owned from the start: what is above 1 was bought.
    EXPECT_GT(steps.back(), 1) << "the shipped game's player bought no weapon";
    EXPECT_LT(dearSteps.back(), steps.back());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_LE(dearSteps[i], steps[i]) << "row " << i;
    // Each step costs more: more money went per step bought.
    EXPECT_GT(
        static_cast<double>(dearSpent.back()) / static_cast<double>(std::max(dearSteps.back() - 1, 1LL)),
        static_cast<double>(spent.back()) / static_cast<double>(steps.back() - 1));
}

}  // namespace
