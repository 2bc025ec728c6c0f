/*
 * Creates and copies the touch, keyboard and custom-event listeners. The factories hand back
 * autoreleased objects, so a caller that wants to keep one must retain it or register it with the
 * dispatcher, which retains it.
 */
#include "engine/events/EventListener.h"

#include "engine/base/Create.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

// Registration is not copied: the node, fixed priority and registered flag keep their defaults, so
// a clone hears nothing until it is added itself. The callbacks are copied along with whatever
// they captured.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->onHover = onHover;
    copy->onScroll = onScroll;
    copy->swallow_ = swallow_;
    copy->enabled_ = enabled_;
    return copy;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new EventListenerKeyboard());
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    copy->enabled_ = enabled_;
    return copy;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* listener = new EventListenerCustom();
    listener->eventName_ = eventName;
    listener->onEvent = callback;
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::clone() const {
    auto* copy = create(eventName_, onEvent);
    copy->enabled_ = enabled_;
    return copy;
}

}  // namespace engine
