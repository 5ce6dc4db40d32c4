#pragma once

#include <string>
#include <vector>

namespace engine {

// Every picture or sound asked for and not found, once each, in the order first asked.
void reportMissingAsset(const std::string& name);
const std::vector<std::string>& missingAssets();
void clearMissingAssets();

}  // namespace engine
