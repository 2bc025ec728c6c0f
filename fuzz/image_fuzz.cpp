// Downloaded pictures (deal backgrounds, friends' pictures, more-apps icons) are decoded from bytes
// that come from the network.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (engine::Texture* texture = engine::Texture::createWithImageData(bytes)) {
        int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192) std::abort();
        if (texture->getPixels().size() != size_t(width) * size_t(height) * 4) std::abort();
    }
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
