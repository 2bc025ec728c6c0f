/*
 * Plays generated tones through SdlAudioBackend and checks its effect ids, its music state and its
 * behaviour without a device. The fixture selects SDL's dummy driver before a backend is built,
 * because SDL reads that variable when audio is started. It also writes a long and a short tone to
 * a temporary folder and collects log lines, in which logged() searches. The tests create the
 * backend as a local object, so it is gone before TearDown deletes the tones and restores the
 * environment.
 */
#include "engine/sdl/SdlAudioBackend.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

using engine::AudioFile;
using engine::SdlAudioBackend;

namespace {

// A mono 16-bit PCM WAV file of a tone.
void writeTone(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    // WAV numbers are little-endian, and these helpers copy a value as it lies in memory, so the
    // files come out right on a little-endian machine.
    auto put32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, plus 2 per
    // sample. The 5 second tone has 22050 * 5 = 110250 samples, so 220500 bytes of data and 220536
    // here.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    // Bytes per second, 44100 here, followed by bytes per sample and bits per sample; the three
    // have to agree with the mono 16-bit layout.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // The value passes through int16_t first because converting a negative double directly to
        // an unsigned type is undefined. The second cast keeps the bits, so -1 is written as
        // 0xFFFF.
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    }
}

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = getenv("SDL_AUDIODRIVER");
        // Copied into a string because the setenv below may invalidate the pointer from getenv. An
        // unset variable becomes an empty string, which TearDown answers with unsetenv.
        savedDriver_ = driver ? driver : "";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // mkdtemp writes the final name over the six X, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/cardoria-sounds-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        longTone_ = {"long.wav", folder_ + "/long.wav"};
        shortTone_ = {"short.wav", folder_ + "/short.wav"};
        writeTone(longTone_.path, 5.0);
        writeTone(shortTone_.path, 0.05);
        engine::logging::setSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is taken out before the fixture is destroyed; a
        // later log line would otherwise reach a dead object.
        engine::logging::setSink(nullptr);
        unlink(longTone_.path.c_str());
        unlink(shortTone_.path.c_str());
        rmdir(folder_.c_str());
        if (savedDriver_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        }
    }

    bool logged(const std::string& part) const {
        for (const auto& line : log_) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::string savedDriver_;
    std::string folder_;
    AudioFile longTone_;
    AudioFile shortTone_;
    std::vector<std::string> log_;
};

TEST_F(SdlAudioBackendTest, EffectIdsControlTheirOwnSoundOnly) {
    SdlAudioBackend audio;
    ASSERT_FALSE(audio.isSilent());

    // Played in a loop, the effect cannot run out between the checks, so a change in its state
    // comes from the calls made here.
    unsigned first = audio.playEffect(longTone_, true, 1.0f, -0.5f, 1.0f);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(audio.isEffectActive(first));
    audio.pauseEffect(first);
    EXPECT_TRUE(audio.isEffectPaused(first));
    audio.resumeEffect(first);
    EXPECT_FALSE(audio.isEffectPaused(first));
    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectActive(first));

    // The next effect most likely takes the freed channel; the old id must not reach it.
    unsigned second = audio.playEffect(longTone_, true, 1.0f, 0.0f, 0.5f);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    audio.pauseEffect(first);
    audio.stopEffect(first);
    EXPECT_TRUE(audio.isEffectActive(second));
    EXPECT_FALSE(audio.isEffectPaused(second));

    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPaused(second));
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.isEffectPaused(second));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectActive(second));

    // A one-shot effect ends by itself.
    unsigned once = audio.playEffect(shortTone_, false, 1.0f, 0.0f, 1.0f);
    ASSERT_NE(once, 0u);
    // The tone lasts 0.05 s, yet the wait may take 3 s: the loop leaves as soon as the effect has
    // ended, and a slow machine does not fail the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio.isEffectActive(once) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(audio.isEffectActive(once));
}

TEST_F(SdlAudioBackendTest, MusicLoopsUntilStoppedAndMissingFilesPlayNothing) {
    SdlAudioBackend audio;
    ASSERT_FALSE(audio.isSilent());
    audio.setBackgroundMusicVolume(0.2f);
    audio.playBackgroundMusic(shortTone_, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // several times its length
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "looping music keeps playing";
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Name and path are separate fields. An empty path stands for a file that was not found, and
    // the log message uses the name.
    const AudioFile missing{"nowhere.mp3", ""};
    EXPECT_EQ(audio.playEffect(missing, false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_TRUE(logged("nowhere.mp3 not found"));
    const AudioFile broken{"broken.mp3", folder_ + "/broken.mp3"};
    std::ofstream(broken.path) << "not a sound";
    EXPECT_EQ(audio.playEffect(broken, false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_TRUE(logged("cannot load broken.mp3"));
    unlink(broken.path.c_str());
    // The object can still be called after shutdown: it reports silence, and playEffect returns 0,
    // the id for nothing played, even for a good file.
    audio.shutdown();
    EXPECT_TRUE(audio.isSilent());
    EXPECT_EQ(audio.playEffect(longTone_, false, 1.0f, 0.0f, 1.0f), 0u);
}

TEST_F(SdlAudioBackendTest, WithoutADeviceItStaysSilentButKeepsTheMusicState) {
    // No driver at all, and a driver that loads but opens no device (ALSA with no PCM configured).
    std::string emptyConfig = folder_ + "/alsa.conf";
    std::ofstream(emptyConfig).close();
    const char* savedAlsa = getenv("ALSA_CONFIG_PATH");
    std::string savedAlsaPath = savedAlsa ? savedAlsa : "";
    for (const char* driver : {"no-such-driver", "alsa"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("ALSA_CONFIG_PATH", emptyConfig.c_str(), 1);
        // Emptied for each driver, so the message looked for below was logged by this round's
        // backend and not by the one before.
        log_.clear();
        {
            SdlAudioBackend audio;
            EXPECT_TRUE(audio.isSilent());
            EXPECT_TRUE(logged("plays silently"));
            EXPECT_EQ(audio.playEffect(longTone_, false, 1.0f, 0.0f, 1.0f), 0u);
            // Playing, paused and stopped are tracked from the calls alone here, so a caller gets
            // the same answers as with a working device, while effects report id 0.
            audio.playBackgroundMusic(longTone_, true);
            EXPECT_TRUE(audio.isBackgroundMusicPlaying());
            audio.pauseBackgroundMusic();
            EXPECT_FALSE(audio.isBackgroundMusicPlaying());
            audio.resumeBackgroundMusic();
            EXPECT_TRUE(audio.isBackgroundMusicPlaying());
            audio.stopBackgroundMusic();
            EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        }
        // The failed open is wound up completely: a device that is there opens and plays right after.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SdlAudioBackend next;
        ASSERT_FALSE(next.isSilent());
        EXPECT_NE(next.playEffect(longTone_, false, 1.0f, 0.0f, 1.0f), 0u);
    }
    if (savedAlsa) {
        setenv("ALSA_CONFIG_PATH", savedAlsaPath.c_str(), 1);
    } else {
        unsetenv("ALSA_CONFIG_PATH");
    }
    unlink(emptyConfig.c_str());
}

}  // namespace
