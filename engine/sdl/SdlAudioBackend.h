#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through SDL_mixer: effects as chunks cached per file on mixer channels, one streamed
// background music. When no audio device opens the backend stays silent (one log line says so)
// and still keeps the state the game asks about, so the game behaves the same with or without
// sound. Pitch is not supported by the mixer and is ignored.
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;

    bool isSilent() const;
    // The effect is on (playing or paused) and has not finished.
    bool isEffectActive(unsigned id) const;
    bool isEffectPaused(unsigned id) const;

    void preloadEffect(const AudioFile& file) override;
    unsigned playEffect(const AudioFile& file, bool loop, float pitch, float pan, float gain) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadBackgroundMusic(const AudioFile& file) override;
    void playBackgroundMusic(const AudioFile& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    void shutdown() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
