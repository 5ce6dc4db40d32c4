#pragma once

#include <string>

#include "actors/BalanceTables.h"

namespace pelko::sim {

// Cells of the balance tables overridden from a file, for one run of the simulator. A cell is
// named by its table and indexes, dot-separated, each index the table's own array index
// ("weaponCost.1.2", "neetParam.3.life", "levelUpExp.10", "createTiming"). JSON gives cells by
// such names or nested ({"weaponCost": {"1": {"2": 5000}}}, a list for a whole row); CSV gives one
// "cell,value" per line. Anything unknown, of the wrong shape or out of range is refused with one
// line naming the cell, and `tables` is then left as it was.
bool applyTablesText(const std::string& text, bool json, BalanceTables& tables, std::string& error);
// The format by the name's ending (.json, .csv), else by the first character.
bool applyTablesFile(const std::string& path, BalanceTables& tables, std::string& error);

}  // namespace pelko::sim
