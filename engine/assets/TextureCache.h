#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Renderer.h"

namespace engine {

class Texture2D;

// Pictures by resolved path, decoded through the backend. Async loads decode on two workers (two
// large sheets at once) and complete on the main thread in request order.
// Connects the caches to the core's frame loop, purge and sprites (see AssetHooks). Called by
// whoever puts the engine together (HeadlessShell, ActivityDriver, a fixture without a shell)
// before the first frame; calling it again is harmless.
void installAssetHooks();

class TextureCache {
public:
    static TextureCache* getInstance();
    ~TextureCache();

    // Name through the search paths (or a full path). Null, logged once, when not found.
    Texture2D* addImage(const std::string& name);
    void addImageAsync(const std::string& name, std::function<void(Texture2D*)> callback);
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeAllTextures();
    // Changes whenever the cache is emptied: a name asked for again may give another texture.
    uint64_t getGeneration() const { return generation_; }

    // Replays: an async load completes exactly N frames after it was requested (0 = as soon as
    // the worker is done). Counted by the director's frames.
    void setLoadDelayFrames(int frames) { loadDelayFrames_ = frames; }
    // Called once a frame on the main thread (from the director's loop).
    void processAsyncCompletions();
    void waitForWorker();

private:
    struct Request {
        uint64_t id;
        std::string name;
        std::string path;
        std::function<void(Texture2D*)> callback;
        uint64_t requestFrame;
        bool taken = false;  // a worker decodes it
        bool decoded = false;
        bool ok = false;
        ImageData image;
    };
    Texture2D* makeTexture(const std::string& path, const ImageData& image);
    void decodeFailed(const std::string& name, const std::string& path);
    void workerLoop();

    std::map<std::string, Texture2D*> textures_;  // by resolved path, retained
    // Pictures already loaded, by the name they were asked for: no file lookup for a sprite
    // created again by name. Forgotten when the search paths change.
    std::unordered_map<std::string, Texture2D*> byName_;
    uint64_t byNameGeneration_ = 0;
    uint64_t generation_ = 0;
    std::set<std::string> undecodable_;  // by resolved path, logged once
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Request*> pending_;  // in request order
    // pending_'s size, read without the lock: most frames have no load to finish.
    std::atomic<size_t> pendingCount_{0};
    std::vector<std::thread> workers_;
    bool stop_ = false;
    uint64_t nextId_ = 0;
    int loadDelayFrames_ = 0;
};

}  // namespace engine
