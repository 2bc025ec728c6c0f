/*
 * Opens fonts on demand and keeps them by full path and pixel size until the cache is destroyed. A
 * file is read into memory once, and its fonts of every size read from those same bytes. The cache
 * owns both, so callers must not close a font they are given.
 */
#include "engine/resources/FontCache.h"

#include <SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {
namespace {
FontCache* g_fontCache = nullptr;

bool startTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        engine::log("font engine does not start: %s", TTF_GetError());
        return false;
    }
    return true;
}
}  // namespace

FontCache* FontCache::getInstance() {
    if (!g_fontCache) g_fontCache = new FontCache();
    return g_fontCache;
}

void FontCache::destroyInstance() {
    delete g_fontCache;
    g_fontCache = nullptr;
}

FontCache::~FontCache() {
    // Fonts close first, because they read from the bytes freed on the next line.
    for (auto& [key, entry] : fonts_) TTF_CloseFont(entry.font);
    for (auto& [path, bytes] : files_) delete bytes;
}

TTF_Font* FontCache::getFont(const std::string& fontFile, int pixelSize) {
    if (pixelSize <= 0) pixelSize = 1;
    std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (path.empty()) {
        engine::log("font %s not found", fontFile.c_str());
        return nullptr;
    }
    // Keyed by the resolved path, so two names that lead to the same file share one font.
    auto key = std::make_pair(path, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.font;
    if (!startTtf()) return nullptr;

    // A reference to the map's slot, so the assignment below stores the bytes for later sizes too:
    // asking for 12 and then 24 reads the file once.
    std::vector<uint8_t>*& bytes = files_[path];
    if (!bytes) bytes = new std::vector<uint8_t>(FileUtils::getInstance()->getDataFromFile(path));
    if (bytes->empty()) return nullptr;
    // The font reads from the bytes for as long as it is open; they stay with the cache.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    // The 1 hands the stream over to SDL_ttf to close; the bytes behind it stay with files_.
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
    if (!font) {
        engine::log("font %s does not load: %s", fontFile.c_str(), TTF_GetError());
        return nullptr;
    }
    fonts_[key] = Entry{bytes, font};
    return font;
}

}  // namespace engine
