/*
 * Loads images into textures and shares them by key, so that one file is decoded once while it
 * stays cached. File names are resolved to full paths through FileUtils before they serve as keys,
 * while image bytes and ready-made textures use the caller's key as given. Both loading paths end
 * in addTexture, which stores the texture and tells it its key.
 */
#include "engine/resources/TextureCache.h"

#include "engine/resources/FileUtils.h"

namespace engine {
namespace {
TextureCache* g_textureCache = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!g_textureCache) g_textureCache = new TextureCache();
    return g_textureCache;
}

void TextureCache::destroyInstance() {
    delete g_textureCache;
    g_textureCache = nullptr;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture* TextureCache::addImage(const std::string& fileName) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) return nullptr;
    // Looked up by resolved path, so two names for the same file share one texture.
    if (Texture* cached = textures_.find(path)) return cached;
    Texture* texture = Texture::createWithImageData(FileUtils::getInstance()->getDataFromFile(path));
    if (!texture) return nullptr;
    addTexture(path, texture);
    return texture;
}

Texture* TextureCache::addImageFromData(const std::string& key, const std::vector<uint8_t>& bytes) {
    Texture* texture = Texture::createWithImageData(bytes);
    if (!texture) return nullptr;
    addTexture(key, texture);
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    // An empty key is ignored, so the texture is then not kept by the cache.
    if (!texture || key.empty()) return;
    textures_.insert(key, texture);
    texture->setCacheKey(key);
}

Texture* TextureCache::getTextureForKey(const std::string& keyOrFileName) const {
    // The literal key goes first because caller-chosen keys need not name a file; a file name is
    // resolved only if that misses.
    if (Texture* texture = textures_.find(keyOrFileName)) return texture;
    std::string path = FileUtils::getInstance()->fullPathForFilename(keyOrFileName);
    return path.empty() ? nullptr : textures_.find(path);
}

size_t TextureCache::getTextureBytes() const {
    size_t bytes = 0;
    textures_.forEach([&](const std::string&, const Texture* texture) {
        // Widened before multiplying so large images don't overflow int; a 256x128 texture counts
        // 131072 bytes.
        bytes += size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4;
    });
    return bytes;
}

void TextureCache::removeTexture(Texture* texture) {
    textures_.eraseObject(texture);
}

void TextureCache::removeTextureForKey(const std::string& keyOrFileName) {
    if (Texture* texture = getTextureForKey(keyOrFileName)) removeTexture(texture);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace engine
