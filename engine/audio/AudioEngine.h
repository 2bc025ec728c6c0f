#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend;

// The game's sound front end: short effects and one looping background music. File names are
// resolved through the resource search paths. Headless runs and tests use the recording backend
// (the default), which plays nothing and keeps a list of every call; the desktop build installs
// the SDL_mixer backend. Main thread only.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Stops every sound, tears the backend down and destroys the instance (the exit sequence).
    static void end();
    static void destroyInstance();

    // Replaces the backend (the old one is shut down first); the volumes carry over.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }
    // The backend when it is the recording one, else nullptr (tests read its calls).
    RecordingAudioBackend* getRecording() const;

    // Turns a bare file name into a full path; the default asks FileUtils' search paths. An
    // unresolved name reaches the backend with an empty path. nullptr restores the default.
    void setPathResolver(std::function<std::string(const std::string&)> resolver);

    void preloadEffect(const std::string& file);
    // Id of the started effect (non-zero), 0 when nothing plays. pitch 1 = as recorded,
    // pan −1 left … 1 right, gain 0 … 1 on top of the effects volume.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);  // clamped to 0 … 1
    float getEffectsVolume() const { return effectsVolume_; }

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);  // clamped to 0 … 1
    float getBackgroundMusicVolume() const { return musicVolume_; }

private:
    AudioEngine();
    ~AudioEngine();
    AudioFile resolve(const std::string& name) const;

    std::unique_ptr<AudioBackend> backend_;
    std::function<std::string(const std::string&)> resolver_;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
