/*
 * Gives a screen its back key again when a popup over it closes. Both public functions find a
 * screen by its tag, one from the popup's parent and one among the running scene's children, and
 * hand it to enable().
 */
#include "menus/BackKeyScreen.h"

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

using namespace engine;

namespace back_key {

namespace {
// The tag alone is not enough: a node that does not implement BackKeyScreen is left as it is and
// false is returned.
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
    if (tag == kLobbyTag || (anyScreen && (tag == kTableSelectionTag || tag == kTableTag)))
        return enable(parent);
    return false;
}

bool enableOnRunningScreen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    // The first tag found decides, even if that node has no back key to enable.
    for (int tag : {kLobbyTag, kTableSelectionTag, kTableTag})
        if (Node* screen = scene->getChildByTag(tag)) return enable(screen);
    return false;
}

}  // namespace back_key
