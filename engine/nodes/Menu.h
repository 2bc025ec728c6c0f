#pragma once
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;

// Tracks one finger over its MenuItems (swallowing it): a touch that begins on an enabled,
// visible item selects it; moving re-selects the item under the finger; lifting activates the
// item still selected (none when the finger ended off every item). Inside a scroll view, a touch that
// drags far enough scrolls the list and activates nothing. Position (0, 0), full-screen.
class Menu : public Layer {
public:
    // Menu::create(item1, item2, nullptr): the list ends at the first nullptr.
    template <typename... Items>
    static Menu* create(Items... items) {
        return createWithArray(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    static Menu* create() { return createWithArray({}); }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }
    bool initWithArray(const std::vector<MenuItem*>& items);
    std::string getClassName() const override { return "Menu"; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    using Node::removeChild;
    MenuItem* getSelectedItem() const { return selectedItem_; }
    // The item under the pointer (shown lit), or nullptr.
    MenuItem* getHoveredItem() const { return hoveredItem_; }

protected:
    Menu() = default;
    ~Menu() override;
    MenuItem* itemForTouch(const Vec2& worldPoint) const;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void setSelectedItem(MenuItem* item);
    void setHoveredItem(MenuItem* item);
    // Hands the touch to the scroll views around the menu; true once one of them has taken it.
    bool forwardToScrollers(TouchPhase phase, Touch* touch);

    bool enabled_ = true;
    bool tracking_ = false;
    bool scrolled_ = false;
    MenuItem* selectedItem_ = nullptr;  // retained while selected
    MenuItem* hoveredItem_ = nullptr;   // retained while hovered
};

}  // namespace engine
