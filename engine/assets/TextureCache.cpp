/*
 * Loads pictures into textures keyed by resolved path and holds one reference to each until the
 * cache is emptied. A synchronous load decodes and makes its texture within the call. An
 * asynchronous one queues a request that a worker decodes; the main thread then makes the texture
 * and runs the callback, working from the front of the queue. mutex_ guards the queue, while the
 * texture maps have no lock and belong to the main thread.
 */
#include "engine/assets/TextureCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/AssetHooks.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Missing.h"

namespace engine {

namespace {

// The caches as the core reaches them (frame loop, purge, sprites by name).
class CacheHooks : public AssetHooks {
public:
    bool findFrame(const std::string& name, FramePicture& out) override {
        const SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!f) return false;
        out.texture = f->texture;
        out.rect = f->rect;
        out.rotated = f->rotated;
        out.offset = f->offset;
        out.originalSize = f->originalSize;
        return true;
    }
    Texture2D* loadPicture(const std::string& name) override {
        return TextureCache::getInstance()->addImage(name);
    }
    void frameStarted() override { TextureCache::getInstance()->processAsyncCompletions(); }
    // The sum moves when one of the three counters goes up, so a caller need compare a single
    // number.
    uint64_t generation() const override {
        return SpriteFrameCache::getInstance()->getGeneration() +
               TextureCache::getInstance()->getGeneration() + FileUtils::getInstance()->getSearchGeneration();
    }
    // Workers are joined first, which also drops queued loads without their callbacks, and frames
    // go before the textures they point to.
    void purge() override {
        TextureCache::getInstance()->waitForWorker();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
};

}  // namespace

void installAssetHooks() {
    static CacheHooks hooks;
    if (assetHooks() != &hooks) setAssetHooks(&hooks);
}

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

TextureCache::~TextureCache() {
    waitForWorker();
    removeAllTextures();
}

Texture2D* TextureCache::makeTexture(const std::string& path, const ImageData& image) {
    GraphicsBackend* b = Director::getInstance()->getBackend();
    void* handle = b ? b->createTexture(image) : nullptr;
    auto* t = new Texture2D(path, image.width, image.height, handle);
    textures_[path] = t;  // the cache keeps the initial reference
    return t;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    // A name can lead to another file once the search paths change, so the shortcut by name starts
    // over; textures_ is keyed by path and stays valid.
    if (byNameGeneration_ != files->getSearchGeneration()) {
        byName_.clear();
        byNameGeneration_ = files->getSearchGeneration();
    }
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    std::string path = files->fullPathForFilename(name);
    if (path.empty()) {
        reportMissingAsset(name);
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) {
        byName_.emplace(name, it->second);
        return it->second;
    }
    if (undecodable_.count(path)) return nullptr;
    GraphicsBackend* b = Director::getInstance()->getBackend();
    ImageData image;
    if (!b || !b->decodeImage(path, image)) {
        decodeFailed(name, path);
        return nullptr;
    }
    b->prepareImage(image);
    Texture2D* t = makeTexture(path, image);
    byName_.emplace(name, t);
    return t;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    // An unresolved name gives an empty path, which is never a key here, so the result is null.
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::decodeFailed(const std::string& name, const std::string& path) {
    // A sprite re-created every frame from a broken file must not flood the log.
    if (!undecodable_.insert(path).second) return;
    log("assets", "cannot decode picture %s", path.c_str());
    reportMissingAsset(name);
}

void TextureCache::removeAllTextures() {
    // Gives back the reference held since makeTexture. Emptying undecodable_ below lets a broken
    // file be tried and logged again.
    for (auto& [path, t] : textures_) t->release();
    textures_.clear();
    byName_.clear();
    undecodable_.clear();
    ++generation_;
}

void TextureCache::addImageAsync(const std::string& name, std::function<void(Texture2D*)> callback) {
    auto* r = new Request();
    r->name = name;
    r->path = FileUtils::getInstance()->fullPathForFilename(name);
    r->callback = std::move(callback);
    r->requestFrame = Director::getInstance()->getFrameCount();
    std::lock_guard<std::mutex> lock(mutex_);
    r->id = nextId_++;
    pending_.push_back(r);
    pendingCount_.store(pending_.size(), std::memory_order_relaxed);
    constexpr size_t kWorkers = 2;
    // Workers start on demand: the first request starts one, the second another, later ones none
    // until waitForWorker has cleared the list.
    if (workers_.size() < kWorkers) workers_.emplace_back([this] { workerLoop(); });
    cv_.notify_all();
}

void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Request* next = nullptr;
        for (Request* r : pending_)
            if (!r->taken) {
                next = r;
                break;
            }
        // stop_ is checked only when no untaken request is left, so stopping still decodes the
        // whole queue.
        if (!next) {
            if (stop_) return;
            cv_.wait(lock);
            continue;
        }
        // Marked under the lock so the other worker skips it. The request stays in pending_, and
        // the pointer stays valid while unlocked, because it is deleted only after decoded is set
        // or the workers are joined.
        next->taken = true;
        std::string path = next->path;
        lock.unlock();
        ImageData image;
        bool ok = false;
        GraphicsBackend* b = Director::getInstance()->getBackend();
        if (!path.empty() && b) ok = b->decodeImage(path, image);
        if (ok) b->prepareImage(image);
        lock.lock();
        next->image = std::move(image);
        next->ok = ok;
        next->decoded = true;
        cv_.notify_all();
    }
}

void TextureCache::processAsyncCompletions() {
    // Requests are made on this thread, so one made before this frame is counted here.
    if (pendingCount_.load(std::memory_order_relaxed) == 0) return;
    uint64_t frame = Director::getInstance()->getFrameCount();
    for (;;) {
        Request* r = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (pending_.empty()) return;
            r = pending_.front();
            if (loadDelayFrames_ > 0) {
                // With a delay of 3, a request made at frame 10 is left alone at frames 11 and 12
                // and completed at 13; later requests wait behind it.
                if (frame - r->requestFrame < static_cast<uint64_t>(loadDelayFrames_)) return;
                // Replays: the load is due now, so wait for the worker rather than for luck.
                cv_.wait(lock, [r] { return r->decoded; });
            } else if (!r->decoded) {
                return;
            }
            // Taken off before the lock ends, so the callback below may call addImageAsync, which
            // locks mutex_ itself.
            pending_.pop_front();
            pendingCount_.store(pending_.size(), std::memory_order_relaxed);
        }
        Texture2D* tex = nullptr;
        if (r->path.empty()) {
            reportMissingAsset(r->name);
        } else if (auto it = textures_.find(r->path); it != textures_.end()) {
            // An earlier request or addImage may have loaded the same path meanwhile; that texture
            // is used and the newly decoded pixels are dropped.
            tex = it->second;
        } else if (r->ok) {
            tex = makeTexture(r->path, r->image);
        } else {
            decodeFailed(r->name, r->path);
        }
        if (r->callback) r->callback(tex);
        delete r;
    }
}

void TextureCache::waitForWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        cv_.notify_all();
    }
    // Joined without the lock, which the workers need to finish.
    for (std::thread& w : workers_) w.join();
    workers_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    for (Request* r : pending_) delete r;
    pending_.clear();
    pendingCount_.store(0, std::memory_order_relaxed);
    // Lets workers started by a later addImageAsync wait for work instead of ending at an idle
    // queue.
    stop_ = false;
}

}  // namespace engine
