/*
 * Checks the texture cache: which names share a texture, what failing pictures give, and when and
 * on which thread asynchronous loads report back. A backend built on the null one can delay or
 * hold decodes, so a test controls when a worker finishes. Callbacks arrive while the main thread
 * runs frames, so the asynchronous tests request a load and then run frames, either a fixed number
 * or until a condition holds. Workers and the test meet in the backend, through its mutex and its
 * atomic counter.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Sprite.h"

namespace asset_test {
namespace {

using engine::Director;
using engine::Texture2D;
using engine::TextureCache;

// The null backend's sizes, with decoding slowed or held per file, on whatever thread asks.
class SlowBackend : public engine::NullGraphicsBackend {
public:
    // Notes the calling thread, looks up the delay and waits while held, all under the lock. The
    // sleep and the real decode come after it, so one slow file does not keep other threads or
    // hold() waiting. Failed decodes are counted too.
    bool decodeImage(const std::string& path, engine::ImageData& out) override {
        std::chrono::milliseconds delay{0};
        {
            std::unique_lock<std::mutex> lock(mutex_);
            decodeThreads_.push_back(std::this_thread::get_id());
            // Entries match by the end of the path, so a test can name a file without its folder.
            // If several match, the last in map order wins.
            for (const auto& [suffix, d] : delays_)
                if (path.size() >= suffix.size() &&
                    path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                    delay = d;
            // The wait gives up mutex_ while it sleeps, which lets hold(false) take it and wake
            // the thread.
            cv_.wait(lock, [this] { return !held_; });
        }
        std::this_thread::sleep_for(delay);
        bool ok = NullGraphicsBackend::decodeImage(path, out);
        decoded_.fetch_add(1);
        return ok;
    }
    void delay(const std::string& suffix, int ms) { delays_[suffix] = std::chrono::milliseconds(ms); }
    void hold(bool on) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = on;
        cv_.notify_all();
    }
    int decoded() const { return decoded_.load(); }
    std::vector<std::thread::id> decodeThreads() {
        std::lock_guard<std::mutex> lock(mutex_);
        return decodeThreads_;
    }

private:
    std::map<std::string, std::chrono::milliseconds> delays_;  // set before any load
    std::mutex mutex_;
    std::condition_variable cv_;
    bool held_ = false;
    std::vector<std::thread::id> decodeThreads_;
    std::atomic<int> decoded_{0};
};

class TextureCacheTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        Director::getInstance()->setBackend(&slow_);
    }
    void TearDown() override {
        // Ends the hold before the base class cleans up; a decode still waiting in decodeImage()
        // could otherwise never return.
        slow_.hold(false);
        AssetTest::TearDown();
    }
    // Frames until `done` or a generous wall-clock limit (a hung worker fails, not hangs).
    template <typename Pred>
    bool pumpUntil(Pred done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    SlowBackend slow_;
};

TEST_F(TextureCacheTest, PicturesAreCachedByTheFileTheyResolveTo) {
    write("a/hero.png", pngHeader(45, 31));
    write("hero.png", pngHeader(10, 10));
    engine::FileUtils::getInstance()->setSearchPaths({"a"});
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* t = cache->addImage("hero.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 45);
    EXPECT_EQ(t->getPixelsHigh(), 31);
    EXPECT_EQ(t->getPath(), dir_.file("a/hero.png"));
    EXPECT_EQ(cache->addImage("hero.png"), t);
    EXPECT_EQ(cache->addImage("a/hero.png"), t);  // another name of the same file
    EXPECT_EQ(cache->addImage(dir_.file("a/hero.png")), t);
    EXPECT_EQ(cache->getTextureForKey("hero.png"), t);
    // Four addImage() calls and one lookup by key, under three spellings of the name, cost a
    // single decode.
    EXPECT_EQ(slow_.decoded(), 1);
    // The bare name finds the folder on the search path first, so the root's file is asked for by
    // its full path.
    Texture2D* root = cache->addImage(dir_.file("hero.png"));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, t);
    EXPECT_EQ(root->getPixelsWide(), 10);
}

// Names are remembered with what they found, and forgotten when the search paths change: the
// same name then gives the other folder's picture, to the cache and to a sprite asking again.
TEST_F(TextureCacheTest, ANameFollowsTheSearchPaths) {
    write("a/hero.png", pngHeader(45, 31));
    write("b/hero.png", pngHeader(20, 10));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({"a"});
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage("hero.png");
    ASSERT_NE(a, nullptr);
    engine::Sprite* sprite = engine::Sprite::create("hero.png");
    sprite->retain();
    EXPECT_EQ(sprite->getContentSize(), engine::Size(45, 31));
    files->setSearchPaths({"b"});
    Texture2D* b = cache->addImage("hero.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPixelsWide(), 20);
    // The sprite already goes by this name, so setTexture() must look it up again and not stop
    // because the name is unchanged.
    sprite->setTexture("hero.png");
    EXPECT_EQ(sprite->getTexture(), b);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(20, 10));
    files->addSearchPath("a", true);
    // Placed in front of "b", folder "a" wins again. The first texture must still be cached: the
    // same pointer, not a second copy.
    EXPECT_EQ(cache->addImage("hero.png"), a);
    sprite->setTexture("hero.png");
    EXPECT_EQ(sprite->getTexture(), a);
    sprite->release();
}

TEST_F(TextureCacheTest, MissingAndBrokenPicturesLogOnceAndGiveNull) {
    write("broken.png", "this is text");
    TextureCache* cache = TextureCache::getInstance();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache->addImage("nowhere.png"), nullptr);
        EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    }
    // Six calls leave three lines: a failure is remembered, so later rounds give null again
    // without logging.
    EXPECT_EQ(logCount("nowhere.png"), 1u);
    EXPECT_EQ(logCount("broken.png"), 2u) << "one line for the failed decode, one for the missing asset";
    EXPECT_EQ(engine::missingAssets(), (std::vector<std::string>{"nowhere.png", "broken.png"}));
}

TEST_F(TextureCacheTest, AsyncLoadsCompleteOnTheMainThreadInRequestOrder) {
    write("slow.png", pngHeader(1, 2));
    write("fast.png", pngHeader(3, 4));
    write("broken.png", "text");
    slow_.delay("slow.png", 30);  // the first asked for is the last a naive pool would finish
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    std::vector<Texture2D*> textures;
    int offMain = 0;
    TextureCache* cache = TextureCache::getInstance();
    for (std::string name : {"slow.png", "missing.png", "fast.png", "broken.png", "slow.png"}) {
        // The name is copied because the loop variable is gone when the callback runs. The vectors
        // are captured by reference and have no lock, which relies on callbacks running on the
        // main thread; offMain checks that.
        cache->addImageAsync(name, [&, name](Texture2D* t) {
            if (std::this_thread::get_id() != mainThread) ++offMain;
            order.push_back(name);
            textures.push_back(t);
        });
    }
    EXPECT_TRUE(order.empty()) << "never inside the request";
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order,
              (std::vector<std::string>{"slow.png", "missing.png", "fast.png", "broken.png", "slow.png"}));
    EXPECT_EQ(offMain, 0);
    ASSERT_NE(textures[0], nullptr);
    EXPECT_EQ(textures[0]->getPixelsHigh(), 2);
    EXPECT_EQ(textures[1], nullptr);
    ASSERT_NE(textures[2], nullptr);
    EXPECT_EQ(textures[2]->getPixelsWide(), 3);
    EXPECT_EQ(textures[3], nullptr);
    // Asked for twice, slow.png is one texture, yet each request gets its own callback in its own
    // place.
    EXPECT_EQ(textures[4], textures[0]);
    EXPECT_EQ(cache->addImage("fast.png"), textures[2]) << "an async load fills the cache";
    EXPECT_EQ(engine::missingAssets(), (std::vector<std::string>{"missing.png", "broken.png"}));
    // The addImage("fast.png") above ran on the main thread, so a cache miss there would have left
    // the main thread's id in this list.
    for (std::thread::id id : slow_.decodeThreads()) EXPECT_NE(id, mainThread) << "decoding blocks the frame";
}

TEST_F(TextureCacheTest, WithALoadDelayEveryLoadCompletesExactlyThatManyFramesLater) {
    write("a.png", pngHeader(5, 5));
    write("b.png", pngHeader(6, 6));
    slow_.delay("b.png", 50);  // still on time: the frame that is due waits for it
    for (int delay : {1, 3}) {
        SCOPED_TRACE(delay);
        TextureCache::getInstance()->setLoadDelayFrames(delay);
        std::vector<std::pair<std::string, uint64_t>> done;  // name, frame it completed in
        auto record = [&](const std::string& name) {
            return [&, name](Texture2D* t) {
                EXPECT_NE(t, nullptr);
                done.emplace_back(name, Director::getInstance()->getFrameCount());
            };
        };
        frame();
        // Both requests are made while the frame counter reads `asked`: one between frames, one
        // by the game's code inside the next frame.
        const uint64_t asked = Director::getInstance()->getFrameCount();
        TextureCache::getInstance()->addImageAsync("b.png", record("b between frames"));
        engine::Scene* scene = engine::Scene::create();
        Director::getInstance()->runWithScene(scene);
        scene->scheduleOnce(
            [&](float) { TextureCache::getInstance()->addImageAsync("a.png", record("a in a frame")); }, 0.0f,
            "load");
        // Runs past the due frame, so a callback that came twice would show up as an extra entry.
        // With asked at 7 and a delay of 3, both entries must read 10, although b.png takes 50 ms
        // to decode.
        for (int i = 0; i < delay + 3; ++i) frame();
        EXPECT_EQ(done, (std::vector<std::pair<std::string, uint64_t>>{{"b between frames", asked + delay},
                                                                       {"a in a frame", asked + delay}}));
        Director::getInstance()->purge();
    }
}

TEST_F(TextureCacheTest, WithoutADelayALoadCompletesOnceDecodedAndNotBefore) {
    write("a.png", pngHeader(5, 5));
    slow_.hold(true);
    Texture2D* got = nullptr;
    bool called = false;
    TextureCache::getInstance()->addImageAsync("a.png", [&](Texture2D* t) {
        called = true;
        got = t;
    });
    // Without a load delay, frames must run on while the worker is busy; one that waited for the
    // held decode would never return.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(called);
    slow_.hold(false);
    ASSERT_TRUE(pumpUntil([&] { return slow_.decoded() == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return called; }));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getPixelsWide(), 5);
}

TEST_F(TextureCacheTest, PurgeDropsLoadsInFlightWithoutCallingThem) {
    write("a.png", pngHeader(5, 5));
    slow_.delay("a.png", 20);
    bool called = false;
    TextureCache::getInstance()->addImageAsync("a.png", [&](Texture2D*) { called = true; });
    // No frame has run since the request, so its callback is still due when the purge comes.
    Director::getInstance()->purge();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(called);
    // The cache still works afterwards.
    TextureCache::getInstance()->addImageAsync("a.png", [&](Texture2D*) { called = true; });
    // The flag is still false at the second request, so the wait succeeds only if a callback runs
    // after the purge.
    ASSERT_TRUE(pumpUntil([&] { return called; }));
}

}  // namespace
}  // namespace asset_test
