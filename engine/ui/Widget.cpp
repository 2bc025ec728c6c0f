/*
 * Turns dispatcher input into widget touch, click and hover behaviour, and manages children
 * flagged internal. Enabling touch registers one listener whose callbacks lead back into the
 * virtual handlers here. A touch claimed by onTouchBegan then goes through the moved, ended or
 * cancelled handler; each updates the highlight and passes its event through sendTouchEvent, to
 * the enclosing widget first and then to the widget's own callback. An enclosing widget may take
 * the touch with cancelCurrentTouch, which shapes the steps that follow until the next touch
 * begins.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {
namespace ui {

Widget* Widget::create() {
    return finishCreate(new Widget());
}

bool Widget::init() {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    return Node::init();
}

Widget::~Widget() {
    if (touchListener_) {
        // The listener's callbacks hold a bare pointer to this widget, so it has to leave the
        // dispatcher before the widget is gone. When no director exists, only the reference is
        // dropped.
        if (Director* director = Director::getInstanceIfCreated())
            director->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    // Keeps it to one listener per widget: enabling twice would overwrite the pointer and lose the
    // retained first one.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!enabled) {
        if (touchListener_) {
            dispatcher->removeEventListener(touchListener_);
            touchListener_->release();
            touchListener_ = nullptr;
        }
        highlighted_ = false;
        if (hovered_) setHovered(false);
        return;
    }
    touchListener_ = EventListenerTouchOneByOne::create();
    // Balanced by the release on disabling or in the destructor; until then setSwallowTouches can
    // still reach the listener.
    touchListener_->retain();
    touchListener_->setSwallowTouches(swallowTouches_);
    touchListener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    touchListener_->onHover = [this](const Vec2* point, Event*) { return onPointerHover(point); };
    touchListener_->onScroll = [this](const Vec2& point, float steps, Event*) {
        return onPointerScroll(point, steps);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

// The highlight is cleared directly so the look is refreshed just once, at the end. Disabling
// during a touch makes its end report CANCELED, without a click.
void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
    if (!enabled && hovered_) setHovered(false);
    updatePressState();
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const {
    return swallowTouches_;
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updatePressState();
}

void Widget::updatePressState() {
    if (!enabled_)
        onPressStateChangedToDisabled();
    else if (highlighted_)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

bool Widget::onPointerHover(const Vec2* worldPoint) {
    // A null point gives false before anything dereferences it.
    bool over = worldPoint && touchEnabled_ && enabled_ && isVisibleInTree() && hitTest(*worldPoint) &&
                isWorldPointInsideClipping(*worldPoint);
    if (over != hovered_) setHovered(over);
    return over;
}

bool Widget::onPointerScroll(const Vec2&, float) {
    return false;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

// Plain nodes in between are skipped: for a button in a Node in a Layout, the Layout is found.
Widget* Widget::getWidgetParent() const {
    for (Node* ancestor = parent_; ancestor; ancestor = ancestor->getParent())
        if (auto* widget = dynamic_cast<Widget*>(ancestor)) return widget;
    return nullptr;
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::cancelCurrentTouch() {
    // Stays set until the next onTouchBegan, so later moves cannot light the widget again. No
    // event is sent from here.
    touchTaken_ = true;
    setHighlighted(false);
}

void Widget::sendTouchEvent(TouchEventType type, Touch* touch) {
    if (propagateTouches_)
        if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, this, touch);
    if (touchCallback_) {
        auto callback = touchCallback_;  // the callback may replace itself or remove this widget
        callback(this, type);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event* event) {
    touchTaken_ = false;
    // Cleared directly because setHighlighted ignores an unchanged value; a leftover highlight
    // would otherwise suppress the pressed look.
    highlighted_ = false;
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree()) return false;
    Vec2 point = touch->getLocation();
    if (!hitTest(point) || !isWorldPointInsideClipping(point)) return false;
    touchBeganPosition_ = point;
    // A callback may drop the last outside reference; this one keeps the widget alive until its
    // members are no longer needed.
    retain();
    setHighlighted(true);
    sendTouchEvent(TouchEventType::BEGAN, touch);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* event) {
    Vec2 point = touch->getLocation();
    touchMovePosition_ = point;
    retain();
    // Sliding off unlights the widget and sliding back lights it again, but MOVED is sent either
    // way.
    setHighlighted(!touchTaken_ && hitTest(point) && isWorldPointInsideClipping(point));
    sendTouchEvent(TouchEventType::MOVED, touch);
    release();
}

void Widget::onTouchEnded(Touch* touch, Event* event) {
    Vec2 point = touch->getLocation();
    touchEndPosition_ = point;
    // Decided before any callback runs. On an unscaled 100 by 40 widget, lifting at local (150,
    // 10) gives CANCELED and no click; at (50, 10) it gives ENDED, then the click.
    bool onWidget = !touchTaken_ && hitTest(point) && isWorldPointInsideClipping(point);
    retain();
    setHighlighted(false);
    if (onWidget && enabled_) {
        sendTouchEvent(TouchEventType::ENDED, touch);
        if (clickCallback_) {
            auto callback = clickCallback_;
            callback(this);
        }
    } else {
        sendTouchEvent(TouchEventType::CANCELED, touch);
    }
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event* event) {
    touchEndPosition_ = touch->getLocation();
    retain();
    setHighlighted(false);
    sendTouchEvent(TouchEventType::CANCELED, touch);
    release();
}

// --- internal children ---

void Widget::addProtectedChild(Node* child, int localZOrder, int tag) {
    addInternalChild(child, localZOrder, tag);
}

void Widget::removeProtectedChild(Node* child, bool cleanup) {
    // Null, another node's child and ordinary children are ignored. The qualified call bypasses
    // any removeChild override in a subclass.
    if (child && child->parent_ == this && child->internal_) Node::removeChild(child, cleanup);
}

void Widget::removeAllProtectedChildren() {
    // Walks a separate retained list, since each removal changes children_.
    for (Node* child : getProtectedChildren()) removeProtectedChild(child, true);
}

RetainedList<Node> Widget::getProtectedChildren() const {
    std::vector<Node*> internal;
    for (Node* child : children_)
        if (child->internal_) internal.push_back(child);
    return RetainedList<Node>(std::move(internal));
}

void Widget::onExit() {
    highlighted_ = false;
    if (hovered_) setHovered(false);
    Node::onExit();
}

}  // namespace ui
}  // namespace engine
