// The generated sounds decode as the game's audio does and have the length of what they are,
// and the game's font loads as a bold face that draws text.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "AssetTree.h"

using namespace assettest;

namespace {

class Sounds : public ContentTest {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

class Fonts : public ContentTest {};

struct Decoded {
    double seconds = 0;
    double peak = 0;        // 0..1 of full scale
    double startLevel = 0;  // loudest sample of the first and of the last half millisecond
    double endLevel = 0;
    double firstSample[2] = {0, 0}, lastSample[2] = {0, 0};
};

bool decode(const std::string& path, Decoded& out) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return false;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const Sint16* s = reinterpret_cast<const Sint16*>(chunk->abuf);
    size_t frames = chunk->alen / (sizeof(Sint16) * channels);
    out.seconds = double(frames) / freq;
    size_t edge = size_t(0.0005 * freq);
    for (size_t i = 0; i < frames * channels; ++i) {
        double v = std::fabs(s[i] / 32768.0);
        out.peak = std::max(out.peak, v);
        if (i / channels < edge) out.startLevel = std::max(out.startLevel, v);
        if (i / channels + edge >= frames) out.endLevel = std::max(out.endLevel, v);
    }
    for (int c = 0; c < channels && c < 2 && frames > 0; ++c) {
        out.firstSample[c] = s[c] / 32768.0;
        out.lastSample[c] = s[(frames - 1) * channels + c] / 32768.0;
    }
    Mix_FreeChunk(chunk);
    return true;
}

}  // namespace

TEST_F(Sounds, EveryEffectIsShortAudibleAndClickFree) {
    std::vector<std::string> mp3s = filesWithExtension(".mp3");
    ASSERT_GE(mp3s.size(), 17u);
    for (const std::string& path : mp3s) {
        if (fs::path(path).filename() == "background.mp3") continue;
        Decoded d;
        ASSERT_TRUE(decode(root() + "/" + path, d)) << path << ": " << Mix_GetError();
        // The decoder may add up to a frame of padding to the encoded length.
        EXPECT_GE(d.seconds, 0.05) << path;
        EXPECT_LE(d.seconds, 1.6) << path;
        EXPECT_GT(d.peak, 0.2) << path << " is too quiet";
        // A sound that starts or stops on a loud sample clicks; the ends must ramp from silence.
        EXPECT_LT(std::fabs(d.firstSample[0]), 0.02) << path << " starts with a click";
        EXPECT_LT(std::fabs(d.lastSample[0]), 0.02) << path << " ends with a click";
        EXPECT_LT(d.startLevel, 0.1) << path << " starts with a step";
        EXPECT_LT(d.endLevel, 0.1) << path << " ends with a step";
    }
}

TEST_F(Sounds, BackgroundMusicIsALongLoopThatJoinsSmoothly) {
    Decoded d;
    ASSERT_TRUE(decode(resolve("background.mp3"), d)) << Mix_GetError();
    EXPECT_GE(d.seconds, 30.0);
    EXPECT_LE(d.seconds, 180.0);
    EXPECT_GT(d.peak, 0.2);
    EXPECT_LT(d.peak, 0.95) << "the music clips";
    // Where the loop wraps, the last sample runs on into the first without a jump.
    for (int c = 0; c < 2; ++c)
        EXPECT_LT(std::fabs(d.lastSample[c] - d.firstSample[c]), 0.05) << "channel " << c;
}

TEST_F(Fonts, GameFontIsABoldFaceThatDrawsText) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    std::string path = resolve("fonts/gadugib.ttf");
    ASSERT_NE(path, "");
    TTF_Font* font = TTF_OpenFont(path.c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    const char* style = TTF_FontFaceStyleName(font);
    EXPECT_NE(std::string(style ? style : "").find("Bold"), std::string::npos) << style;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "HIT STAND 1,000", white);
    ASSERT_NE(text, nullptr) << TTF_GetError();
    EXPECT_GT(text->w, 100);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();
}
