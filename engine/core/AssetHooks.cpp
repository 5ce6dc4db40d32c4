#include "engine/core/AssetHooks.h"

#include <atomic>

namespace engine {

namespace {
// Constant-initialised, so the asset module may install its hooks from a static initialiser.
std::atomic<AssetHooks*> g_hooks{nullptr};
}  // namespace

void setAssetHooks(AssetHooks* hooks) {
    g_hooks.store(hooks, std::memory_order_release);
}

AssetHooks* assetHooks() {
    return g_hooks.load(std::memory_order_acquire);
}

}  // namespace engine
