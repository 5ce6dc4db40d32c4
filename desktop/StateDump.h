#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelko {

// The state dump as JSON, keys in their fixed order. finite is cleared when the state holds a
// NaN or an infinity (the text is then not a valid dump).
std::string buildStateDump(const std::vector<std::string>& hostCommands, bool& finite);

// A local notification scheduled and not cancelled.
struct DumpNotification {
    int tag = 0;
    std::string message;
    int64_t dueClock = 0;
};
std::string buildStateDump(const std::vector<std::string>& hostCommands,
                           const std::vector<DumpNotification>& notifications, bool& finite);

}  // namespace pelko
