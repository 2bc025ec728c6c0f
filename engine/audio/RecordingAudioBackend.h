#pragma once
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// One call that reached the audio backend.
struct AudioEvent {
    AudioEvent() = default;
    AudioEvent(std::string call, std::string file = std::string(), bool loop = false, float value = 0,
               unsigned id = 0)
        : call(std::move(call)), file(std::move(file)), loop(loop), value(value), id(id) {}

    std::string call;  // "playEffect", "stopBackgroundMusic", "setBackgroundMusicVolume", …
    std::string file;  // the name the game used; empty for calls without a file
    bool loop = false;
    float value = 0;  // the volume of the volume calls
    unsigned id = 0;  // the effect id of effect calls

    // E.g. "playEffect button_tap.mp3 loop=0 id=3", "setBackgroundMusicVolume 0.2".
    std::string describe() const;
    bool operator==(const AudioEvent& other) const;
};
std::ostream& operator<<(std::ostream& out, const AudioEvent& event);

// The headless backend: plays nothing, records every call in order and keeps the state a player
// would hear (which music plays or is paused, which effects are on), so the front end answers as it
// would with sound.
class RecordingAudioBackend : public AudioBackend {
public:
    enum class EffectState { Playing, Paused, Stopped };

    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // How many calls of that kind (and, when given, for that file) were recorded.
    size_t count(const std::string& call, const std::string& file = std::string()) const;
    // Every event's describe(), one per line.
    std::string describeEvents() const;

    const std::string& currentMusic() const { return music_; }  // empty when none was started or it stopped
    bool isMusicPaused() const { return musicState_ == MusicState::Paused; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    // Stopped for ids that never played.
    EffectState effectState(unsigned id) const;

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
    bool isBackgroundMusicPlaying() const override { return musicState_ == MusicState::Playing; }
    void setBackgroundMusicVolume(float volume) override;
    void shutdown() override;

private:
    enum class MusicState { None, Playing, Paused };
    struct Effect {
        std::string file;
        bool loop = false;
        EffectState state = EffectState::Playing;
    };
    void record(const std::string& call, const std::string& file = std::string(), bool loop = false,
                float value = 0, unsigned id = 0);

    std::vector<AudioEvent> events_;
    std::map<unsigned, Effect> effects_;
    unsigned nextId_ = 1;
    std::string music_;
    MusicState musicState_ = MusicState::None;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
