// Sprite sheets: XML property lists read with tinyxml2. The sheet image is a fixed 64 x 32 picture
// written once at start, so the fuzzer spends its time on the property list itself.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace {
std::filesystem::path g_directory;

void removeDirectory() {
    std::error_code error;
    std::filesystem::remove_all(g_directory, error);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_directory =
        std::filesystem::temp_directory_path() / ("cardoria-plist-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_directory);
    std::atexit(removeDirectory);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) std::abort();
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 30, 120, 40, 255));
    if (IMG_SavePNG(surface, (g_directory / "sheet.png").c_str()) != 0) std::abort();
    SDL_FreeSurface(surface);
    engine::FileUtils::getInstance()->setResourceRoot(g_directory.string());
    engine::FileUtils::getInstance()->setSearchPaths({""});
    engine::logging::setSink([](const std::string&) {});  // skipped frames are logged, once per frame
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string content(reinterpret_cast<const char*>(data), size);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    bool loaded = cache->addSpriteFramesWithFileContent(content, "sheet.png");
    // A sheet that loads has at least one frame; one that does not adds none.
    if (loaded != (cache->getSpriteFrameCount() > 0)) std::abort();
    cache->removeSpriteFrames();
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
