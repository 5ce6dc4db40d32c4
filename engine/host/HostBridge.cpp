/*
 * Routes calls to the host's static methods through one installed bridge, falling back to an empty
 * in-process host. InProcessHost finds its handlers by a key joined from class, method and
 * signature, so overloads stay apart, and answers unknown calls with the default for the return
 * type.
 */
#include "engine/host/HostBridge.h"

namespace engine {
namespace {
// Not owned: whoever installs a bridge must keep it alive while it is set.
HostBridge* current = nullptr;
std::string keyOf(const std::string& cls, const std::string& method, const std::string& sig) {
    return cls + "." + method + sig;
}
}  // namespace

HostBridge* HostBridge::get() {
    // With no host installed every lookup fails, so every call is skipped.
    static InProcessHost empty;
    // Never null, so callers needn't check; set(nullptr) brings back the empty host.
    return current ? current : &empty;
}

void HostBridge::set(HostBridge* bridge) {
    current = bridge;
}

HostValue HostBridge::defaultFor(const std::string& sig) {
    // The return type follows the last parenthesis: "(Ljava/lang/String;)Z" leaves "Z", which
    // gives false.
    auto close = sig.rfind(')');
    std::string ret = close == std::string::npos ? "" : sig.substr(close + 1);
    if (ret == "Z") return false;
    if (ret == "I") return 0;
    if (ret == "F") return 0.0f;
    if (ret == "Ljava/lang/String;") return std::string();
    // Void, other types and a signature without a parenthesis all give the empty value.
    return std::monostate{};
}

void InProcessHost::define(const std::string& cls, const std::string& method, const std::string& sig,
                           Handler handler) {
    // Defining the same key again replaces the handler.
    handlers_[keyOf(cls, method, sig)] = std::move(handler);
}

void InProcessHost::undefine(const std::string& cls, const std::string& method, const std::string& sig) {
    handlers_.erase(keyOf(cls, method, sig));
}

bool InProcessHost::lookupStatic(const std::string& cls, const std::string& method, const std::string& sig) {
    return handlers_.count(keyOf(cls, method, sig)) != 0;
}

HostValue InProcessHost::callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                                    const std::vector<HostValue>& args) {
    auto it = handlers_.find(keyOf(cls, method, sig));
    if (it == handlers_.end()) return defaultFor(sig);
    return it->second(args);
}

}  // namespace engine
