/*
 * Walks down by tag from the running scene to the lobby to the popup, and gives nullptr once a
 * step finds nothing or the popup has another type.
 */
#include "services/FacebookInviteTarget.h"

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

FacebookInviteTarget* FacebookInviteTarget::findOpen() {
    engine::Director* director = engine::Director::getInstanceIfCreated();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    engine::Node* lobby = scene ? scene->getChildByTag(kLobbyTag) : nullptr;
    engine::Node* popup = lobby ? lobby->getChildByTag(kPopupTag) : nullptr;
    return dynamic_cast<FacebookInviteTarget*>(popup);
}
