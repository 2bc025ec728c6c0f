#pragma once
#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

namespace engine {
class Node;
}

// A screen (lobby, table selection, table) whose back key a popup turns off while it is open and on
// again when it closes.
class BackKeyScreen {
public:
    virtual ~BackKeyScreen() = default;
    virtual void setKeyBackEnable(bool enabled) = 0;
};

namespace back_key {

// The screen tags popups look for: lobby, table selection, table.
constexpr int kLobbyTag = 10001;
constexpr int kTableSelectionTag = 10002;
constexpr int kTableTag = 10003;

// Turns the back key of the popup's parent on again when the parent is the lobby (or, with anyScreen,
// also the table selection or the table) and has one. Returns whether it did.
bool enableOnParent(engine::Node* popup, bool anyScreen);
// The same for the first screen layer (10001, 10002, 10003) directly under the running scene; for
// popups added to the scene itself.
bool enableOnRunningScreen();

// Takes the screen's back-key listener held in listener off the dispatcher (harmless once the
// director is gone at exit) and, when enabled, installs a fresh one calling onKey for every key
// released.
void resetListener(engine::RefPtr<engine::EventListenerKeyboard>& listener, engine::Node* screen,
                   bool enabled, std::function<void(engine::EventKeyboard::KeyCode, engine::Event*)> onKey);

}  // namespace back_key
