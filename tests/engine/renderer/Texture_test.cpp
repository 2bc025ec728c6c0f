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

// SDL's allocator, watched: the largest request it was asked for, and requests past 64 MB refused so
// that an oversized claim cannot take the test down.
size_t g_largestRequest = 0;
SDL_malloc_func g_malloc;
SDL_calloc_func g_calloc;
SDL_realloc_func g_realloc;
SDL_free_func g_free;
constexpr size_t kRefusedAbove = size_t(64) << 20;

bool watch(size_t size) {
    if (size > g_largestRequest) g_largestRequest = size;
    return size <= kRefusedAbove;
}
void* watchedMalloc(size_t size) {
    return watch(size) ? g_malloc(size) : nullptr;
}
void* watchedCalloc(size_t count, size_t size) {
    return watch(count * size) ? g_calloc(count, size) : nullptr;
}
void* watchedRealloc(void* memory, size_t size) {
    return watch(size) ? g_realloc(memory, size) : nullptr;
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

TEST_F(TextureTest, OversizedPictureIsRefusedBeforeTheDecoderAllocatesIt) {
    // Small files whose headers claim 20000 x 20000 pixels (1.2 GB once decoded).
    std::vector<uint8_t> bmp = encoded(Format::Bmp, 4, 4);
    std::vector<uint8_t> jpeg = encoded(Format::Jpeg, 4, 4);
    ASSERT_GT(bmp.size(), 26u);
    for (size_t at : {18, 22}) {
        bmp[at] = 0x20;
        bmp[at + 1] = 0x4E;
    }
    size_t frame = 2;
    while (frame + 9 < jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0)) ++frame;
    ASSERT_LT(frame + 9, jpeg.size()) << "no frame header";
    for (size_t at : {frame + 5, frame + 7}) {
        jpeg[at] = 0x4E;
        jpeg[at + 1] = 0x20;
    }
    SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
    ASSERT_EQ(SDL_SetMemoryFunctions(watchedMalloc, watchedCalloc, watchedRealloc, g_free), 0);
    for (const std::vector<uint8_t>* bytes : {&bmp, &jpeg}) {
        g_largestRequest = 0;
        EXPECT_EQ(Texture::createWithImageData(*bytes), nullptr);
        EXPECT_LE(g_largestRequest, kRefusedAbove) << (bytes == &bmp ? "BMP" : "JPEG");
    }
    SDL_SetMemoryFunctions(g_malloc, g_calloc, g_realloc, g_free);
}

TEST_F(TextureTest, HeaderTooShortToCheckIsRefusedWhateverItClaims) {
    // 25 bytes: the file header and an old 12-byte info header claiming 65496 x 65320 pixels at 8 bits,
    // cut off inside the bit count (the decoder reads on and asks for 4.2 GB).
    std::vector<uint8_t> bmp = {'B', 'M', 25, 0, 0, 0,    0,    0,    0,    0, 26, 0, 0,
                                0,   12,  0,  0, 0, 0xD8, 0xFF, 0x28, 0xFF, 1, 0,  8};
    // The same claim in a 40-byte info header, cut off inside the height.
    std::vector<uint8_t> newBmp = {'B', 'M', 25, 0, 0, 0,    0,    0, 0, 0,    54,   0, 0,
                                   0,   40,  0,  0, 0, 0xD8, 0xFF, 0, 0, 0x28, 0xFF, 0};
    std::vector<uint8_t> png = encoded(Format::Png, 4, 4);
    png.resize(22);
    SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
    ASSERT_EQ(SDL_SetMemoryFunctions(watchedMalloc, watchedCalloc, watchedRealloc, g_free), 0);
    for (const std::vector<uint8_t>* bytes : {&bmp, &newBmp, &png}) {
        g_largestRequest = 0;
        EXPECT_EQ(Texture::createWithImageData(*bytes), nullptr) << bytes->size() << " bytes";
        EXPECT_LE(g_largestRequest, kRefusedAbove) << bytes->size() << " bytes";
    }
    SDL_SetMemoryFunctions(g_malloc, g_calloc, g_realloc, g_free);
}
