#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace pelko {

class DesktopNotifications;
class StandInVideo;

// The desktop's host application: it answers the calls a phone's host would take and records
// every command sent to it, for the dump. "ShowVideo" plays a stand-in video that ends with code
// 1; "Quit" asks (or takes the given answer) and sends code 50 on yes; the rest is logged. Its
// answers go through the same export the phone's host calls.
class DesktopHost : public engine::InProcessHost {
public:
    DesktopHost();
    ~DesktopHost() override;
    std::vector<std::string> takeCommands();
    // Answers the local-notification host calls (intervals in seconds of the game's clock).
    void useNotifications(DesktopNotifications* notifications);

    // "Quit" answered without asking anyone (tests).
    void setQuitAnswer(std::optional<bool> answer) { quitAnswer_ = answer; }
    // Asks a person at the window; true for yes. Without it and without an answer, "Quit" is only
    // recorded.
    void setQuitAsker(std::function<bool()> ask) { askQuit_ = std::move(ask); }

    // Seconds left of the stand-in video while it plays.
    std::optional<float> videoRemaining() const;
    // Lets go of a video still playing (the run is over; the scene goes next).
    void stopVideo();

private:
    void answer(const std::string& command);
    void startVideo();

    std::mutex mutex_;
    std::vector<std::string> commands_;
    std::optional<bool> quitAnswer_;
    std::function<bool()> askQuit_;
    StandInVideo* video_ = nullptr;  // retained while it plays
};

}  // namespace pelko
