#pragma once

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

}  // namespace back_key
