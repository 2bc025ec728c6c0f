/*
 * Drives the audio engine without sound: the engine forwards each call to a backend, and the
 * recording backend keeps an ordered log and the state of music and effects for the tests to read.
 * On the way the engine clamps volume, pan and gain and turns file names into paths, which a
 * probing backend captures. The engine is one shared instance that owns its backend, so whatever a
 * backend writes to has to outlive the engine.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/resources/FileUtils.h"

using engine::AudioEngine;
using engine::AudioEvent;
using engine::AudioFile;
using engine::RecordingAudioBackend;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    // Destroying the instance on both sides of a test keeps volumes, backend, resolver and log
    // from leaking into the next one, and also drops an engine that an earlier suite left behind.
    void SetUp() override { AudioEngine::destroyInstance(); }
    void TearDown() override { AudioEngine::destroyInstance(); }

    // Fetched anew on each call, because some tests destroy the engine halfway and a stored
    // pointer would then dangle.
    AudioEngine* audio() { return AudioEngine::getInstance(); }
    RecordingAudioBackend* recording() { return audio()->getRecording(); }
};

TEST_F(AudioEngineTest, RecordsEveryCallAndKnowsWhatIsPlaying) {
    // An assertion that ends the test, since everything below dereferences this pointer.
    ASSERT_NE(recording(), nullptr) << "the recording backend is the default";
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    audio()->preloadEffect("button_tap.mp3");
    unsigned tap = audio()->playEffect("button_tap.mp3");
    unsigned loop = audio()->playEffect("coins_count.mp3", true);
    // Ids are nonzero and differ between plays; the pause, resume and stop calls below address one
    // playing effect by its id.
    EXPECT_NE(tap, 0u);
    EXPECT_NE(loop, 0u);
    EXPECT_NE(tap, loop);
    audio()->pauseEffect(loop);
    EXPECT_EQ(recording()->effectState(loop), RecordingAudioBackend::EffectState::Paused);
    audio()->resumeEffect(loop);
    EXPECT_EQ(recording()->effectState(loop), RecordingAudioBackend::EffectState::Playing);
    audio()->stopEffect(loop);
    EXPECT_EQ(recording()->effectState(loop), RecordingAudioBackend::EffectState::Stopped);

    audio()->playBackgroundMusic("background.mp3");
    audio()->setBackgroundMusicVolume(0.2f);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(recording()->isMusicPaused());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Resuming stopped music does not bring it back.
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(recording()->currentMusic(), "");

    // The log has to match call for call. Queries leave no entry, while the last resume is logged
    // although it changed nothing. Music loops unless told otherwise and effects do not, which is
    // why the music entry carries true without the test passing it.
    const std::vector<AudioEvent> expected = {
        {"preloadEffect", "button_tap.mp3"},
        {"playEffect", "button_tap.mp3", false, 0, tap},
        {"playEffect", "coins_count.mp3", true, 0, loop},
        {"pauseEffect", "", false, 0, loop},
        {"resumeEffect", "", false, 0, loop},
        {"stopEffect", "", false, 0, loop},
        {"playBackgroundMusic", "background.mp3", true},
        {"setBackgroundMusicVolume", "", false, 0.2f},
        {"pauseBackgroundMusic"},
        {"resumeBackgroundMusic"},
        {"stopBackgroundMusic"},
        {"resumeBackgroundMusic"},
    };
    EXPECT_EQ(recording()->events(), expected);
    EXPECT_EQ(recording()->count("playEffect"), 2u);
    EXPECT_EQ(recording()->count("playEffect", "button_tap.mp3"), 1u);
    // Indexes 1 and 7 are positions in the expected list above. The text holds just the fields
    // that matter to the call: loop and id for an effect, the value for a volume.
    EXPECT_EQ(recording()->events()[1].describe(),
              "playEffect button_tap.mp3 loop=0 id=" + std::to_string(tap));
    EXPECT_EQ(recording()->events()[7].describe(), "setBackgroundMusicVolume 0.2");
    recording()->clearEvents();
    EXPECT_TRUE(recording()->events().empty());
}

TEST_F(AudioEngineTest, PausingAllEffectsLeavesStoppedOnesStopped) {
    unsigned a = audio()->playEffect("a.mp3", true);
    unsigned b = audio()->playEffect("b.mp3", true);
    // Stopped before the pause, so resuming all effects must wake only what was paused and not
    // restart this one.
    audio()->stopEffect(b);
    audio()->pauseAllEffects();
    EXPECT_EQ(recording()->effectState(a), RecordingAudioBackend::EffectState::Paused);
    audio()->resumeAllEffects();
    EXPECT_EQ(recording()->effectState(a), RecordingAudioBackend::EffectState::Playing);
    EXPECT_EQ(recording()->effectState(b), RecordingAudioBackend::EffectState::Stopped);
    audio()->stopAllEffects();
    EXPECT_EQ(recording()->effectState(a), RecordingAudioBackend::EffectState::Stopped);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndCarryOverToANewBackend) {
    // Volumes are kept within 0 to 1. NaN needs its own handling because every ordered comparison
    // with it is false, so a plain clamp could let it through; it has to become 0.
    const struct {
        float asked;
        float kept;
    } cases[] = {{0.2f, 0.2f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        audio()->setBackgroundMusicVolume(c.asked);
        audio()->setEffectsVolume(c.asked);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), c.kept);
        EXPECT_EQ(audio()->getEffectsVolume(), c.kept);
        EXPECT_EQ(recording()->musicVolume(), c.kept);
    }
    audio()->setBackgroundMusicVolume(0.2f);
    audio()->setEffectsVolume(0.5f);
    // The new backend has received no volume call from the test, so the values it reports below
    // can only come from the engine handing over what it remembers.
    audio()->setBackend(std::make_unique<RecordingAudioBackend>());
    EXPECT_EQ(recording()->musicVolume(), 0.2f);
    EXPECT_EQ(recording()->effectsVolume(), 0.5f);
}

// Captures the files that reach the backend and, when it is shut down, the calls it had seen.
class ProbeBackend : public RecordingAudioBackend {
public:
    // Both vectors are borrowed. The engine owns the probe and shuts it down when it is destroyed,
    // which writes to them, so they must still exist then.
    ProbeBackend(std::vector<AudioFile>* files, std::vector<std::string>* callsAtShutdown)
        : files_(files), callsAtShutdown_(callsAtShutdown) {}
    // Keeps what the engine passed on after resolving and clamping, then forwards to the base
    // class so that the normal log and ids still work.
    unsigned playEffect(const AudioFile& file, bool loop, float pitch, float pan, float gain) override {
        files_->push_back(file);
        lastPan = pan;
        lastGain = gain;
        return RecordingAudioBackend::playEffect(file, loop, pitch, pan, gain);
    }
    void playBackgroundMusic(const AudioFile& file, bool loop) override {
        files_->push_back(file);
        RecordingAudioBackend::playBackgroundMusic(file, loop);
    }
    // Copies the log into the caller's vector because the backend itself may be gone when the test
    // looks. The extra entry marks where the shutdown came relative to the calls before it.
    void shutdown() override {
        for (const AudioEvent& event : events()) callsAtShutdown_->push_back(event.call);
        callsAtShutdown_->push_back("shutdown");
        RecordingAudioBackend::shutdown();
    }
    float lastPan = 0, lastGain = 0;

private:
    std::vector<AudioFile>* files_;
    std::vector<std::string>* callsAtShutdown_;
};

TEST_F(AudioEngineTest, NamesAreResolvedBeforeTheyReachTheBackend) {
    std::vector<AudioFile> files;
    std::vector<std::string> callsAtShutdown;
    auto probe = std::make_unique<ProbeBackend>(&files, &callsAtShutdown);
    // Taken before ownership moves to the engine; valid only until the engine is destroyed or
    // given another backend.
    ProbeBackend* backend = probe.get();
    audio()->setBackend(std::move(probe));
    // Takes the place of the default file lookup. An empty result means that the file was not
    // found.
    audio()->setPathResolver([](const std::string& name) {
        return name == "missing.mp3" ? std::string() : "/content/sounds/" + name;
    });

    // Pan is limited to -1 to 1 and gain to at most 1, so -5 arrives as -1 and 2 arrives as 1.
    audio()->playEffect("button_tap.mp3", false, 1.0f, -5.0f, 2.0f);
    EXPECT_EQ(backend->lastPan, -1.0f);
    EXPECT_EQ(backend->lastGain, 1.0f);
    audio()->playEffect("missing.mp3");
    audio()->playBackgroundMusic("background.mp3");
    // The missing file is counted too: an unresolved name is still passed on, with an empty path,
    // and it is up to the backend what to do with it.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "button_tap.mp3");
    EXPECT_EQ(files[0].path, "/content/sounds/button_tap.mp3");
    EXPECT_EQ(files[1].name, "missing.mp3");
    EXPECT_EQ(files[1].path, "");
    EXPECT_EQ(files[2].path, "/content/sounds/background.mp3");
    // The recording still names the file as the game did.
    EXPECT_EQ(backend->count("playEffect", "missing.mp3"), 1u);
    AudioEngine::destroyInstance();  // before the vectors the probe writes to go away
    EXPECT_EQ(callsAtShutdown.back(), "shutdown");
}

TEST_F(AudioEngineTest, ByDefaultNamesAreFoundThroughTheSearchPaths) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/cardoria-audio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::filesystem::create_directories(folder + "/sounds");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // lookup.
    std::ofstream(folder + "/sounds/button_tap.mp3") << "mp3";
    engine::FileUtils::getInstance()->setResourceRoot(folder);
    // Relative to the resource root, so the lookup tries the sounds folder inside the temporary
    // one.
    engine::FileUtils::getInstance()->setSearchPaths({"sounds"});

    std::vector<AudioFile> files;
    std::vector<std::string> callsAtShutdown;
    audio()->setBackend(std::make_unique<ProbeBackend>(&files, &callsAtShutdown));
    audio()->playEffect("button_tap.mp3");
    audio()->playEffect("not_there.mp3");
    AudioEngine::destroyInstance();
    // The file helper is shared by the whole process as well; dropping it keeps the temporary root
    // and search path out of later tests.
    engine::FileUtils::destroyInstance();
    std::filesystem::remove_all(folder);

    ASSERT_EQ(files.size(), 2u);
    // Compared as paths rather than strings, so a doubled separator would make no difference.
    EXPECT_EQ(std::filesystem::path(files[0].path),
              std::filesystem::path(folder) / "sounds" / "button_tap.mp3");
    EXPECT_EQ(files[1].path, "");
}

TEST_F(AudioEngineTest, EndStopsEverythingAndTearsTheBackendDown) {
    std::vector<AudioFile> files;
    std::vector<std::string> callsAtShutdown;
    auto probe = std::make_unique<ProbeBackend>(&files, &callsAtShutdown);
    ProbeBackend* backend = probe.get();
    audio()->setBackend(std::move(probe));
    audio()->playBackgroundMusic("background.mp3");
    audio()->playEffect("coins_count.mp3", true);
    // Forgets the two play calls, leaving only what end() itself triggers for the comparison
    // below.
    backend->clearEvents();

    AudioEngine::end();
    // Effects stop first, then the music, and the backend is shut down last, while it can still
    // carry out both stops.
    EXPECT_EQ(callsAtShutdown,
              (std::vector<std::string>{"stopAllEffects", "stopBackgroundMusic", "shutdown"}));
    // A later use starts a fresh engine on the default backend.
    ASSERT_NE(recording(), nullptr);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(recording()->events().empty());
}

}  // namespace
