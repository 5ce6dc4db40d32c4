#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace pelko {

// The desktop's host application: it answers the calls a phone's host would take and records
// every command sent to it, for the dump.
class DesktopNotifications;

class DesktopHost : public engine::InProcessHost {
public:
    DesktopHost();
    std::vector<std::string> takeCommands();
    // Answers the local-notification host calls (intervals in seconds of the game's clock).
    void useNotifications(DesktopNotifications* notifications);

private:
    std::mutex mutex_;
    std::vector<std::string> commands_;
};

}  // namespace pelko
