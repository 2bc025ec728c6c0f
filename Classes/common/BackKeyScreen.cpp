/*
 * Gives the back key back to the screen beneath a closing popup, found by node tag and reached
 * through a cast to BackKeyScreen, and swaps the keyboard listener that such a screen holds.
 */
#include "common/BackKeyScreen.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"

using namespace engine;

namespace back_key {

namespace {
bool enable(Node* screen) {
    auto* owner = dynamic_cast<BackKeyScreen*>(screen);
    if (!owner) return false;
    owner->setKeyBackEnable(true);
    return true;
}
}  // namespace

bool enableOnParent(Node* popup, bool anyScreen) {
    Node* parent = popup ? popup->getParent() : nullptr;
    if (!parent) return false;
    const int tag = parent->getTag();
    // Without anyScreen only the lobby's tag passes: a popup on the table (10003) gets false and
    // the table's key stays as it was.
    if (tag == kLobbyTag || (anyScreen && (tag == kTableSelectionTag || tag == kTableTag)))
        return enable(parent);
    return false;
}

bool enableOnRunningScreen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (int tag : {kLobbyTag, kTableSelectionTag, kTableTag})
        if (Node* screen = scene->getChildByTag(tag)) return enable(screen);
    return false;
}

void resetListener(RefPtr<EventListenerKeyboard>& listener, Node* screen, bool enabled,
                   std::function<void(EventKeyboard::KeyCode, Event*)> onKey) {
    // The old listener goes first even when enabled is true, so enabling twice leaves one
    // listener, not two answering the same key.
    if (listener) {
        // At exit the director may already be gone, and with it every listener.
        if (Director* director = Director::getInstanceIfCreated())
            director->getEventDispatcher()->removeEventListener(listener.get());
        listener.reset();
    }
    if (!enabled) return;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    listener = EventListenerKeyboard::create();
    listener->onKeyReleased = std::move(onKey);
    events->addEventListenerWithSceneGraphPriority(listener.get(), screen);
}

}  // namespace back_key
