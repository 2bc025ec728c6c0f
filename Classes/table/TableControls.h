#pragma once
#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine
class TableExtras;
class TableHud;
class TableLeaving;
class TablePopups;

// The table's controls beside its action buttons: the HUD's buttons (buy chips, the deal timer,
// the menu button and the side menu's home, change table, settings and history) and the keys.
// The back key closes the side menu, or else leaves for the table selection; other keys play
// through the extras. Keys count only while no popup covers the table: popups take the key
// listener away while they are open.
class TableControls {
public:
    TableControls(engine::Node& table, TableHud& hud, TablePopups& popups, TableLeaving& leaving,
                  const std::unique_ptr<TableExtras>& extras)
        : table_(table), hud_(hud), popups_(popups), leaving_(leaving), extras_(extras) {}

    // The one handler of every HUD button; sender is the button.
    void menuCloseCallback(engine::Ref* sender);
    // Installs the table's key listener (once), or takes it away.
    void setKeyBackEnable(bool enabled);
    bool isKeyBackEnabled() const { return backKeyListener_.get() != nullptr; }
    void onKeyReleased(int keyCode);

private:
    engine::Node& table_;
    TableHud& hud_;
    TablePopups& popups_;
    TableLeaving& leaving_;
    const std::unique_ptr<TableExtras>& extras_;
    engine::RefPtr<engine::EventListenerKeyboard> backKeyListener_;  // while installed
};
