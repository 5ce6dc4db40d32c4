#pragma once

#include <string>
#include <vector>

namespace pelko {

// The state dump as JSON, keys in their fixed order. finite is cleared when the state holds a
// NaN or an infinity (the text is then not a valid dump).
std::string buildStateDump(const std::vector<std::string>& hostCommands, bool& finite);

}  // namespace pelko
