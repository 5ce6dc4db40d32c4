// The placeholder pack the `assets` target builds, loaded for tests and benches as the launch
// finds its files.
#pragma once

#include <string>

#include "app/GameApplication.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"

namespace placeholder_pack {

// The sheets the launch's scenes take their frames from.
inline constexpr const char* kSheets[] = {"pelko.plist", "Texture1.plist", "Texture2.plist"};

// Points the file lookup at the pack folder with the launch's search folders and loads the
// sheets; false at the first sheet that does not load. The backends should be set first: a
// sheet loads its texture.
inline bool Load(const std::string& root) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root);
    files->setSearchPaths(GameApplication::SearchPaths());
    for (const char* sheet : kSheets)
        if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) return false;
    return true;
}

}  // namespace placeholder_pack
