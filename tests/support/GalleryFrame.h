#pragma once
// Saving an offscreen frame for a look by eye: the gallery suites draw the running scene through
// an offscreen SDL renderer and keep each frame under the build folder (gallery/<file>.png).
// Header only, since only the suites that link the SDL backend include it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/sdl/SdlRenderer.h"

namespace gallery {

// Draws the running scene, saves it as gallery/<file>.png and fails when it is not saved or is
// (nearly) a single colour, i.e. nothing of the scene was drawn.
inline ::testing::AssertionResult drawAndSave(engine::SdlRenderer& renderer, const std::string& file) {
    engine::Director::getInstance()->drawScene();
    const std::filesystem::path folder = std::filesystem::path(CARDORIA_BINARY_DIR) / "gallery";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string error;
    if (!renderer.savePng((folder / (file + ".png")).string(), error))
        return ::testing::AssertionFailure() << "not saved: " << error;
    SDL_Surface* surface = renderer.getTargetSurface();
    std::set<uint32_t> colours;
    for (int y = 0; y < surface->h; y += 4) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            y * surface->pitch);
        for (int x = 0; x < surface->w; x += 4) colours.insert(row[x]);
    }
    if (colours.size() < 16)
        return ::testing::AssertionFailure() << file << " has only " << colours.size() << " colours";
    return ::testing::AssertionSuccess();
}

// The node's own rectangle on the screen.
inline engine::Rect onScreen(const engine::Node* node) {
    return node->getNodeToWorldTransform().apply(
        engine::Rect(0, 0, node->getContentSize().width, node->getContentSize().height));
}

}  // namespace gallery
