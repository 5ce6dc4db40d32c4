#include "lumo/ads/AdHostCall.h"

namespace lumo {

bool callAdHost(const char* cls, const char* method, const char* sig,
                const std::vector<engine::HostValue>& args) {
    engine::HostBridge* host = engine::HostBridge::get();
    if (!host->lookupStatic(cls, method, sig)) return false;
    host->callStatic(cls, method, sig, args);
    return true;
}

}  // namespace lumo
