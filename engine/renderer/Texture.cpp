#include "engine/renderer/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
std::atomic<uint64_t> g_nextVersion{1};

// Never destroyed, so a texture that outlives the end of main still finds them.
std::mutex& observersLock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
}
std::map<int, Texture::DeletionObserver>& observers() {
    static auto* registered = new std::map<int, Texture::DeletionObserver>();
    return *registered;
}
int g_nextObserverToken = 1;

bool sizesMatch(const std::vector<uint8_t>& rgba, int width, int height) {
    return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
}

// Downloaded pictures are outside input: a tiny file must not unpack into gigabytes.
constexpr int kMaxImageSide = 8192;

// PNG, JPEG and BMP keep their size in the header; every header is checked before decoding, since
// the decoder allocates the whole picture first. A header cut off before its sizes (or, for BMP,
// before its end) is refused too: the decoder would read on past the end and take whatever it got.
uint32_t readBig16(const std::vector<uint8_t>& bytes, size_t at) {
    return (uint32_t(bytes[at]) << 8) | uint32_t(bytes[at + 1]);
}
uint32_t readBig32(const std::vector<uint8_t>& bytes, size_t at) {
    return (readBig16(bytes, at) << 16) | readBig16(bytes, at + 2);
}
uint32_t readLittle16(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8);
}
uint32_t readLittle32(const std::vector<uint8_t>& bytes, size_t at) {
    return readLittle16(bytes, at) | (readLittle16(bytes, at + 2) << 16);
}

bool sideTooLarge(int64_t side) {
    return side > kMaxImageSide || side < -int64_t(kMaxImageSide);
}

bool startsWith(const std::vector<uint8_t>& bytes, const uint8_t* prefix, size_t size) {
    return bytes.size() >= size && std::memcmp(bytes.data(), prefix, size) == 0;
}

// The same starts the image library recognises its formats by.
const uint8_t kPngStart[4] = {0x89, 'P', 'N', 'G'};
const uint8_t kJpegStart[2] = {0xFF, 0xD8};
const uint8_t kBmpStart[2] = {'B', 'M'};

// The first chunk (IHDR) holds the size.
bool pngHeaderAcceptable(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 24) return false;
    return readBig32(bytes, 16) <= uint32_t(kMaxImageSide) && readBig32(bytes, 20) <= uint32_t(kMaxImageSide);
}

// The frame header (SOF0-SOF15) holds the size; the segments before it are skipped by their lengths.
// A file that ends, or starts its scan, before any frame header has no size to check.
bool jpegHeaderAcceptable(const std::vector<uint8_t>& bytes) {
    size_t at = 2;
    while (at + 2 <= bytes.size()) {
        if (bytes[at] != 0xFF) return false;  // not a marker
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
            return !sideTooLarge(readBig16(bytes, at + 3)) && !sideTooLarge(readBig16(bytes, at + 5));
        }
        if (length < 2) return false;
        at += length;
    }
    return false;
}

// The info header follows the 14-byte file header and must be there whole; the old 12-byte form has
// 16-bit sides, every later form (16 bytes and up) signed 32-bit ones (a negative height stores the
// rows top down).
bool bmpHeaderAcceptable(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 18) return false;
    uint32_t infoSize = readLittle32(bytes, 14);
    if (infoSize != 12 && infoSize < 16) return false;
    if (bytes.size() - 14 < infoSize) return false;
    if (infoSize == 12)
        return !sideTooLarge(readLittle16(bytes, 18)) && !sideTooLarge(readLittle16(bytes, 20));
    return !sideTooLarge(int32_t(readLittle32(bytes, 18))) && !sideTooLarge(int32_t(readLittle32(bytes, 22)));
}

bool headerAcceptable(const std::vector<uint8_t>& bytes) {
    if (startsWith(bytes, kPngStart, sizeof kPngStart)) return pngHeaderAcceptable(bytes);
    if (startsWith(bytes, kJpegStart, sizeof kJpegStart)) return jpegHeaderAcceptable(bytes);
    if (startsWith(bytes, kBmpStart, sizeof kBmpStart)) return bmpHeaderAcceptable(bytes);
    // Not one of the three: the format check below refuses it before any decoder runs.
    return true;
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

int Texture::addDeletionObserver(DeletionObserver observer) {
    std::lock_guard<std::mutex> hold(observersLock());
    int token = g_nextObserverToken++;
    observers()[token] = std::move(observer);
    return token;
}

void Texture::removeDeletionObserver(int token) {
    std::lock_guard<std::mutex> hold(observersLock());
    observers().erase(token);
}

Texture::~Texture() {
    std::lock_guard<std::mutex> hold(observersLock());
    for (auto& entry : observers()) entry.second(id_);
}

Texture* Texture::createWithPixels(std::vector<uint8_t> rgba, int width, int height) {
    if (!sizesMatch(rgba, width, height)) return nullptr;
    Texture* texture = new Texture();
    texture->id_ = g_nextTextureId++;
    texture->updatePixels(std::move(rgba), width, height);
    texture->autorelease();
    return texture;
}

Texture* Texture::createWithImageData(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX) || !headerAcceptable(bytes)) return nullptr;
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
