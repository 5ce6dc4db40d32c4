#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Types.h"

namespace engine {

class Texture2D;

// A sheet frame as a sprite shows it; the texture is the cache's, retained by the sprite.
struct FramePicture {
    Texture2D* texture = nullptr;
    Rect rect;  // x, y from the texture's top left; w × h unrotated
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// What the core asks of the asset module, which is built above it: the frame loop and the
// director's purge reach the caches, and sprites resolve names, without the core including
// the asset module's headers. Whoever puts the engine together installs them (installAssetHooks).
class AssetHooks {
public:
    virtual ~AssetHooks() = default;
    // A frame of the loaded sheets by name.
    virtual bool findFrame(const std::string& name, FramePicture& out) = 0;
    // A picture file through the search paths (cached); null, reported missing, when none.
    virtual Texture2D* loadPicture(const std::string& name) = 0;
    // Start of every frame, after the main-thread queue: asynchronous loads complete here.
    virtual void frameStarted() = 0;
    // Changes whenever a name may resolve to another picture: frames added or removed, the
    // search paths changed, the texture cache emptied.
    virtual uint64_t generation() const = 0;
    // The director's purge, once the scene's nodes are gone: workers joined, caches emptied.
    virtual void purge() = 0;
};

void setAssetHooks(AssetHooks* hooks);
AssetHooks* assetHooks();

}  // namespace engine
