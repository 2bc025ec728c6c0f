#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"

namespace engine {

class Node;

// Base of every listener. A listener is registered with the EventDispatcher either for a node
// (scene-graph priority: front-most node first) or with a fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };
    Type getType() const { return type_; }
    // A disabled listener hears nothing until enabled again.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Engine internal bookkeeping of the dispatcher.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }
    void setRegistration(bool registered, Node* node, int fixedPriority) {
        registered_ = registered;
        node_ = node;
        fixedPriority_ = fixedPriority;
    }
    virtual EventListener* clone() const = 0;

protected:
    explicit EventListener(Type type) : type_(type) {}
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

// One touch at a time: onTouchBegan returns true to claim the touch; only a claiming listener
// gets that touch's moved / ended / cancelled. A claiming listener that swallows keeps the touch
// from every listener behind it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    // The pointer (a mouse) with no finger down, heard front-most first like a touch beginning:
    // onHover gets the point, or nullptr when the pointer is not over this listener (something in
    // front took it, or it left the window), and answers whether the point is its own (then nothing
    // behind hears it). onScroll gets the wheel at a point (steps, positive away from the player) and
    // answers whether it took it. A swallowing listener without the callback covers what lies behind
    // wherever its node's rectangle is.
    std::function<bool(const Vec2* point, Event*)> onHover;
    std::function<bool(const Vec2& point, float steps, Event*)> onScroll;
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    EventListenerTouchOneByOne* clone() const override;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool swallow_ = false;
};

// Every enabled keyboard listener of a running, unpaused node hears every key.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
    EventListenerKeyboard* clone() const override;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

// Hears EventDispatcher::dispatchCustomEvent of its event name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);
    const std::string& getEventName() const { return eventName_; }
    std::function<void(EventCustom*)> onEvent;
    EventListenerCustom* clone() const override;

private:
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    std::string eventName_;
};

}  // namespace engine
