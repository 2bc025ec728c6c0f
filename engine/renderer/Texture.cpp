#include "engine/renderer/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
std::atomic<uint64_t> g_nextVersion{1};

bool sizesMatch(const std::vector<uint8_t>& rgba, int width, int height) {
    return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
}

// Downloaded pictures are outside input: a tiny file must not unpack into gigabytes.
constexpr int kMaxImageSide = 8192;

// PNG keeps its size in the header; an oversized one is refused before decoding.
bool pngTooLarge(const std::vector<uint8_t>& bytes) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), signature, 8) != 0) return false;
    auto readBig = [&](size_t at) {
        return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) |
               (uint32_t(bytes[at + 2]) << 8) | uint32_t(bytes[at + 3]);
    };
    return readBig(16) > uint32_t(kMaxImageSide) || readBig(20) > uint32_t(kMaxImageSide);
}

void initImageDecoders() {
    // SDL_image needs no video subsystem; the decoders are set up once, on first use.
    static bool initialised = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)initialised;
}

// The decoder for the bytes by their signature: only PNG, JPEG and BMP. SDL_image would also take
// SVG, XCF, PCX and more, whose decoders have no business with downloaded bytes (the SVG one leaks
// and rasterises at whatever size the text asks for).
const char* imageType(SDL_RWops* stream) {
    if (IMG_isPNG(stream)) return "PNG";
    if (IMG_isJPG(stream)) return "JPG";
    if (IMG_isBMP(stream)) return "BMP";
    return nullptr;
}
}  // namespace

Texture* Texture::createWithPixels(std::vector<uint8_t> rgba, int width, int height) {
    if (!sizesMatch(rgba, width, height)) return nullptr;
    Texture* texture = new Texture();
    texture->id_ = g_nextTextureId++;
    texture->updatePixels(std::move(rgba), width, height);
    texture->autorelease();
    return texture;
}

Texture* Texture::createWithImageData(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX) || pngTooLarge(bytes)) return nullptr;
    initImageDecoders();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!stream) return nullptr;
    const char* type = imageType(stream);
    if (!type) {
        SDL_RWclose(stream);
        return nullptr;
    }
    SDL_Surface* decoded = IMG_LoadTyped_RW(stream, 1, type);
    if (!decoded) return nullptr;
    if (decoded->w > kMaxImageSide || decoded->h > kMaxImageSide) {
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    SDL_Surface* rgbaSurface = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgbaSurface) return nullptr;
    int width = rgbaSurface->w, height = rgbaSurface->h;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    SDL_LockSurface(rgbaSurface);
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels.data() + size_t(row) * width * 4,
                    static_cast<const uint8_t*>(rgbaSurface->pixels) + size_t(row) * rgbaSurface->pitch,
                    size_t(width) * 4);
    }
    SDL_UnlockSurface(rgbaSurface);
    SDL_FreeSurface(rgbaSurface);
    return createWithPixels(std::move(pixels), width, height);
}

bool Texture::updatePixels(std::vector<uint8_t> rgba, int width, int height) {
    if (!sizesMatch(rgba, width, height)) return false;
    pixels_ = std::move(rgba);
    width_ = width;
    height_ = height;
    version_ = g_nextVersion++;
    return true;
}

}  // namespace engine
