/*
 * An AudioBackend that keeps each request in a field and offers getters to read it back. Music
 * state changes only through playMusic and stopMusic, so a track played without looping counts as
 * playing until it is stopped.
 */
#pragma once

#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

// No device, but the real state: what plays and at which volume.
class NullAudioBackend : public AudioBackend {
public:
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return playing_; }
    void setMusicVolume(float v) override { musicVolume_ = v; }
    bool playEffect(const std::string& path) override;
    bool preloadEffect(const std::string&) override { return true; }
    // Only the flag changes: lastEffect_ stays, and a later playEffect does not reset the flag.
    void stopAllEffects() override { effectsStopped_ = true; }
    void resumeAllEffects() override { effectsStopped_ = false; }
    void setEffectsVolume(float v) override { effectsVolume_ = v; }

    const std::string& musicPath() const { return musicPath_; }
    bool looping() const { return loop_; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    bool effectsStopped() const { return effectsStopped_; }
    const std::string& lastEffect() const { return lastEffect_; }

private:
    std::string musicPath_;
    bool playing_ = false;
    // Keeps the value of the last playMusic call, even after stopMusic.
    bool loop_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool effectsStopped_ = false;
    std::string lastEffect_;
};

}  // namespace engine
