#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"

namespace desktop {

// A modal card of the desktop stand-ins (the store's confirmation, the interstitial), drawn by the
// engine above everything: it hangs on the notification node (above every scene, the purchase
// loader and the popups), or on the running scene when there is none. While it shows it takes
// every touch and the back key before anything of the game hears them. Its buttons are labels on
// coloured plates; a tap ends on the plate it began on to count.
class DesktopOverlay {
public:
    struct Button {
        std::string text;
        std::function<void()> onTap;
    };

    DesktopOverlay() = default;
    ~DesktopOverlay();
    DesktopOverlay(const DesktopOverlay&) = delete;
    DesktopOverlay& operator=(const DesktopOverlay&) = delete;

    // Shows the card (replacing one already shown). onBack runs on the back key (Escape or
    // Backspace in the window). seconds > 0 closes the card by itself after that much game time
    // and then runs onTimeout. Every callback runs after the card is closed.
    void show(const std::string& title, const std::string& text, std::vector<Button> buttons,
              std::function<void()> onBack, float seconds = 0, std::function<void()> onTimeout = nullptr);
    // Takes the card and its listeners away (no callback runs).
    void close();
    bool isShowing() const { return root_ != nullptr; }
    engine::Node* getRoot() const { return root_.get(); }

    // Tag of the card's root node.
    static constexpr int kTag = 20001;
    // Z-order of the card on its host: above the game's overlays (popups 200, success 500).
    static constexpr int kZOrder = 100000;

private:
    void finish(const std::function<void()>& then);
    int buttonAt(const engine::Vec2& worldPoint) const;

    engine::RefPtr<engine::Node> root_;
    std::vector<engine::RefPtr<engine::Node>> plates_;
    std::vector<Button> buttons_;
    std::function<void()> onBack_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touches_;
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
    int pressed_ = -1;
};

}  // namespace desktop
