#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelko {

// The state dump as JSON, keys in their fixed order. finite is cleared when the state holds a
// NaN or an infinity (the text is then not a valid dump).

// A local notification scheduled and not cancelled.
struct DumpNotification {
    int tag = 0;
    std::string message;
    int64_t dueClock = 0;
};
// videoRemaining: the desktop host's stand-in video, while it plays.
std::string buildStateDump(const std::vector<std::string>& hostCommands,
                           const std::vector<DumpNotification>& notifications, bool& finite,
                           std::optional<float> videoRemaining = std::nullopt);
// The same without notifications or a video.
std::string buildStateDump(const std::vector<std::string>& hostCommands, bool& finite);

}  // namespace pelko
