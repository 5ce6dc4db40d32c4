/*
 * Keeps one process-wide list of asset names behind a mutex; a linear search drops repeats, so a
 * name is logged once until the list is cleared.
 */
#include "engine/core/Missing.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& names() {
    static std::vector<std::string> v;
    return v;
}
}  // namespace

void reportMissingAsset(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(mutex());
        auto& v = names();
        if (std::find(v.begin(), v.end(), name) != v.end()) return;
        v.push_back(name);
    }
    // Outside the block above, so log() takes its own mutex without this one held.
    log("assets", "missing asset: %s", name.c_str());
}

const std::vector<std::string>& missingAssets() {
    return names();
}

void clearMissingAssets() {
    std::lock_guard<std::mutex> lock(mutex());
    names().clear();
}

}  // namespace engine
