/*
 * Records music and effect requests as plain state and reports success for any path, without
 * opening the file.
 */
#include "engine/backend/null/NullAudio.h"

namespace engine {

bool NullAudioBackend::playMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    loop_ = loop;
    playing_ = true;
    return true;
}

void NullAudioBackend::stopMusic() {
    playing_ = false;
    musicPath_.clear();
}

bool NullAudioBackend::playEffect(const std::string& path) {
    lastEffect_ = path;
    return true;
}

}  // namespace engine
