#pragma once
#include <functional>

namespace engine {
class Layer;
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine

// What sits around the felt's edge: the menu button with its side menu (home, settings, change
// table), the limited-time deal's timer and the bar with the table's limits. Every button calls
// the table's one handler with itself; the table decides what each does.
class TableHud {
public:
    static constexpr int kDealTimerTag = 9;
    static constexpr int kMenuButtonTag = 11;
    static constexpr int kSideHomeTag = 12;
    static constexpr int kSideChangeTableTag = 13;
    static constexpr int kSideSettingsTag = 14;
    static constexpr int kSideHistoryTag = 15;

    using Tapped = std::function<void(engine::Ref* sender)>;

    // Adds the HUD menu (z 30), the side menu panel (z 31, closed) and the limits bar (z 2) of
    // that table kind (1 low, 2 medium, 3 no limit) to the table.
    void build(engine::Layer* table, int tableKind, const Tapped& tapped);
    // The felt claims every touch that nothing on it took; while the side menu is open, a touch
    // beside it closes it.
    void claimTouchesOnTheFelt(engine::Layer* table);
    // Opens the side menu, or closes it when open; the menu button shows which.
    void toggleSideMenu();
    void hideSideMenu();
    bool isSideMenuOpen() const { return open_; }
    engine::Sprite* sideMenuPanel() const { return panel_; }
    engine::MenuItem* dealTimerButton() const { return dealTimer_; }
    // The time left of the limited-time deal on its timer; false (and the timer hidden) once no
    // deal runs.
    bool showDealTimeLeft();

private:
    void showMenuButtonOpen(bool open);

    engine::MenuItem* menuButton_ = nullptr;
    engine::MenuItem* dealTimer_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    bool open_ = false;
};
