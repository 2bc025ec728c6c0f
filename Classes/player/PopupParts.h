#pragma once
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Pieces the player-data popups build their boards from.
namespace popup_parts {

// A sprite of the image made by the game's sprite factory (scale type as there), or an empty
// stand-in node of that place when the image is missing, so that a popup missing one picture
// still works. The missing file is logged.
engine::Node* imageOrStandIn(const std::string& file, int scaleType, const engine::Vec2& position);

// The point at a fraction of a node's own size, in its own space.
engine::Vec2 pointAt(const engine::Node* node, float x, float y);

}  // namespace popup_parts
