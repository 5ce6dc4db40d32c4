/*
 * Turns sound names into paths, remembers them, and forwards playback to the backend when one is
 * set. Names, volumes and the ring of played effects are recorded even without a backend or a
 * file, so they show what was asked for, not what was heard.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/assets/FileUtils.h"
#include "engine/core/Missing.h"

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

// The reference points into paths_ and holds until a later call finds the search paths changed and
// clears the map. A null name counts as an empty one, and a miss is kept as an empty path.
const std::string& AudioEngine::resolve(const char* name) {
    FileUtils* files = FileUtils::getInstance();
    if (pathsGeneration_ != files->getSearchGeneration()) {
        paths_.clear();
        pathsGeneration_ = files->getSearchGeneration();
    }
    std::string key = name ? name : "";
    auto it = paths_.find(key);
    if (it == paths_.end()) it = paths_.emplace(key, files->fullPathForFilename(key)).first;
    if (it->second.empty()) reportMissingAsset(key);
    return it->second;
}

void AudioEngine::playBackgroundMusic(const char* name, bool loop) {
    musicName_ = name ? name : "";
    const std::string& path = resolve(name);
    if (!backend_) return;
    // Asking for another music ends the current one even when the new one is missing.
    if (path.empty()) {
        backend_->stopMusic();
    } else {
        backend_->playMusic(path, loop);
    }
}

void AudioEngine::stopBackgroundMusic() {
    musicName_.clear();
    if (backend_) backend_->stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_ && backend_->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const char* name) {
    if (played_.empty()) played_.resize(kPlayedKept);
    PlayedEffect& slot = played_[playedNext_];
    // Assigning into the slot's string reuses its buffer.
    slot.name.assign(name ? name : "");
    slot.volume = effectsVolume_;
    // After slot 4095 comes slot 0, so a full ring overwrites its oldest effect.
    playedNext_ = (playedNext_ + 1) % kPlayedKept;
    playedCount_ = std::min(playedCount_ + 1, kPlayedKept);
    const std::string& path = resolve(name);
    if (backend_ && !path.empty()) backend_->playEffect(path);
    // An id is used up even when nothing could be played.
    return nextEffectId_++;
}

void AudioEngine::preloadEffect(const char* name) {
    const std::string& path = resolve(name);
    if (backend_ && !path.empty()) backend_->preloadEffect(path);
}

void AudioEngine::stopAllEffects() {
    if (backend_) backend_->stopAllEffects();
}

void AudioEngine::resumeAllEffects() {
    if (backend_) backend_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

std::vector<std::string> AudioEngine::takePlayedEffects() {
    std::vector<std::string> out;
    for (auto& e : takePlayedEffectsWithVolumes()) out.push_back(std::move(e.name));
    return out;
}

std::vector<AudioEngine::PlayedEffect> AudioEngine::takePlayedEffectsWithVolumes() {
    std::vector<PlayedEffect> out;
    out.reserve(playedCount_);
    // Oldest first: with playedNext_ 1 and three effects kept, this reads slots 4094, 4095 and 0.
    // Adding kPlayedKept before subtracting keeps the unsigned index from wrapping below zero.
    for (size_t i = 0; i < playedCount_; ++i)
        out.push_back(played_[(playedNext_ + kPlayedKept - playedCount_ + i) % kPlayedKept]);
    // Only the count is reset; the slots were copied, so their strings keep their buffers for
    // reuse.
    playedCount_ = 0;
    return out;
}

}  // namespace engine
