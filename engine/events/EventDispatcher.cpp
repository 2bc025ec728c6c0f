/*
 * Delivers touches, pointer movement, keys, text and named events to registered listeners. Touch,
 * pointer and key dispatch ask listenersInOrder for the order: negative priorities, then nodes
 * from the front of the picture to the back, then positive priorities. A touch is offered around
 * when it begins, and its later phases go just to the listeners that claimed it, remembered in
 * touches_ by touch id. Callbacks may add or remove listeners and nodes, so loops run over
 * retained copies and check registration, enabling and node state again before each call.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RetainedList.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace engine {
namespace {
// A node counts as its own descendant here.
bool isDescendantOf(const Node* node, const Node* ancestor) {
    for (const Node* p = node; p; p = p->getParent())
        if (p == ancestor) return true;
    return false;
}
}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    // Claims hold references of their own, separate from the ones removeAllEventListeners has just
    // given back.
    for (auto& [id, active] : touches_) {
        for (auto* listener : active.claimedBy) listener->release();
        active.touch->release();
    }
}

// The dispatcher keeps one reference from here until removal. New listeners go to the end, and
// this order of adding later decides between equal priorities.
void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) return;
    if (listener->isRegistered()) {
        engine::log("addEventListener: the listener is registered already");
        return;
    }
    listener->retain();
    listener->setRegistration(true, node, fixedPriority);
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) return;
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        engine::log("addEventListenerWithFixedPriority: priority 0 belongs to scene-graph listeners");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

// The returned listener is kept alive by the dispatcher; hold the pointer to remove this one
// listener later.
EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    // The registration is cleared before the release, which may destroy the listener. A dispatch
    // that still holds it sees the cleared flag and skips it.
    listener->setRegistration(false, nullptr, 0);
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Matches are collected first because removeEventListener erases from the list being walked.
    std::vector<EventListener*> removed;
    for (EventListener* listener : listeners_) {
        Node* owner = listener->getAssociatedNode();
        if (owner == node || (recursive && owner && isDescendantOf(owner, node))) removed.push_back(listener);
    }
    for (EventListener* listener : removed) removeEventListener(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> removed;
    for (EventListener* listener : listeners_)
        if (listener->getType() == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(listener)->getEventName() == eventName)
            removed.push_back(listener);
    for (EventListener* listener : removed) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> removed;
    removed.swap(listeners_);
    for (EventListener* listener : removed) {
        listener->setRegistration(false, nullptr, 0);
        listener->release();
    }
}

bool EventDispatcher::hasListenersForTarget(const Node* node) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [node](const EventListener* l) { return l->getAssociatedNode() == node; });
}

// Touch and pointer dispatch require visibility; key and custom events reach hidden nodes too, as
// long as they run and are not paused.
bool EventDispatcher::nodeHears(const Node* node, bool needsVisible) const {
    if (!node->isRunning() || node->isPaused()) return false;
    return !needsVisible || node->isVisibleInTree();
}

std::vector<EventListener*> EventDispatcher::listenersInOrder(EventListener::Type type,
                                                              bool needsVisible) const {
    std::vector<EventListener*> before, after;
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    for (EventListener* listener : listeners_) {
        if (listener->getType() != type) continue;
        if (Node* node = listener->getAssociatedNode())
            byNode[node].push_back(listener);
        else if (listener->getFixedPriority() < 0)
            before.push_back(listener);
        else
            after.push_back(listener);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    };
    // A stable sort keeps listeners of equal priority in the order they were added.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    std::vector<EventListener*> ordered = before;
    // Walking the scene tree is skipped when no listener of this type belongs to a node.
    if (!byNode.empty()) {
        Director* director = Director::getInstance();
        std::vector<Node*> drawOrder;
        if (Scene* scene = director->getRunningScene())
            scene->collectNodesInDrawOrder(drawOrder, needsVisible);
        // Appended after the scene, so the reversed walk below meets the notification node's tree
        // first. A node in neither tree is not found at all and hears nothing.
        if (Node* notification = director->getNotificationNode())
            notification->collectNodesInDrawOrder(drawOrder, needsVisible);
        for (auto node = drawOrder.rbegin(); node != drawOrder.rend(); ++node) {
            auto it = byNode.find(*node);
            if (it == byNode.end() || !nodeHears(*node, needsVisible)) continue;
            ordered.insert(ordered.end(), it->second.begin(), it->second.end());
        }
    }
    ordered.insert(ordered.end(), after.begin(), after.end());
    return ordered;
}

// BEGAN looks for claimers and stores them; the other phases look up the stored claim and return
// when there is none, so an unclaimed touch is ignored to its end.
void EventDispatcher::dispatchTouch(TouchPhase phase, const Vec2& designPoint, int id) {
    if (!enabled_) return;
    if (phase == TouchPhase::BEGAN) {
        // If the id is still in use, its old claimers get a cancel first, so they are not left
        // waiting for an end.
        if (touches_.count(id)) cancelTouch(id);
        if (textTarget_) textTarget_->touchBeganWhileAttached(designPoint);

        Touch* touch = Touch::create(id, designPoint);
        // This reference passes to the touches_ entry when somebody claims the touch and is given
        // back below when nobody does.
        touch->retain();
        ActiveTouch active;
        active.touch = touch;
        EventTouch event(EventTouch::EventCode::BEGAN);
        RetainedList<EventListener> listeners(listenersInOrder(EventListener::Type::TOUCH_ONE_BY_ONE, true));
        for (EventListener* listener : listeners) {
            if (!listener->isRegistered() || !listener->isEnabled()) continue;
            Node* node = listener->getAssociatedNode();
            if (node && !nodeHears(node, true)) continue;  // hidden or removed by an earlier listener
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
            if (!touchListener->onTouchBegan) continue;
            event.setCurrentTarget(node);
            bool claimed = touchListener->onTouchBegan(touch, &event);
            // A listener that removed itself during the call cannot claim, even if it returned
            // true.
            if (claimed && touchListener->isRegistered()) {
                touchListener->retain();
                active.claimedBy.push_back(touchListener);
                // Without swallowing, the search goes on behind this listener, so several can
                // claim the same touch.
                if (touchListener->isSwallowTouches()) break;
            }
            if (event.isStopped()) break;
        }
        if (active.claimedBy.empty()) {
            touch->release();
        } else {
            touches_[id] = active;
        }
        return;
    }

    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // The claimers and the touch stay alive through the callbacks, which may remove any of them.
    RetainedList<EventListenerTouchOneByOne> claimers(it->second.claimedBy);
    RefPtr<Touch> touch = it->second.touch;
    bool last = phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED;
    // The entry is gone before the callbacks run, so one that starts a new touch under the same id
    // does not collide with the finished one. The local copies above keep the objects alive.
    if (last) {
        for (auto* listener : it->second.claimedBy) listener->release();
        it->second.touch->release();
        touches_.erase(it);
    }
    touch->setLocation(designPoint);
    EventTouch event(phase == TouchPhase::MOVED   ? EventTouch::EventCode::MOVED
                     : phase == TouchPhase::ENDED ? EventTouch::EventCode::ENDED
                                                  : EventTouch::EventCode::CANCELLED);
    for (EventListenerTouchOneByOne* listener : claimers) {
        if (!listener->isRegistered() || !listener->isEnabled()) continue;
        Node* node = listener->getAssociatedNode();
        // A claimer whose node was hidden, paused or taken off the scene since the touch began
        // hears no more of it: the touch is cancelled for it, once.
        const bool hears = !node || nodeHears(node, true);
        if (!hears) dropClaim(id, listener);
        const TouchPhase heard = hears ? phase : TouchPhase::CANCELLED;
        // A separate event, so this claimer reads the CANCELLED code while the others still get
        // the real phase.
        EventTouch cancelled(EventTouch::EventCode::CANCELLED);
        EventTouch& delivered = hears ? event : cancelled;
        delivered.setCurrentTarget(node);
        const auto& callback = heard == TouchPhase::MOVED   ? listener->onTouchMoved
                               : heard == TouchPhase::ENDED ? listener->onTouchEnded
                                                            : listener->onTouchCancelled;
        if (callback) {
            auto call = callback;  // the listener's callables may be replaced during the call
            call(touch, &delivered);
        }
        if (delivered.isStopped()) break;
    }
}

// Offers a pointer position to touch listeners from front to back, with visit making the actual
// call. kTook marks the pointer as taken, kPassed lets it through, and kNoCallback leaves the
// decision to the covering test below. With all set the walk continues after a taker, so those
// behind can be told that the pointer is not theirs; otherwise it ends there.
void EventDispatcher::walkPointer(
    const Vec2* designPoint, bool all,
    const std::function<PointerAnswer(EventListenerTouchOneByOne*, bool taken, Event&)>& visit) {
    if (!enabled_) return;
    EventTouch event(EventTouch::EventCode::MOVED);
    bool taken = false;
    RetainedList<EventListener> listeners(listenersInOrder(EventListener::Type::TOUCH_ONE_BY_ONE, true));
    for (EventListener* listener : listeners) {
        if (!listener->isRegistered() || !listener->isEnabled()) continue;
        Node* node = listener->getAssociatedNode();
        if (node && !nodeHears(node, true)) continue;
        event.setCurrentTarget(node);
        auto* pointerListener = static_cast<EventListenerTouchOneByOne*>(listener);
        PointerAnswer answer = visit(pointerListener, taken, event);
        if (answer == kTook) {
            taken = true;
            if (!all) return;
        } else if (answer == kNoCallback && !taken && designPoint && node &&
                   pointerListener->isSwallowTouches() && pointerListener->onTouchBegan) {
            // A screen that swallows touches (a popup's shade, say) covers what lies behind it.
            Vec2 local = node->convertToNodeSpace(*designPoint);
            const Size& size = node->getContentSize();
            // The point has to lie inside the node's own rectangle and inside its clipping: a 200
            // x 100 node covers local (150, 50) but not (250, 50).
            if (Rect(0, 0, size.width, size.height).containsPoint(local) &&
                node->isWorldPointInsideClipping(*designPoint)) {
                taken = true;
                if (!all) return;
            }
        }
    }
}

void EventDispatcher::dispatchHover(const Vec2& designPoint) {
    walkPointer(&designPoint, true, [&](EventListenerTouchOneByOne* listener, bool taken, Event& event) {
        if (!listener->onHover) return kNoCallback;
        auto call = listener->onHover;
        // The call stands first in the condition so that it runs even when the pointer is taken;
        // such a listener gets nullptr and its answer no longer counts.
        return call(taken ? nullptr : &designPoint, &event) && !taken ? kTook : kPassed;
    });
}

// Answering kPassed keeps the pointer untaken, so the walk reaches all listeners and each hover
// callback is told nullptr.
void EventDispatcher::dispatchHoverEnd() {
    walkPointer(nullptr, true, [](EventListenerTouchOneByOne* listener, bool, Event& event) {
        if (!listener->onHover) return kNoCallback;
        auto call = listener->onHover;
        call(nullptr, &event);
        return kPassed;
    });
}

// The first listener that accepts ends the walk. A swallowing node without onScroll also ends it
// when the point lies on it, so a list behind a popup does not scroll.
void EventDispatcher::dispatchScroll(const Vec2& designPoint, float steps) {
    walkPointer(&designPoint, false, [&](EventListenerTouchOneByOne* listener, bool, Event& event) {
        if (!listener->onScroll) return kNoCallback;
        auto call = listener->onScroll;
        return call(designPoint, steps, &event) ? kTook : kPassed;
    });
}

// Takes one listener off a live touch and gives back the claim's reference. When the last claim
// goes the whole entry goes, and later phases of that touch find nothing. For an ending touch the
// entry is erased already and this does nothing.
void EventDispatcher::dropClaim(int id, EventListenerTouchOneByOne* listener) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    auto& claimedBy = it->second.claimedBy;
    auto found = std::find(claimedBy.begin(), claimedBy.end(), listener);
    if (found == claimedBy.end()) return;
    claimedBy.erase(found);
    listener->release();
    if (claimedBy.empty()) {
        it->second.touch->release();
        touches_.erase(it);
    }
}

// The id must be in touches_, since indexing with an unknown one would insert an entry without a
// touch. The claimers are told the last known position.
void EventDispatcher::cancelTouch(int id) {
    dispatchTouch(TouchPhase::CANCELLED, touches_[id].touch->getLocation(), id);
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    if (!enabled_) return;
    // While text is being entered, backspace edits it on press, and neither press nor release
    // reaches the keyboard listeners.
    if (textTarget_ && code == EventKeyboard::KeyCode::KEY_BACKSPACE) {
        if (pressed) textTarget_->deleteBackward();
        return;
    }
    EventKeyboard event(code, pressed);
    RetainedList<EventListener> listeners(listenersInOrder(EventListener::Type::KEYBOARD, false));
    for (EventListener* listener : listeners) {
        if (!listener->isRegistered() || !listener->isEnabled()) continue;
        Node* node = listener->getAssociatedNode();
        if (node && !nodeHears(node, false)) continue;
        auto* keyListener = static_cast<EventListenerKeyboard*>(listener);
        // Copied, so the listener may replace its own callback during the call.
        auto callback = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        event.setCurrentTarget(node);
        if (callback) callback(code, &event);
        if (event.isStopped()) break;
    }
}

// Empty text is dropped, as is text that arrives while no target is attached.
void EventDispatcher::dispatchTextInput(const std::string& text) {
    if (enabled_ && textTarget_ && !text.empty()) textTarget_->insertText(text);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    if (!enabled_) return;
    EventCustom event(eventName, userData);
    // Custom listeners are called in the order they were added; their priority plays no part here.
    // The matches are fixed before the first call, so a listener added by a callback does not hear
    // this event.
    std::vector<EventListener*> matching;
    for (EventListener* listener : listeners_)
        if (listener->getType() == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(listener)->getEventName() == eventName)
            matching.push_back(listener);
    RetainedList<EventListener> listeners(matching);
    for (EventListener* listener : listeners) {
        if (!listener->isRegistered() || !listener->isEnabled()) continue;
        Node* node = listener->getAssociatedNode();
        if (node && !nodeHears(node, false)) continue;
        auto callback = static_cast<EventListenerCustom*>(listener)->onEvent;
        event.setCurrentTarget(node);
        if (callback) callback(&event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
