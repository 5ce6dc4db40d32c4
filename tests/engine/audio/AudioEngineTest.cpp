/*
 * Drives the shared AudioEngine against a null backend that keeps what it was last told, so no
 * sound device is needed. Small files in two search folders let a bare name such as "hit.mp3"
 * resolve to a full path. The engine is a singleton that outlives each test, so setup and teardown
 * bring its backend, volumes, music and list of played effects back to a known state.
 */
#include <string>
#include <vector>

#include "../assets/AssetTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"

namespace asset_test {
namespace {

using engine::AudioEngine;

class AudioEngineTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        // Only the opening bytes of each format are written, which is enough because nothing here
        // decodes sound.
        write("se/hit.mp3", "ID3");
        write("se/coin.ogg", "OggS");
        write("bgm/title.mp3", "ID3");
        write("bgm/main.ogg", "OggS");
        engine::FileUtils::getInstance()->setSearchPaths({"se", "bgm"});
        audio()->setBackend(&backend_);
        // Taking the list also empties it, so effects recorded earlier do not show up in this
        // test.
        audio()->takePlayedEffects();
    }
    void TearDown() override {
        audio()->stopBackgroundMusic();
        audio()->setBackgroundMusicVolume(1.0f);
        audio()->setEffectsVolume(1.0f);
        audio()->takePlayedEffects();
        // The engine holds a pointer to backend_, which dies with the fixture, so it must be
        // detached first. The calls above come before this while the backend is still there to
        // receive them.
        audio()->setBackend(nullptr);
        AssetTest::TearDown();
    }
    AudioEngine* audio() { return AudioEngine::getInstance(); }

    engine::NullAudioBackend backend_;
};

TEST_F(AudioEngineTest, EffectsPlayedAreRecordedInOrderAsNamed) {
    unsigned first = audio()->playEffect("hit.mp3");
    audio()->playEffect("coin.ogg");
    // The backend gets the resolved path, while the engine's own list keeps the name as the game
    // gave it.
    EXPECT_EQ(backend_.lastEffect(), dir_.file("se/coin.ogg"));
    unsigned third = audio()->playEffect("hit.mp3");
    // Playing the same sound again gives a new id.
    EXPECT_NE(first, third);
    EXPECT_EQ(backend_.lastEffect(), dir_.file("se/hit.mp3"));
    EXPECT_EQ(audio()->takePlayedEffects(), (std::vector<std::string>{"hit.mp3", "coin.ogg", "hit.mp3"}));
    EXPECT_TRUE(audio()->takePlayedEffects().empty());
}

TEST_F(AudioEngineTest, EachEffectKeepsTheVolumeItPlayedAt) {
    audio()->setEffectsVolume(0.405f);
    audio()->playEffect("hit.mp3");
    audio()->setEffectsVolume(0.0f);
    audio()->playEffect("coin.ogg");
    const auto played = audio()->takePlayedEffectsWithVolumes();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "hit.mp3");
    // Exact equality holds because the float is kept as it was set. The second effect, played at
    // 0, is listed all the same.
    EXPECT_EQ(played[0].volume, 0.405f);
    EXPECT_EQ(played[1].name, "coin.ogg");
    EXPECT_EQ(played[1].volume, 0.0f);
    EXPECT_TRUE(audio()->takePlayedEffects().empty());
}

TEST_F(AudioEngineTest, MissingSoundsAreLoggedOnceAndListedOnce) {
    for (int i = 0; i < 3; ++i) {
        audio()->playEffect("gone.mp3");
        audio()->preloadEffect("gone.mp3");
        audio()->playBackgroundMusic("gone_bgm.ogg");
    }
    // Three rounds ask for gone.mp3 six times, by play and by preload, yet it is logged once.
    EXPECT_EQ(logCount("gone.mp3"), 1u);
    EXPECT_EQ(logCount("gone_bgm.ogg"), 1u);
    EXPECT_EQ(engine::missingAssets(), (std::vector<std::string>{"gone.mp3", "gone_bgm.ogg"}));
    EXPECT_EQ(backend_.lastEffect(), "");
    // The three preloads add nothing to the list below: it has three entries for three plays.
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Asked for, so the dump shows it; nothing plays.
    EXPECT_EQ(audio()->takePlayedEffects(), (std::vector<std::string>{"gone.mp3", "gone.mp3", "gone.mp3"}));
}

TEST_F(AudioEngineTest, MusicStateFollowsWhatWasAskedFor) {
    audio()->playBackgroundMusic("title.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getMusicName(), "title.mp3");
    EXPECT_EQ(backend_.musicPath(), dir_.file("bgm/title.mp3"));
    EXPECT_TRUE(backend_.looping()) << "music loops unless told otherwise";
    audio()->playBackgroundMusic("main.ogg", false);
    EXPECT_EQ(backend_.musicPath(), dir_.file("bgm/main.ogg"));
    EXPECT_FALSE(backend_.looping());
    // Another music that cannot be found still ends the one playing.
    audio()->playBackgroundMusic("absent.ogg");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The name asked for is kept even though nothing plays; stopping is what empties it, as the
    // end of this test shows.
    EXPECT_EQ(audio()->getMusicName(), "absent.ogg");
    audio()->playBackgroundMusic("title.mp3");
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getMusicName(), "");
}

TEST_F(AudioEngineTest, VolumesClampAndEffectsStopAndResume) {
    struct Case {
        float asked, kept;
    };
    // Values are held to 0 through 1: 1.5 becomes 1.0 and -0.2 becomes 0.0. The backend is given
    // the clamped value, not the one asked for.
    for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.0f, 0.0f}}) {
        audio()->setBackgroundMusicVolume(c.asked);
        audio()->setEffectsVolume(c.asked);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), c.kept);
        EXPECT_EQ(audio()->getEffectsVolume(), c.kept);
        EXPECT_EQ(backend_.musicVolume(), c.kept);
        EXPECT_EQ(backend_.effectsVolume(), c.kept);
    }
    audio()->stopAllEffects();
    EXPECT_TRUE(backend_.effectsStopped());
    audio()->resumeAllEffects();
    EXPECT_FALSE(backend_.effectsStopped());
}

TEST_F(AudioEngineTest, WithoutABackendNothingBreaks) {
    audio()->setBackend(nullptr);
    audio()->playBackgroundMusic("title.mp3");
    audio()->playEffect("hit.mp3");
    audio()->stopAllEffects();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The engine records the effect itself, so the list fills with no backend to play it.
    EXPECT_EQ(audio()->takePlayedEffects(), std::vector<std::string>{"hit.mp3"});
}

}  // namespace
}  // namespace asset_test
