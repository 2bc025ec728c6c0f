/*
 * Builds popup pictures through the game's sprite factory with an empty node as fallback, and
 * turns fractions of a node into points.
 */
#include "player/PopupParts.h"

#include "common/GameManager.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace popup_parts {

Node* imageOrStandIn(const std::string& file, int scaleType, const Vec2& position) {
    Node* node = GameManager::sharedGameManager()->createSpriteAndSetPosition(file, scaleType, position, -1);
    if (node) return node;
    engine::log(" missing image %s ", file.c_str());
    node = Node::create();
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(position);
    return node;
}

Vec2 pointAt(const Node* node, float x, float y) {
    // For a node 400 wide and 100 high, (0.10, 0.5) gives the point (40, 50).
    const Size& size = node->getContentSize();
    return Vec2(size.width * x, size.height * y);
}

}  // namespace popup_parts
