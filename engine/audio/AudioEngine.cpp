/*
 * Keeps one engine instance, created on first use, and turns the game's sound calls into calls on
 * the backend it owns. File names pass through resolve() on the way, and volumes, pan, pitch and
 * gain are brought into range first, so a backend receives cleaned values. The constructor and
 * setBackend() both leave backend_ non-null, which is why the forwarding methods use it unchecked.
 * The two volumes are also held here so that they outlive a change of backend.
 */
#include "engine/audio/AudioEngine.h"

#include <cmath>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/resources/FileUtils.h"

namespace engine {
namespace {

AudioEngine* g_instance = nullptr;

float clampVolume(float volume) {
    if (!(volume >= 0.0f)) return 0.0f;  // NaN too
    return volume > 1.0f ? 1.0f : volume;
}

std::string defaultResolve(const std::string& name) {
    return FileUtils::getInstance()->fullPathForFilename(name);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_instance) g_instance = new AudioEngine();
    return g_instance;
}

void AudioEngine::end() {
    if (!g_instance) return;
    // These stops reach the backend before the shutdown() that the destructor sends, so a
    // recording backend sees stopAllEffects, stopBackgroundMusic, shutdown in that order.
    g_instance->stopAllEffects();
    g_instance->stopBackgroundMusic();
    destroyInstance();
}

void AudioEngine::destroyInstance() {
    delete g_instance;
    // Clearing the pointer lets a later getInstance() build a fresh engine with volumes of 1, the
    // default resolver and a recording backend. Pointers kept to the old instance dangle.
    g_instance = nullptr;
}

// No volumes are sent to this first backend: both sides start at 1, so they agree and its event
// list starts empty.
AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioEngine::~AudioEngine() {
    if (backend_) backend_->shutdown();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->shutdown();
    // A null argument falls back to a new recording backend, which keeps backend_ usable.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    backend_->setEffectsVolume(effectsVolume_);
    backend_->setBackgroundMusicVolume(musicVolume_);
}

RecordingAudioBackend* AudioEngine::getRecording() const {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void AudioEngine::setPathResolver(std::function<std::string(const std::string&)> resolver) {
    resolver_ = std::move(resolver);
}

AudioFile AudioEngine::resolve(const std::string& name) const {
    return AudioFile{name, resolver_ ? resolver_(name) : defaultResolve(name)};
}

void AudioEngine::preloadEffect(const std::string& file) {
    backend_->preloadEffect(resolve(file));
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Written as a negated test so that NaN also ends up at -1; a plain pan < -1 would let it
    // through.
    if (!(pan >= -1.0f)) pan = -1.0f;
    if (pan > 1.0f) pan = 1.0f;
    return backend_->playEffect(resolve(file), loop, pitch > 0.0f ? pitch : 1.0f, pan, clampVolume(gain));
}

void AudioEngine::pauseEffect(unsigned id) {
    backend_->pauseEffect(id);
}
void AudioEngine::resumeEffect(unsigned id) {
    backend_->resumeEffect(id);
}
void AudioEngine::stopEffect(unsigned id) {
    backend_->stopEffect(id);
}
void AudioEngine::pauseAllEffects() {
    backend_->pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    backend_->resumeAllEffects();
}
void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    // The clamped value is what is stored, so the getter agrees with the backend: 1.7 is kept and
    // sent as 1.
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    backend_->preloadBackgroundMusic(resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    backend_->playBackgroundMusic(resolve(file), loop);
}

void AudioEngine::stopBackgroundMusic() {
    backend_->stopBackgroundMusic();
}
void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseBackgroundMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeBackgroundMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isBackgroundMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setBackgroundMusicVolume(musicVolume_);
}

}  // namespace engine
