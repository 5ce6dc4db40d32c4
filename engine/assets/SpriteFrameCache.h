#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class Texture2D;

// One frame of a sheet. rect is the region in the texture; when rotated, the picture is stored
// turned 90° clockwise, so the region is rect.size swapped. size fields are unrotated.
struct SpriteFrame {
    std::string name;
    Texture2D* texture = nullptr;  // retained by the cache
    Rect rect;                     // x, y from the texture's top left; w × h unrotated
    bool rotated = false;
    Vec2 offset;  // trimmed centre minus original centre, y up
    Size originalSize;
};

// A sheet as read from its plist, before any texture is attached.
struct SheetData {
    struct Frame {
        std::string name;
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size originalSize;
    };
    int format = 0;
    std::string textureFileName;  // metadata.textureFileName, may be empty
    Size textureSize;             // metadata.size when present
    std::vector<Frame> frames;    // aliases appear as frames of their own
};

// Parses a TexturePacker cocos2d plist (formats 0–3). False with a reason on malformed input.
bool parseSpriteSheet(const std::string& plistText, SheetData& out, std::string& error);

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Reads the plist through the search paths and its texture (metadata.textureFileName beside
    // the plist, else the plist's name with .png). A malformed sheet logs and loads nothing.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    const SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isPlistLoaded(const std::string& plist) const;
    void removeSpriteFrames();
    // Changes whenever frames are added, replaced or removed.
    uint64_t getGeneration() const { return generation_; }

private:
    bool addParsed(const std::string& plist, const SheetData& sheet, Texture2D* texture);
    // Looked up by name for every frame a sprite changes to; nodes keep the frames handed out.
    std::unordered_map<std::string, SpriteFrame> frames_;
    std::vector<std::string> loaded_;
    uint64_t generation_ = 0;
};

}  // namespace engine
