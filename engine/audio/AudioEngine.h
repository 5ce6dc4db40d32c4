#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// What a platform provides to play sound. Paths are resolved.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual bool playEffect(const std::string& path) = 0;
    virtual bool preloadEffect(const std::string& path) = 0;
    virtual void stopAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
};

// The game's audio facade: names through the search paths; missing files log once.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    void setBackend(AudioBackend* backend) { backend_ = backend; }

    void playBackgroundMusic(const char* name, bool loop = true);
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float v);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // Plays once at pitch 1, pan 0, gain 1.
    unsigned playEffect(const char* name);
    void preloadEffect(const char* name);
    void stopAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float v);
    float getEffectsVolume() const { return effectsVolume_; }

    // For the dump: the music asked for (as named) and the effects played since the last take,
    // the latest kPlayedKept of them: a host that never takes them (a phone, the simulator)
    // keeps a fixed ring, filled without allocating once its names have been seen.
    static constexpr size_t kPlayedKept = 4096;
    const std::string& getMusicName() const { return musicName_; }
    std::vector<std::string> takePlayedEffects();
    // The same, with the effects volume each one played at (a sound at volume 0 is silent).
    struct PlayedEffect {
        std::string name;
        float volume = 1.0f;
    };
    std::vector<PlayedEffect> takePlayedEffectsWithVolumes();

private:
    const std::string& resolve(const char* name);

    AudioBackend* backend_ = nullptr;
    std::string musicName_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<PlayedEffect> played_;  // the ring: kPlayedKept slots once the first plays
    size_t playedNext_ = 0;             // the slot the next effect takes
    size_t playedCount_ = 0;            // effects in the ring, at most kPlayedKept
    unsigned nextEffectId_ = 1;
    // Sound names resolved to paths ("" when not found) until the search paths change: an
    // effect played again looks up no file.
    std::unordered_map<std::string, std::string> paths_;
    uint64_t pathsGeneration_ = 0;
};

}  // namespace engine
