#pragma once
// Shared by the content suites: the generated content tree, the game's search paths over it,
// and image decoding.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"

namespace assettest {

namespace fs = std::filesystem;

inline std::string root() {
    return CARDORIA_ASSET_DIR;
}

// The folders the game searches for bare file names, in the game's order.
inline const std::vector<std::string>& searchPaths() {
    static const std::vector<std::string> paths = {
        "fonts",       "Cards",       "Cards/clubs",    "Cards/diamonds", "Cards/hearts", "Cards/spades",
        "gamePlay",    "chips",       "Insurance",      "HandStatus",     "lobbyAssests", "TableSelection",
        "playBtnKeys", "music",       "DailyChallenge", "sideMenu",       "IAPAssests",   "settings",
        "statistics",  "fbInvitePop", "largeBG",        "GameMenu",       "coinsRender"};
    return paths;
}

// Every file under the content root with the extension, as paths relative to the root, sorted.
inline std::vector<std::string> filesWithExtension(const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == extension)
            out.push_back(fs::relative(it->path(), root()).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // row by row, 4 bytes a pixel
    bool valid() const { return width > 0 && height > 0; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Decodes a PNG with SDL_image into RGBA bytes; an invalid image when it does not decode.
inline Image loadImage(const std::string& fullPath) {
    Image image;
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) return image;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(size_t(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(rgba->w) * 4,
                    image.rgba.begin() + size_t(y) * rgba->w * 4);
    SDL_FreeSurface(rgba);
    return image;
}

// The content root and the game's search paths installed in the engine's file lookup.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = engine::FileUtils::getInstance();
        files->setResourceRoot(root());
        files->setSearchPaths(searchPaths());
    }
    void TearDown() override { engine::FileUtils::destroyInstance(); }
    std::string resolve(const std::string& name) const { return files->fullPathForFilename(name); }
    Image image(const std::string& name) const {
        std::string path = resolve(name);
        return path.empty() ? Image() : loadImage(path);
    }
    engine::FileUtils* files = nullptr;
};

}  // namespace assettest
