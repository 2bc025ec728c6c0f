#pragma once
#include <string>

namespace engine {

// A sound file as the game named it ("button_tap.mp3") and where it was found through the
// resource search paths (empty when it was not found).
struct AudioFile {
    std::string name;
    std::string path;
};

// What plays the sounds. AudioEngine owns exactly one; it keeps the volumes and hands every call
// on. Effect ids are the backend's: non-zero for an effect that started, 0 when nothing plays.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadEffect(const AudioFile& file) = 0;
    virtual unsigned playEffect(const AudioFile& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    // 0 silent … 1 full.
    virtual void setEffectsVolume(float volume) = 0;

    virtual void preloadBackgroundMusic(const AudioFile& file) = 0;
    virtual void playBackgroundMusic(const AudioFile& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True while music plays (started and neither paused nor stopped).
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // Stops everything and lets go of the device; called once, just before the backend is destroyed.
    virtual void shutdown() = 0;
};

}  // namespace engine
