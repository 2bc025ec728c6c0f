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

// PNG, JPEG and BMP keep their size in the header; an oversized one is refused before decoding,
// since the decoder allocates the whole picture first.
uint32_t readBig16(const std::vector<uint8_t>& bytes, size_t at) {
    return (uint32_t(bytes[at]) << 8) | uint32_t(bytes[at + 1]);
}
uint32_t readBig32(const std::vector<uint8_t>& bytes, size_t at) {
    return (readBig16(bytes, at) << 16) | readBig16(bytes, at + 2);
}
uint32_t readLittle32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) |
           (uint32_t(bytes[at + 3]) << 24);
}

bool sideTooLarge(int64_t side) {
    return side > kMaxImageSide || side < -int64_t(kMaxImageSide);
}

bool pngTooLarge(const std::vector<uint8_t>& bytes) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), signature, 8) != 0) return false;
    return readBig32(bytes, 16) > uint32_t(kMaxImageSide) || readBig32(bytes, 20) > uint32_t(kMaxImageSide);
}

// The frame header (SOF0-SOF15) holds the size; the segments before it are skipped by their lengths.
bool jpegTooLarge(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 2 <= bytes.size()) {
        if (bytes[at] != 0xFF) return false;  // not a marker: the decoder will refuse it
        uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) return false;
        uint32_t length = readBig16(bytes, at);
        bool frameHeader =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (at + 7 > bytes.size()) return false;
            return sideTooLarge(readBig16(bytes, at + 3)) || sideTooLarge(readBig16(bytes, at + 5));
        }
        if (length < 2) return false;
        at += length;
    }
    return false;
}

// The info header follows the 14-byte file header; the old 12-byte form has 16-bit sides, every
// later form signed 32-bit ones (a negative height stores the rows top down).
bool bmpTooLarge(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    if (readLittle32(bytes, 14) == 12) {
        return sideTooLarge(bytes[18] | (bytes[19] << 8)) || sideTooLarge(bytes[20] | (bytes[21] << 8));
    }
    return sideTooLarge(int32_t(readLittle32(bytes, 18))) || sideTooLarge(int32_t(readLittle32(bytes, 22)));
}

bool claimsTooLarge(const std::vector<uint8_t>& bytes) {
    return pngTooLarge(bytes) || jpegTooLarge(bytes) || bmpTooLarge(bytes);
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
    if (bytes.empty() || bytes.size() > size_t(INT_MAX) || claimsTooLarge(bytes)) return nullptr;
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
