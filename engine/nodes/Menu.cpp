/*
 * Turns touches on a group of items into presses and taps. A touch that begins on an item is
 * tracked until it ends or is cancelled: the item under it is selected, moves shift that
 * selection, and the end activates the item still selected. Each phase is also passed to the
 * ancestors, and once one of them takes a move the touch counts as a scroll and no tap follows.
 * The menu holds a reference to its selected and hovered items, so they outlive removal while in
 * use.
 */
#include "engine/nodes/Menu.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return finishCreateWith(new Menu(), [&](Menu* menu) { return menu->initWithArray(items); });
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    int z = 0;
    for (MenuItem* item : items) {
        // A null entry ends the list. Later items get a higher z and so lie in front of earlier
        // ones.
        if (!item) break;
        addChild(item, z++);
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    // A null point, a disabled menu or a touch in progress clears the hover.
    listener->onHover = [this](const Vec2* point, Event*) {
        MenuItem* item = point && enabled_ && !tracking_ ? itemForTouch(*point) : nullptr;
        setHoveredItem(item);
        return item != nullptr;
    };
    // The wheel goes on to the list the menu may lie in.
    listener->onScroll = [](const Vec2&, float, Event*) { return false; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

Menu::~Menu() {
    if (selectedItem_) selectedItem_->release();
    if (hoveredItem_) hoveredItem_->release();
}

MenuItem* Menu::itemForTouch(const Vec2& worldPoint) const {
    RetainedList<Node> children = getChildrenInDrawOrder();
    // Front-most first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(worldPoint);
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local) &&
            item->isWorldPointInsideClipping(worldPoint))
            return item;
    }
    return nullptr;
}

void Menu::setSelectedItem(MenuItem* item) {
    if (item == selectedItem_) return;
    MenuItem* old = selectedItem_;
    // The field changes before unselected and selected run, so a call back into the menu from
    // either of them does not find the old item still selected.
    selectedItem_ = nullptr;
    if (item) {
        item->retain();
        selectedItem_ = item;
    }
    if (old) {
        old->unselected();
        old->release();
    }
    if (item) item->selected();
}

void Menu::setHoveredItem(MenuItem* item) {
    if (item == hoveredItem_) return;
    MenuItem* old = hoveredItem_;
    hoveredItem_ = nullptr;
    if (item) {
        item->retain();
        hoveredItem_ = item;
    }
    if (old) {
        old->setHovered(false);
        old->release();
    }
    if (item) item->setHovered(true);
}

bool Menu::onTouchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    scrolled_ = false;
    setSelectedItem(item);
    forwardToScrollers(TouchPhase::BEGAN, touch);
    return true;
}

bool Menu::forwardToScrollers(TouchPhase phase, Touch* touch) {
    bool taken = false;
    // The call stands before || so that every ancestor gets the touch even after one has taken it.
    for (Node* ancestor = parent_; ancestor; ancestor = ancestor->getParent())
        taken = ancestor->interceptDescendantTouch(phase, touch) || taken;
    return taken;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    // The extra reference keeps the menu alive if a scroller or an item lets go of it during these
    // calls.
    retain();
    if (forwardToScrollers(TouchPhase::MOVED, touch)) scrolled_ = true;
    setSelectedItem(scrolled_ ? nullptr : itemForTouch(touch->getLocation()));
    release();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    retain();
    forwardToScrollers(TouchPhase::ENDED, touch);
    release();
    if (scrolled_) {
        setSelectedItem(nullptr);
        return;
    }
    MenuItem* item = selectedItem_;
    if (!item) return;
    // The item is kept alive by this reference while it is unselected and activated. One hidden,
    // disabled or taken out of the menu while the finger was on it is let go without a tap.
    selectedItem_ = nullptr;
    // Activating an item may remove the menu, so it holds itself until the end. The item's release
    // matches the retain made in setSelectedItem.
    retain();
    item->unselected();
    if (item->getParent() == this && item->isVisible() && item->isEnabled()) item->activate();
    item->release();
    release();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (tracking_) forwardToScrollers(TouchPhase::CANCELLED, touch);
    tracking_ = false;
    setSelectedItem(nullptr);
}

void Menu::onExit() {
    setHoveredItem(nullptr);
    // With tracking_ cleared, a move or end that still arrives for this touch is ignored.
    if (tracking_) {
        tracking_ = false;
        setSelectedItem(nullptr);
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // A pressed item taken out lets go of its pressed look too.
    if (child && child == selectedItem_) setSelectedItem(nullptr);
    if (child && child == hoveredItem_) setHoveredItem(nullptr);
    Layer::removeChild(child, cleanup);
}

// Starting at -padding leaves one gap fewer than there are children. Two items 40 high with
// padding 10 give 90, so they are stacked from y 45 down, with centres at 25 and -25.
void Menu::alignItemsVertically(float padding) {
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float childHeight = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - childHeight / 2);
        y -= childHeight + padding;
    }
}

// The same reckoning from left to right: two items 60 wide with padding 20 give 140, start at x
// -70 and are centred at -40 and 40.
void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float childWidth = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + childWidth / 2, 0);
        x += childWidth + padding;
    }
}

}  // namespace engine
