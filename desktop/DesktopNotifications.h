#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace pelko {

// The desktop's local notifications, as the host class of a phone keeps them: each is due a
// number of seconds after it was scheduled and stays until cancelled. With a desktop session the
// due ones are shown through the desktop's notification service (logged when there is none);
// headless they are only recorded, for the dump.
class DesktopNotifications {
public:
    struct Entry {
        int tag = 0;
        std::string message;
        int64_t dueClock = 0;  // wall-clock seconds
        bool shown = false;
    };

    explicit DesktopNotifications(bool desktopSession);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // A tag already scheduled is replaced.
    void schedule(int tag, const std::string& message, int64_t dueClock);
    void cancel(int tag);
    // Shows what is due at `now` (desktop session only).
    void poll(int64_t now);
    std::vector<Entry> entries() const;

private:
    struct Impl;
    Impl* impl_;
    bool desktop_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace pelko
