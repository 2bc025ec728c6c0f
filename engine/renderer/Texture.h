#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// Decoded image pixels: RGBA, 8 bits per channel, rows top to bottom, no padding. Every texture has
// a unique id; its version changes whenever its pixels change, so a backend knows to upload again.
class Texture : public Ref {
public:
    // An autoreleased texture of the given pixels (width * height * 4 bytes); nullptr when the sizes
    // do not match or are not positive.
    static Texture* createWithPixels(std::vector<uint8_t> rgba, int width, int height);
    // Decodes PNG/JPEG/BMP bytes (SDL_image); nullptr when they are not an image or are larger than
    // 8192 pixels on a side (downloaded pictures are outside input).
    static Texture* createWithImageData(const std::vector<uint8_t>& bytes);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in points: one pixel is one design point.
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    // Replaces the pixels (same rules as createWithPixels) and bumps the version. False on bad sizes.
    bool updatePixels(std::vector<uint8_t> rgba, int width, int height);
    uint64_t getId() const { return id_; }
    uint64_t getVersion() const { return version_; }
    // The key under which the texture cache holds it (a file path or a URL); "" when not cached.
    const std::string& getCacheKey() const { return cacheKey_; }
    void setCacheKey(const std::string& key) { cacheKey_ = key; }

    // Told the id of every texture as it is deleted (on the thread that deletes it), so a backend
    // that keeps uploads by id can let them go at once. add returns a token for remove.
    using DeletionObserver = std::function<void(uint64_t id)>;
    static int addDeletionObserver(DeletionObserver observer);
    static void removeDeletionObserver(int token);

    ~Texture() override;

private:
    Texture() = default;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    uint64_t id_ = 0, version_ = 0;
    std::string cacheKey_;
};

}  // namespace engine
