#include "engine/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 16;

// After a device failed to open, SDL's audio subsystem is shut on this thread: SDL waits there for
// its device-watching thread (some 100 ms with ALSA and no sound card), which the start of the game
// need not sit through. A new open, and the backend's end, wait for it first.
// (Never destroyed: a thread still joinable at exit would end the process.)
std::thread& audioCloser() {
    static std::thread* closer = new std::thread();
    return *closer;
}

void finishPendingClose() {
    if (audioCloser().joinable()) audioCloser().join();
}

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudioBackend::Impl {
    bool open = false;
    bool audioSubsystem = false;
    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;
    std::map<std::string, Mix_Chunk*> chunks;
    // The effect each channel plays now (0: none) and its own gain; an id whose channel has moved on
    // to another effect no longer controls it.
    std::vector<unsigned> channelEffect = std::vector<unsigned>(kChannels, 0);
    std::vector<float> channelGain = std::vector<float>(kChannels, 1.0f);
    unsigned nextId = 1;
    Mix_Music* music = nullptr;
    std::string musicPath;
    // Music state when silent (and whether the game asked for it to play at all).
    enum class MusicState { None, Playing, Paused } musicState = MusicState::None;
    std::set<std::string> reportedMissing;

    int channelOf(unsigned id) const {
        if (id == 0) return -1;
        for (int c = 0; c < kChannels; ++c) {
            if (channelEffect[c] == id) return c;
        }
        return -1;
    }

    // The channel of a live effect: it is still on the channel it started on and has not ended.
    int liveChannel(unsigned id) const {
        int channel = channelOf(id);
        if (channel < 0 || !open || !Mix_Playing(channel)) return -1;
        return channel;
    }

    void reportMissing(const AudioFile& file) {
        if (reportedMissing.insert(file.name).second) {
            engine::log("SdlAudioBackend: sound file %s not found", file.name.c_str());
        }
    }

    Mix_Chunk* chunk(const AudioFile& file) {
        if (!open) return nullptr;
        if (file.path.empty()) {
            reportMissing(file);
            return nullptr;
        }
        auto found = chunks.find(file.path);
        if (found != chunks.end()) return found->second;
        // The file is opened and closed here: the mixer leaks its own handle when a file fails to decode.
        SDL_RWops* source = SDL_RWFromFile(file.path.c_str(), "rb");
        Mix_Chunk* loaded = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
        if (source) SDL_RWclose(source);
        if (!loaded) {
            engine::log("SdlAudioBackend: cannot load %s: %s", file.name.c_str(), Mix_GetError());
            return nullptr;  // not cached: a file that appears later still loads
        }
        chunks[file.path] = loaded;
        return loaded;
    }

    bool loadMusic(const AudioFile& file) {
        if (!open) return false;
        if (file.path.empty()) {
            reportMissing(file);
            return false;
        }
        if (music && musicPath == file.path) return true;
        Mix_HaltMusic();
        if (music) Mix_FreeMusic(music);
        music = Mix_LoadMUS(file.path.c_str());
        musicPath = music ? file.path : std::string();
        if (!music) engine::log("SdlAudioBackend: cannot load %s: %s", file.name.c_str(), Mix_GetError());
        return music != nullptr;
    }

    void close() {
        if (open) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            for (auto& entry : chunks) Mix_FreeChunk(entry.second);
            if (music) Mix_FreeMusic(music);
            Mix_CloseAudio();
            Mix_Quit();
        }
        chunks.clear();
        music = nullptr;
        musicPath.clear();
        open = false;
        if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem = false;
        finishPendingClose();
        musicState = MusicState::None;
        std::fill(channelEffect.begin(), channelEffect.end(), 0u);
    }
};

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {
    finishPendingClose();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log("SdlAudioBackend: no audio (%s); the game plays silently", SDL_GetError());
        return;
    }
    impl_->audioSubsystem = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log("SdlAudioBackend: no audio device (%s); the game plays silently", Mix_GetError());
        Mix_Quit();
        impl_->audioSubsystem = false;
        audioCloser() = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
        return;
    }
    impl_->open = true;
    Mix_AllocateChannels(kChannels);
}

SdlAudioBackend::~SdlAudioBackend() {
    impl_->close();
}

bool SdlAudioBackend::isSilent() const {
    return !impl_->open;
}

bool SdlAudioBackend::isEffectActive(unsigned id) const {
    return impl_->liveChannel(id) >= 0;
}

bool SdlAudioBackend::isEffectPaused(unsigned id) const {
    int channel = impl_->liveChannel(id);
    return channel >= 0 && Mix_Paused(channel);
}

void SdlAudioBackend::preloadEffect(const AudioFile& file) {
    impl_->chunk(file);
}

unsigned SdlAudioBackend::playEffect(const AudioFile& file, bool loop, float pitch, float pan, float gain) {
    Mix_Chunk* sound = impl_->chunk(file);
    if (!sound) return 0;
    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy
    unsigned id = impl_->nextId++;
    if (impl_->nextId == 0) impl_->nextId = 1;
    impl_->channelEffect[channel] = id;
    impl_->channelGain[channel] = gain;
    Mix_Volume(channel, mixerVolume(impl_->effectsVolume * gain));
    Uint8 left = static_cast<Uint8>(pan > 0 ? std::lround(255 * (1 - pan)) : 255);
    Uint8 right = static_cast<Uint8>(pan < 0 ? std::lround(255 * (1 + pan)) : 255);
    Mix_SetPanning(channel, left, right);
    return id;
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    int channel = impl_->liveChannel(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    int channel = impl_->liveChannel(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlAudioBackend::stopEffect(unsigned id) {
    int channel = impl_->liveChannel(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioBackend::pauseAllEffects() {
    if (impl_->open) Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    if (impl_->open) Mix_Resume(-1);
}

void SdlAudioBackend::stopAllEffects() {
    if (impl_->open) Mix_HaltChannel(-1);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    impl_->effectsVolume = volume;
    if (!impl_->open) return;
    for (int c = 0; c < kChannels; ++c) Mix_Volume(c, mixerVolume(volume * impl_->channelGain[c]));
}

void SdlAudioBackend::preloadBackgroundMusic(const AudioFile& file) {
    impl_->loadMusic(file);
}

void SdlAudioBackend::playBackgroundMusic(const AudioFile& file, bool loop) {
    impl_->musicState = Impl::MusicState::Playing;
    if (!impl_->loadMusic(file)) return;
    Mix_VolumeMusic(mixerVolume(impl_->musicVolume));
    if (Mix_PlayMusic(impl_->music, loop ? -1 : 1) != 0) {
        engine::log("SdlAudioBackend: cannot play %s: %s", file.name.c_str(), Mix_GetError());
    }
}

void SdlAudioBackend::stopBackgroundMusic() {
    impl_->musicState = Impl::MusicState::None;
    if (impl_->open) Mix_HaltMusic();
}

void SdlAudioBackend::pauseBackgroundMusic() {
    if (impl_->musicState == Impl::MusicState::Playing) impl_->musicState = Impl::MusicState::Paused;
    if (impl_->open) Mix_PauseMusic();
}

void SdlAudioBackend::resumeBackgroundMusic() {
    if (impl_->musicState == Impl::MusicState::Paused) impl_->musicState = Impl::MusicState::Playing;
    if (impl_->open) Mix_ResumeMusic();
}

bool SdlAudioBackend::isBackgroundMusicPlaying() const {
    if (!impl_->open || !impl_->music) return impl_->musicState == Impl::MusicState::Playing;
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioBackend::setBackgroundMusicVolume(float volume) {
    impl_->musicVolume = volume;
    if (impl_->open) Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudioBackend::shutdown() {
    impl_->close();
}

}  // namespace engine
