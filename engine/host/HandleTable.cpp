#include "engine/host/HandleTable.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {

int32_t HandleTableBase::nextHandle() {
    // Positive ints only: the host's logs print them as 0x%08x and some hosts keep them in signed
    // fields. 2^31 handles outlast any process.
    static std::atomic<int32_t> next{1};
    int32_t h = next.fetch_add(1, std::memory_order_relaxed);
    return h > 0 ? h : kNull;
}

void HandleTableBase::logUnknown(const char* kind, int32_t handle) {
    engine::log("host", "unknown or released %s handle 0x%08x ignored", kind, static_cast<unsigned>(handle));
}

}  // namespace engine
