/*
 * Simulates a sound player in memory: each backend call updates a small state model and appends an
 * event to a list. Playing and paused effects live in a map by id, and stopping one removes its
 * entry, so absence from the map means stopped. Music is a single name with its own state. Pause
 * and resume calls are recorded even when they change nothing, so the events show what was asked
 * for, while the state queries show what came of it.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <charconv>
#include <ostream>

namespace engine {

namespace {
// std::to_chars without a precision writes the shortest text that reads back as the same float, so
// 0.2f becomes "0.2" where std::to_string would give "0.200000". It also ignores the locale, which
// keeps descriptions stable for comparison.
std::string shortestText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}
}  // namespace

std::string AudioEvent::describe() const {
    // The optional parts depend on the event's content: loop appears only with a file name, the
    // value only when the call's name contains "Volume", and the id only when non-zero. A volume
    // call set to 0 therefore still shows its 0.
    std::string text = call;
    if (!file.empty()) text += " " + file + " loop=" + (loop ? "1" : "0");
    if (call.find("Volume") != std::string::npos) text += " " + shortestText(value);
    if (id != 0) text += " id=" + std::to_string(id);
    return text;
}

// Compares the float exactly, so an expected volume must be the same float that was recorded, such
// as 0.2f.
bool AudioEvent::operator==(const AudioEvent& other) const {
    return call == other.call && file == other.file && loop == other.loop && value == other.value &&
           id == other.id;
}

std::ostream& operator<<(std::ostream& out, const AudioEvent& event) {
    return out << event.describe();
}

void RecordingAudioBackend::record(const std::string& call, const std::string& file, bool loop, float value,
                                   unsigned id) {
    events_.push_back(AudioEvent{call, file, loop, value, id});
}

size_t RecordingAudioBackend::count(const std::string& call, const std::string& file) const {
    size_t n = 0;
    for (const AudioEvent& event : events_) {
        // An empty file argument matches events of any file, so calls recorded without a file
        // cannot be counted separately from the rest.
        if (event.call == call && (file.empty() || event.file == file)) ++n;
    }
    return n;
}

std::string RecordingAudioBackend::describeEvents() const {
    std::string text;
    for (const AudioEvent& event : events_) text += event.describe() + "\n";
    return text;
}

RecordingAudioBackend::EffectState RecordingAudioBackend::effectState(unsigned id) const {
    auto found = effects_.find(id);
    return found == effects_.end() ? EffectState::Stopped : found->second.state;
}

void RecordingAudioBackend::preloadEffect(const AudioFile& file) {
    record("preloadEffect", file.name);
}

unsigned RecordingAudioBackend::playEffect(const AudioFile& file, bool loop, float pitch, float pan,
                                           float gain) {
    // Numbering starts at 1, which keeps 0 free to mean that nothing plays. Ids carry on after
    // stops and after clearEvents(), so a test should use the returned id and not assume 1.
    unsigned id = nextId_++;
    effects_[id] = Effect{file.name, loop, EffectState::Playing};
    // Pitch, pan and gain are not part of the event; two plays that differ only in those are told
    // apart by their ids alone.
    record("playEffect", file.name, loop, 0, id);
    return id;
}

void RecordingAudioBackend::pauseEffect(unsigned id) {
    auto found = effects_.find(id);
    // Effects that are unknown or already stopped are left alone; no entry is created for them.
    if (found != effects_.end() && found->second.state == EffectState::Playing) {
        found->second.state = EffectState::Paused;
    }
    record("pauseEffect", std::string(), false, 0, id);
}

void RecordingAudioBackend::resumeEffect(unsigned id) {
    auto found = effects_.find(id);
    if (found != effects_.end() && found->second.state == EffectState::Paused) {
        found->second.state = EffectState::Playing;
    }
    record("resumeEffect", std::string(), false, 0, id);
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    effects_.erase(id);
    record("stopEffect", std::string(), false, 0, id);
}

void RecordingAudioBackend::pauseAllEffects() {
    for (auto& entry : effects_) {
        if (entry.second.state == EffectState::Playing) entry.second.state = EffectState::Paused;
    }
    record("pauseAllEffects");
}

void RecordingAudioBackend::resumeAllEffects() {
    // The state does not say who paused an effect, so one paused singly through pauseEffect()
    // starts again here too.
    for (auto& entry : effects_) {
        if (entry.second.state == EffectState::Paused) entry.second.state = EffectState::Playing;
    }
    record("resumeAllEffects");
}

void RecordingAudioBackend::stopAllEffects() {
    effects_.clear();
    record("stopAllEffects");
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    record("setEffectsVolume", std::string(), false, volume);
}

void RecordingAudioBackend::preloadBackgroundMusic(const AudioFile& file) {
    record("preloadBackgroundMusic", file.name);
}

void RecordingAudioBackend::playBackgroundMusic(const AudioFile& file, bool loop) {
    // New music replaces the current one directly, whether playing or paused, with no
    // stopBackgroundMusic event in between.
    music_ = file.name;
    musicState_ = MusicState::Playing;
    record("playBackgroundMusic", file.name, loop);
}

void RecordingAudioBackend::stopBackgroundMusic() {
    music_.clear();
    musicState_ = MusicState::None;
    record("stopBackgroundMusic");
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
    record("pauseBackgroundMusic");
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    // Resuming acts on paused music only, so after a stop it cannot bring the old music back.
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
    record("resumeBackgroundMusic");
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    record("setBackgroundMusicVolume", std::string(), false, volume);
}

void RecordingAudioBackend::shutdown() {
    // Clears what plays but keeps the events, the volumes and the id counter, so the list can
    // still be read until the backend is destroyed.
    effects_.clear();
    music_.clear();
    musicState_ = MusicState::None;
    record("shutdown");
}

}  // namespace engine
