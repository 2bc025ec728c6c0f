#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

class Node;

// Hands input to listeners. Touch order: fixed priorities below 0, then scene-graph listeners
// front-most first (the notification node before the running scene), then fixed priorities above 0.
// Only listeners whose node is running, visible with all its ancestors and not paused hear touches;
// a claimer whose node stops hearing while its touch is down gets the touch cancelled instead of
// its next move or its end.
// Listeners may be added or removed, and their nodes removed, from inside any callback.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // The listener goes away with its node (when the node dies); silent while the node is not running.
    // Retains the listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority != 0; lower first. Retains the listener.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Shortcut for a custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    // Whole dispatcher on / off (off: every dispatch is dropped).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    size_t getListenerCount() const { return listeners_.size(); }
    bool hasListenersForTarget(const Node* node) const;

    // Input from the backend, in design points.
    void dispatchTouch(TouchPhase phase, const Vec2& designPoint, int id = 0);
    // The pointer with no finger down (see EventListenerTouchOneByOne::onHover); the end tells every
    // listener the pointer is gone.
    void dispatchHover(const Vec2& designPoint);
    void dispatchHoverEnd();
    // The mouse wheel at the point, in steps (positive scrolls up, away from the player).
    void dispatchScroll(const Vec2& designPoint, float steps);
    // With a text field attached, KEY_BACKSPACE presses delete its last character and go nowhere else.
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    // Typed text (UTF-8) for the attached text field; dropped when none is attached.
    void dispatchTextInput(const std::string& text);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Text input target (set by ui::TextField when it attaches; nullptr detaches).
    class TextInputTarget {
    public:
        virtual ~TextInputTarget() = default;
        virtual void insertText(const std::string& text) = 0;
        virtual void deleteBackward() = 0;
        // A touch began at this world point while attached (the field detaches when it is elsewhere).
        virtual void touchBeganWhileAttached(const Vec2& worldPoint) = 0;
    };
    void setTextInputTarget(TextInputTarget* target) { textTarget_ = target; }
    TextInputTarget* getTextInputTarget() const { return textTarget_; }

    // Fingers currently down.
    size_t getActiveTouchCount() const { return touches_.size(); }

private:
    struct ActiveTouch {
        Touch* touch = nullptr;
        std::vector<EventListenerTouchOneByOne*> claimedBy;  // retained
    };
    void addListener(EventListener* listener, Node* node, int fixedPriority);
    std::vector<EventListener*> listenersInOrder(EventListener::Type type, bool needsVisibleNode) const;
    bool nodeHears(const Node* node, bool needsVisible) const;
    void cancelTouch(int id);
    // One pointer walk: visit(listener, taken) for each listener front-most first, where taken tells
    // whether one in front already took the point; visit answers kTook, kPassed or kNoCallback (then
    // a swallowing listener covers what lies behind its node). The walk goes on past the taker only
    // when all is true.
    enum PointerAnswer { kTook, kPassed, kNoCallback };
    void walkPointer(
        const Vec2* designPoint, bool all,
        const std::function<PointerAnswer(EventListenerTouchOneByOne*, bool taken, Event&)>& visit);
    // The listener hears no more of the touch (it had claimed it).
    void dropClaim(int id, EventListenerTouchOneByOne* listener);

    std::vector<EventListener*> listeners_;  // retained, in order of registration
    std::map<int, ActiveTouch> touches_;
    bool enabled_ = true;
    TextInputTarget* textTarget_ = nullptr;
};

}  // namespace engine
