/*
 * Runs the SDL_mixer backend on the dummy audio driver with short generated files and checks its
 * answers against the mixer's own state. The fixture writes the files, then opens the backend
 * while a log sink collects its audio lines, so tests can count messages as well as results.
 * Playback takes real time, so endings are polled with a timeout. A separate test starts the
 * backend with an unknown driver and checks that it keeps its state without sound.
 */
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "SdlTestSupport.h"
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace pelko_test;

namespace {

// A mono 16-bit PCM tone.
void writeWav(const std::string& path, double seconds) {
    const int rate = 22050;
    // The fraction is cut off: 0.15 s at 22050 Hz is 3307 samples, or 6614 bytes of data.
    const int samples = static_cast<int>(rate * seconds);
    std::vector<int16_t> pcm(samples);
    for (int i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    // The bytes go out as they lie in memory, which matches the WAV layout on a little-endian
    // host.
    auto le32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    uint32_t data = static_cast<uint32_t>(samples * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    le32(f, 36 + data);
    f.write("WAVEfmt ", 8);
    le32(f, 16);
    le16(f, 1);
    le16(f, 1);
    le32(f, rate);
    // Bytes a second: one channel of two bytes a sample.
    le32(f, rate * 2);
    le16(f, 2);
    le16(f, 16);
    f.write("data", 4);
    le32(f, data);
    f.write(reinterpret_cast<const char*>(pcm.data()), data);
}

void writeGarbage(const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    f << "this is not a sound file at all, just words that no decoder takes";
}

// Log lines under the audio tag while the object lives.
class AudioLog {
public:
    // The sink holds a pointer to this object, so it must stay at one address until the destructor
    // removes the sink.
    AudioLog() {
        setLogSink([this](const std::string& tag, const std::string& line) {
            if (tag == "audio") lines.push_back(line);
        });
    }
    ~AudioLog() { setLogSink(nullptr); }
    std::vector<std::string> lines;
};

// Checks every 10 ms and once more after the time is up. Only the delays are counted, so slow
// checks stretch the real wait.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (done()) return true;
        SDL_Delay(10);
    }
    return done();
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to run before the backend is constructed, because the constructor is what opens the
        // device.
        useDummyAudio();
        writeWav(dir_.file("short.wav"), 0.15);
        // Content decides: a WAV under an mp3 name must still load.
        writeWav(dir_.file("tone.mp3"), 0.15);
        writeGarbage(dir_.file("broken.ogg"));
        audio_ = std::make_unique<SdlAudioBackend>();
        ASSERT_FALSE(audio_->isSilent()) << "the dummy audio driver did not open";
    }

    // Members are destroyed in reverse order: the backend goes first, while the log sink and the
    // folder with its sound files still exist.
    TempDir dir_;
    AudioLog log_;
    std::unique_ptr<SdlAudioBackend> audio_;
};

TEST_F(SdlAudioTest, LoopingMusicKeepsPlayingAndMusicPlayedOnceStops) {
    ASSERT_TRUE(audio_->playMusic(dir_.file("tone.mp3"), true));
    // Replaces the looping track, so the wait below can only succeed if the new track doesn't
    // inherit the loop.
    ASSERT_TRUE(audio_->playMusic(dir_.file("short.wav"), false));
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_TRUE(waitUntil([&] { return !audio_->isMusicPlaying(); }, 3000))
        << "music played once never ended";

    ASSERT_TRUE(audio_->playMusic(dir_.file("tone.mp3"), true));
    SDL_Delay(500);  // more than three times the track
    EXPECT_TRUE(audio_->isMusicPlaying()) << "looping music stopped";
    audio_->stopMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
    // Asks the mixer itself, so a backend that only cleared its own flag would fail.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlAudioTest, VolumesMapToTheMixerRange) {
    // The mixer's range is 0 to 128 and values are rounded: 0.45 * 128 = 57.6 becomes 58. Inputs
    // outside 0 to 1 are clamped.
    const std::pair<float, int> cases[] = {{0.0f, 0},   {0.5f, 64}, {0.45f, 58},
                                           {1.0f, 128}, {-1.0f, 0}, {2.0f, 128}};
    for (auto [v, mixer] : cases) {
        audio_->setMusicVolume(v);
        audio_->setEffectsVolume(v);
        EXPECT_EQ(Mix_VolumeMusic(-1), mixer) << v;
        // With -1 for both, the mixer returns the average over its channels without changing them.
        EXPECT_EQ(Mix_Volume(-1, -1), mixer) << v;
    }
}

TEST_F(SdlAudioTest, EffectsPlayOnceAndStopAll) {
    EXPECT_TRUE(audio_->preloadEffect(dir_.file("tone.mp3")));
    ASSERT_TRUE(audio_->playEffect(dir_.file("tone.mp3")));
    ASSERT_TRUE(audio_->playEffect(dir_.file("short.wav")));
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_TRUE(waitUntil([] { return Mix_Playing(-1) == 0; }, 3000)) << "an effect played more than once";

    // SDL_mixer starts with 8 channels, so the backend must add more. The loop has to finish
    // within one sound's 0.15 s for all 40 to count as playing.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(audio_->playEffect(dir_.file("short.wav"))) << i;
    EXPECT_EQ(Mix_Playing(-1), 40) << "effects beyond the first channels were dropped";
    audio_->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    audio_->resumeAllEffects();
    EXPECT_TRUE(audio_->playEffect(dir_.file("short.wav")));
}

TEST_F(SdlAudioTest, UndecodableFilesFailAndLogOnce) {
    // Music, effect and preload calls on the same bad file share one log line, however often they
    // are repeated.
    EXPECT_FALSE(audio_->playMusic(dir_.file("broken.ogg"), true));
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_FALSE(audio_->playMusic(dir_.file("broken.ogg"), true));
    EXPECT_FALSE(audio_->playEffect(dir_.file("broken.ogg")));
    EXPECT_FALSE(audio_->preloadEffect(dir_.file("broken.ogg")));
    EXPECT_FALSE(audio_->playEffect(dir_.file("broken.ogg")));
    EXPECT_FALSE(audio_->playEffect(dir_.file("absent.wav")));
    // An assert, because the lines are indexed next.
    ASSERT_EQ(log_.lines.size(), 2u) << "one line for the broken file, one for the absent one";
    EXPECT_NE(log_.lines[0].find("broken.ogg"), std::string::npos) << log_.lines[0];
    EXPECT_NE(log_.lines[1].find("absent.wav"), std::string::npos) << log_.lines[1];
    // A good file still plays after the bad ones.
    EXPECT_TRUE(audio_->playMusic(dir_.file("short.wav"), true));
}

TEST(SdlAudioSilentTest, NoSoundDeviceGoesOnSilentWithOneLineAndStillTracksState) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioLog log;
    {
        // The inner scope destroys the backend before the last count, so a line logged on shutdown
        // would show too.
        SdlAudioBackend audio;
        // Comes after construction so that the constructor meets the unknown driver.
        useDummyAudio();
        EXPECT_TRUE(audio.isSilent());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("silent"), std::string::npos) << log.lines[0];
        EXPECT_FALSE(audio.isMusicPlaying());
        // Without a device, even a path that doesn't exist reports success, and the playing state
        // follows the calls.
        EXPECT_TRUE(audio.playMusic("/nowhere/BGM1.ogg", true));
        EXPECT_TRUE(audio.isMusicPlaying());
        audio.setMusicVolume(0.45f);
        audio.setEffectsVolume(2.0f);
        EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.45f);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
        EXPECT_TRUE(audio.playEffect("/nowhere/se.mp3"));
        EXPECT_TRUE(audio.preloadEffect("/nowhere/se.mp3"));
        audio.stopAllEffects();
        audio.resumeAllEffects();
        audio.stopMusic();
        EXPECT_FALSE(audio.isMusicPlaying());
    }
    EXPECT_EQ(log.lines.size(), 1u) << "silent calls logged";
}

}  // namespace
