#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {
namespace ui {
namespace {
uint64_t g_protectedArrival = 0;
}

Widget* Widget::create() {
    Widget* widget = new Widget();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool Widget::init() {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    return Node::init();
}

Widget::~Widget() {
    if (touchListener_) {
        if (Director* director = Director::getInstanceIfCreated())
            director->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
    for (Node* child : protectedChildren_) {
        child->parent_ = nullptr;
        child->release();
    }
}

void Widget::setTouchEnabled(bool enabled) {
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
        return;
    }
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->retain();
    touchListener_->setSwallowTouches(swallowTouches_);
    touchListener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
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

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

Widget* Widget::getWidgetParent() const {
    for (Node* ancestor = parent_; ancestor; ancestor = ancestor->getParent())
        if (auto* widget = dynamic_cast<Widget*>(ancestor)) return widget;
    return nullptr;
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::cancelCurrentTouch() {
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
    highlighted_ = false;
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree()) return false;
    Vec2 point = touch->getLocation();
    if (!hitTest(point) || !isWorldPointInsideClipping(point)) return false;
    touchBeganPosition_ = point;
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
    setHighlighted(!touchTaken_ && hitTest(point) && isWorldPointInsideClipping(point));
    sendTouchEvent(TouchEventType::MOVED, touch);
    release();
}

void Widget::onTouchEnded(Touch* touch, Event* event) {
    Vec2 point = touch->getLocation();
    touchEndPosition_ = point;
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
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = ++g_protectedArrival;
    protectedChildren_.push_back(child);
    sortProtectedChildren();
    if (running_) child->onEnter();
}

void Widget::removeProtectedChild(Node* child, bool cleanup) {
    auto it = std::find(protectedChildren_.begin(), protectedChildren_.end(), child);
    if (it == protectedChildren_.end()) return;
    protectedChildren_.erase(it);
    child->performExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Widget::removeAllProtectedChildren() {
    std::vector<Node*> removed;
    removed.swap(protectedChildren_);
    for (Node* child : removed) {
        child->performExit();
        child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Widget::sortProtectedChildren() {
    std::stable_sort(protectedChildren_.begin(), protectedChildren_.end(),
                     [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
}

void Widget::onEnter() {
    Node::onEnter();
    RetainedList<Node> children(protectedChildren_);
    for (Node* child : children)
        if (child->parent_ == this && !child->running_ && running_) child->onEnter();
}

void Widget::onExit() {
    RetainedList<Node> children(protectedChildren_);
    for (Node* child : children)
        if (child->parent_ == this) child->performExit();
    highlighted_ = false;
    Node::onExit();
}

void Widget::cleanup() {
    Node::cleanup();
    RetainedList<Node> children(protectedChildren_);
    for (Node* child : children)
        if (child->parent_ == this) child->cleanup();
}

void Widget::collectNodesInDrawOrder(std::vector<Node*>& out, bool skipInvisible) {
    if (skipInvisible && !visible_) return;
    RetainedList<Node> children = getChildrenInDrawOrder();
    size_t c = 0, p = 0;
    for (; c < children.size() && children[c]->getLocalZOrder() < 0; ++c)
        children[c]->collectNodesInDrawOrder(out, skipInvisible);
    for (; p < protectedChildren_.size() && protectedChildren_[p]->getLocalZOrder() < 0; ++p)
        protectedChildren_[p]->collectNodesInDrawOrder(out, skipInvisible);
    out.push_back(this);
    for (; p < protectedChildren_.size(); ++p)
        protectedChildren_[p]->collectNodesInDrawOrder(out, skipInvisible);
    for (; c < children.size(); ++c) children[c]->collectNodesInDrawOrder(out, skipInvisible);
}

void Widget::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                   Color3B parentColor) {
    if (!visible_) return;
    AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    uint8_t opacity = uint8_t(opacity_ * parentOpacity / 255);
    Color3B color = multiply(color_, parentColor);
    uint8_t childOpacity = opacityForChildren(opacity);
    Color3B childColor = colorForChildren(color);
    sortChildrenIfNeeded();
    LiveWalk walk(this);
    size_t c = 0, p = 0;
    for (; c < children_.size() && children_[c]->getLocalZOrder() < 0; ++c)
        children_[c]->visit(renderer, toWorld, childOpacity, childColor);
    for (; p < protectedChildren_.size() && protectedChildren_[p]->getLocalZOrder() < 0; ++p)
        protectedChildren_[p]->visit(renderer, toWorld, childOpacity, childColor);
    draw(renderer, toWorld, opacity, color);
    for (; p < protectedChildren_.size(); ++p)
        protectedChildren_[p]->visit(renderer, toWorld, childOpacity, childColor);
    for (; c < children_.size(); ++c) children_[c]->visit(renderer, toWorld, childOpacity, childColor);
}

}  // namespace ui
}  // namespace engine
