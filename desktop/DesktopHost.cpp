#include "desktop/DesktopHost.h"

#include "desktop/DesktopNotifications.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace pelko {

DesktopHost::DesktopHost() {
    define("jp/co/vandu/pelko/LumoMainActivity", "QivCallJava", "(Ljava/lang/String;)V",
           [this](const std::vector<engine::HostValue>& args) -> engine::HostValue {
               const std::string* command = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
               std::lock_guard<std::mutex> lock(mutex_);
               commands_.push_back(command ? *command : std::string());
               return std::monostate{};
           });
}

std::vector<std::string> DesktopHost::takeCommands() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.swap(commands_);
    return out;
}

}  // namespace pelko

namespace pelko {

void DesktopHost::useNotifications(DesktopNotifications* notifications) {
    const char* cls = "jp/co/vandu/pelko/adaptors/LocalNotification";
    define(cls, "showLocalNotification", "(Ljava/lang/String;II)V",
           [notifications](const std::vector<engine::HostValue>& args) -> engine::HostValue {
               if (args.size() == 3) {
                   const std::string* message = std::get_if<std::string>(&args[0]);
                   const int* interval = std::get_if<int>(&args[1]);
                   const int* tag = std::get_if<int>(&args[2]);
                   if (message && interval && tag)
                       notifications->schedule(*tag, *message, engine::Clock::now().seconds + *interval);
               }
               return std::monostate{};
           });
    define(cls, "cancelLocalNotification", "(I)V",
           [notifications](const std::vector<engine::HostValue>& args) -> engine::HostValue {
               if (args.size() == 1 && std::holds_alternative<int>(args[0])) notifications->cancel(std::get<int>(args[0]));
               return std::monostate{};
           });
}

}  // namespace pelko
