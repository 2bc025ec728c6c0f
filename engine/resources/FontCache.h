#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open TrueType fonts by file and pixel size (SDL_ttf, started on first use; no video needed).
class FontCache {
public:
    static FontCache* getInstance();
    static void destroyInstance();

    // The font of a file (found through FileUtils) at that size; nullptr when it does not load.
    TTF_Font* getFont(const std::string& fontFile, int pixelSize);

private:
    FontCache() = default;
    ~FontCache();
    struct Entry {
        std::vector<uint8_t>* bytes = nullptr;  // the font's file, alive while the font is open
        TTF_Font* font = nullptr;
    };
    std::map<std::pair<std::string, int>, Entry> fonts_;
    std::map<std::string, std::vector<uint8_t>*> files_;
};

}  // namespace engine
