#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

// SDL_mixer music and effects. Without a sound device it goes on silent (one log line): every
// call is then a no-op, but what plays and the volumes are still tracked.
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float v) override;
    bool playEffect(const std::string& path) override;
    bool preloadEffect(const std::string& path) override;
    void stopAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;

    bool isSilent() const;
    float getMusicVolume() const { return musicVolume_; }
    float getEffectsVolume() const { return effectsVolume_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
