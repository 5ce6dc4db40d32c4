/*
 * Plays music and effects through SDL_mixer, or runs silently when no audio device opens. Impl
 * owns the mixer objects: one current music, and effects that stay loaded by path until
 * destruction. When silent, calls still succeed and music state and volumes are tracked, so
 * callers need no special case. Files that fail to load go into one set shared by music and
 * effects, and are not tried again.
 */
#include "engine/backend/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr const char* kTag = "audio";
constexpr int kChannels = 16;
constexpr int kMaxChannels = 64;

// Maps 0..1 to the mixer's integer scale, clamping first: with a maximum of 128, 0.5 gives 64 and
// 1.7 gives 128.
int mixerVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

struct SdlAudioBackend::Impl {
    bool open = false;
    bool subsystem = false;
    Mix_Music* music = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::unordered_set<std::string> undecodable;  // logged once each

    // The order matters: playback halts before the sounds it reads are freed, and the device
    // closes only after they are. The two flags undo just the steps that succeeded, since SDL may
    // start while the device fails to open.
    ~Impl() {
        if (open) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        if (music) Mix_FreeMusic(music);
        for (auto& [path, chunk] : chunks) Mix_FreeChunk(chunk);
        if (open) {
            Mix_CloseAudio();
            Mix_Quit();
        }
        if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void reportUndecodable(const std::string& path, const char* what) {
        if (undecodable.insert(path).second)
            log(kTag, "cannot load %s %s: %s", what, path.c_str(), Mix_GetError());
    }

    // Returns a chunk owned by the map, or null when it cannot be loaded. Callers must not free
    // it.
    Mix_Chunk* chunk(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        if (undecodable.count(path)) return nullptr;
        // Content decides the format, not the file's extension.
        Mix_Chunk* c = nullptr;
        // The 1 makes the mixer close the stream, whether or not loading succeeds.
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) c = Mix_LoadWAV_RW(rw, 1);
        if (!c) {
            reportUndecodable(path, "effect");
            return nullptr;
        }
        chunks.emplace(path, c);
        return c;
    }
};

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(kTag, "no sound device (%s): going on silent", SDL_GetError());
        return;
    }
    impl_->subsystem = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log(kTag, "no sound device (%s): going on silent", Mix_GetError());
        return;
    }
    impl_->open = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

// Defined here because unique_ptr needs the complete Impl to delete it.
SdlAudioBackend::~SdlAudioBackend() = default;

bool SdlAudioBackend::isSilent() const {
    return !impl_->open;
}

bool SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    // The old music ends first, so it stays stopped even if the new file fails to load.
    stopMusic();
    if (!impl_->open) {
        musicPlaying_ = true;
        return true;
    }
    if (impl_->undecodable.count(path)) return false;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Music* m = rw ? Mix_LoadMUSType_RW(rw, MUS_NONE, 1) : nullptr;
    if (!m) {
        impl_->reportUndecodable(path, "music");
        return false;
    }
    // Here the count is the number of plays, with -1 for endless; for Mix_PlayChannel it is the
    // number of repeats, so 0 there plays once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        log(kTag, "cannot play music %s: %s", path.c_str(), Mix_GetError());
        Mix_FreeMusic(m);
        return false;
    }
    // Stored only once playing, so the failure paths above free m themselves and stopMusic never
    // sees it.
    impl_->music = m;
    musicPlaying_ = true;
    return true;
}

void SdlAudioBackend::stopMusic() {
    musicPlaying_ = false;
    if (!impl_->music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(impl_->music);
    impl_->music = nullptr;
}

bool SdlAudioBackend::isMusicPlaying() const {
    // Music played once stops by itself.
    if (impl_->open) return musicPlaying_ && Mix_PlayingMusic() != 0;
    return musicPlaying_;
}

void SdlAudioBackend::setMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (impl_->open) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

bool SdlAudioBackend::playEffect(const std::string& path) {
    if (!impl_->open) return true;
    Mix_Chunk* c = impl_->chunk(path);
    if (!c) return false;
    int channel = Mix_PlayChannel(-1, c, 0);
    // Passing -1 asks for the channel count without changing it. When no channel is free the pool
    // doubles, 16 to 32 to 64, and the play is tried once more.
    if (channel < 0 && Mix_AllocateChannels(-1) < kMaxChannels) {
        int more = std::min(Mix_AllocateChannels(-1) * 2, kMaxChannels);
        Mix_AllocateChannels(more);
        // New channels start at full volume, so the effects volume is applied again before the
        // retry.
        Mix_Volume(-1, mixerVolume(effectsVolume_));
        channel = Mix_PlayChannel(-1, c, 0);
    }
    // Every channel busy: this effect is dropped, as a phone's sound pool does.
    return channel >= 0;
}

bool SdlAudioBackend::preloadEffect(const std::string& path) {
    if (!impl_->open) return true;
    return impl_->chunk(path) != nullptr;
}

void SdlAudioBackend::stopAllEffects() {
    if (impl_->open) Mix_HaltChannel(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    // Resuming acts on paused channels; one that was halted has ended and does not start again.
    if (impl_->open) Mix_Resume(-1);
}

void SdlAudioBackend::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (impl_->open) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace engine
