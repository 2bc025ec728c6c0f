/*
 * Ties a popup node to touch swallowing and to a key listener that passes the released back key to
 * the caller's function.
 */
#include "player/ModalPopup.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"
#include "player/DataModel.h"

using namespace engine;

namespace popup_parts {

void makeModal(Node* popup, std::function<void()> close) {
    DataModel::setTouchSwallowing(popup);
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    // The lambda holds its own copy of close, so the caller's function object need not outlive
    // makeModal.
    keys->onKeyReleased = [close](EventKeyboard::KeyCode code, Event*) {
        if (code != EventKeyboard::KeyCode::KEY_BACK) return;
        if (DataModel::onKeyReleasedBtnHandleWithPops()) return;
        close();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, popup);
}

}  // namespace popup_parts
