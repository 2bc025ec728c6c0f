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
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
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
    if (!texture || key.empty()) return;
    texture->retain();
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second->release();
        it->second = texture;
    } else {
        textures_[key] = texture;
    }
    texture->setCacheKey(key);
}

Texture* TextureCache::getTextureForKey(const std::string& keyOrFileName) const {
    auto it = textures_.find(keyOrFileName);
    if (it != textures_.end()) return it->second;
    std::string path = FileUtils::getInstance()->fullPathForFilename(keyOrFileName);
    if (path.empty()) return nullptr;
    it = textures_.find(path);
    return it != textures_.end() ? it->second : nullptr;
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& keyOrFileName) {
    if (Texture* texture = getTextureForKey(keyOrFileName)) removeTexture(texture);
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture*> removed;
    removed.swap(textures_);
    for (auto& [key, texture] : removed) texture->release();
}

}  // namespace engine
