#pragma once

#include <string>

// Schedules and cancels the host's local notifications. The interval's unit is the host's; a
// notification is known by the tag its caller picks.
class LocalNotification {
public:
    static void show(std::string message, int interval, int tag);
    static void cancel(int tag);
};

// The host class both calls go to.
inline constexpr const char* LOCAL_NOTIFICATION_CLASS = "jp/co/vandu/pelko/adaptors/LocalNotification";
