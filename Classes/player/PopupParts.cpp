#include "player/PopupParts.h"

#include "common/GameManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "player/DataModel.h"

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
    const Size& size = node->getContentSize();
    return Vec2(size.width * x, size.height * y);
}

void makeModal(Node* popup, std::function<void()> close) {
    DataModel::setTouchSwallowing(popup);
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [close](EventKeyboard::KeyCode code, Event*) {
        if (code != EventKeyboard::KeyCode::KEY_BACK) return;
        if (DataModel::onKeyReleasedBtnHandleWithPops()) return;
        close();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, popup);
}

}  // namespace popup_parts
