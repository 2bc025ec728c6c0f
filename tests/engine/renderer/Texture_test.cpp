#include "engine/renderer/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"

using namespace engine;

namespace {
enum class Format { Png, Jpeg, Bmp };

// A width x height picture encoded in memory, as a download would bring it.
std::vector<uint8_t> encoded(Format format, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 250, 20, 20, 255));
    std::vector<uint8_t> buffer(1 << 16);
    SDL_RWops* stream = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    int result = format == Format::Png    ? IMG_SavePNG_RW(surface, stream, 0)
                 : format == Format::Jpeg ? IMG_SaveJPG_RW(surface, stream, 0, 90)
                                          : SDL_SaveBMP_RW(surface, stream, 0);
    buffer.resize(result == 0 ? size_t(SDL_RWtell(stream)) : 0);
    SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    return buffer;
}

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

class TextureTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance()->drain(); }
};
}  // namespace

TEST_F(TextureTest, DownloadedPngJpegAndBmpDecodeToTheirSize) {
    for (Format format : {Format::Png, Format::Jpeg, Format::Bmp}) {
        std::vector<uint8_t> bytes = encoded(format, 7, 3);
        ASSERT_FALSE(bytes.empty()) << int(format);
        Texture* texture = Texture::createWithImageData(bytes);
        ASSERT_NE(texture, nullptr) << int(format);
        EXPECT_EQ(texture->getPixelsWide(), 7);
        EXPECT_EQ(texture->getPixelsHigh(), 3);
        EXPECT_GT(texture->getPixels()[0], 200) << int(format);  // red survives, even through JPEG
    }
}

TEST_F(TextureTest, OtherFormatsTheImageLibraryKnowsAreRefused) {
    // Each of these decodes with SDL_image's own loaders; none is a picture the game downloads.
    const char* const texts[] = {
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
        "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>",
        "P3\n2 1\n255\n255 0 0 0 255 0\n",
        "/* XPM */\nstatic char *x[] = {\"2 1 1 1\", \"a c #FF0000\", \"aa\"};\n",
    };
    for (const char* text : texts) EXPECT_EQ(Texture::createWithImageData(bytesOf(text)), nullptr) << text;
}
