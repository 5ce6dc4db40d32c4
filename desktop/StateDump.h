#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelko {

// The state dump as JSON, keys in their fixed order. finite is cleared when the state holds a
// NaN or an infinity (the text is then not a valid dump).
// videoRemaining: the desktop host's stand-in video, while it plays.
std::string buildStateDump(const std::vector<std::string>& hostCommands, bool& finite,
                           std::optional<float> videoRemaining = std::nullopt);

}  // namespace pelko
