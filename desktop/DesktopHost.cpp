#include "desktop/DesktopHost.h"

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
    // A desktop may always use the network (the feed asks).
    define("jp/co/vandu/pelko/UtilImpl", "isEnableUseNetwork", "()Z",
           [](const std::vector<engine::HostValue>&) -> engine::HostValue { return true; });
}

std::vector<std::string> DesktopHost::takeCommands() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.swap(commands_);
    return out;
}

}  // namespace pelko
