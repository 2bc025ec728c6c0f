#pragma once
#include <string>
#include <vector>

#include "engine/base/RefMap.h"
#include "engine/renderer/Texture.h"

namespace engine {

// Decoded images by key: the full path of an image file, or a caller's key (a URL) for image bytes.
// The cache owns its textures; a sprite that shows one retains it too.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The texture of an image file (found through FileUtils); nullptr when missing or undecodable.
    Texture* addImage(const std::string& fileName);
    // Decodes the bytes and keeps them under key, replacing what was there; nullptr (and the old
    // texture kept) when they are not an image.
    Texture* addImageFromData(const std::string& key, const std::vector<uint8_t>& bytes);
    // Keeps a texture made elsewhere under key (replacing what was there).
    void addTexture(const std::string& key, Texture* texture);
    // The cached texture of a key or file name; nullptr when none (does not load).
    Texture* getTextureForKey(const std::string& keyOrFileName) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& keyOrFileName);
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // The decoded pixels the cache holds, 4 bytes a pixel (for benchmarks).
    size_t getTextureBytes() const;

private:
    TextureCache() = default;
    ~TextureCache();
    RefMap<Texture> textures_;
};

}  // namespace engine
