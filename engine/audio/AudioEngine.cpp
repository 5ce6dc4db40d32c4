/*
 * Turns sound names into file paths and forwards playback to an AudioBackend, keeping its own
 * record of what was asked for. Plays and preloads go through resolve, which caches paths until
 * the search generation of FileUtils changes. With no backend set, names, volumes and played
 * effects are still recorded.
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

// The reference points into paths_ and holds until a later call clears the map; adding names does
// not move it.
const std::string& AudioEngine::resolve(const char* name) {
    FileUtils* files = FileUtils::getInstance();
    if (pathsGeneration_ != files->getSearchGeneration()) {
        paths_.clear();
        pathsGeneration_ = files->getSearchGeneration();
    }
    std::string key = name ? name : "";
    auto it = paths_.find(key);
    // A failed lookup is cached as an empty path, so a missing sound is not searched for again
    // until the generation changes.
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
    // Recorded before the path is known, so missing files and runs without a backend are listed
    // too.
    played_.push_back({name ? name : "", effectsVolume_});
    const std::string& path = resolve(name);
    if (backend_ && !path.empty()) backend_->playEffect(path);
    // The id advances even when nothing sounded: the first call returns 1, the next 2.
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
    // The swap empties played_, so whichever take call comes first gets the effects.
    std::vector<PlayedEffect> out;
    out.swap(played_);
    return out;
}

}  // namespace engine
