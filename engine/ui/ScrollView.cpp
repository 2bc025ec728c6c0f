/*
 * Scrolls by moving one thing, inner_, whose y runs from view height minus inner height (top
 * shown) up to 0 (bottom shown). Touches on the view and on widgets inside it meet in handlePress,
 * handleMove and handleRelease, while the wheel goes straight to moveInner. After a release,
 * update glides on with the speed of the last move and springs back through startAutoScroll from
 * past an edge. Apart from resizing, moves pass through setInnerContainerPosition, which tells the
 * listener. The child methods forward to inner_, so callers see the content and not the view's own
 * parts.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/renderer/Renderer.h"

namespace engine {
namespace ui {
namespace {
constexpr float kDragThreshold = 7.0f;      // points a finger moves before a press becomes a scroll
constexpr float kBounceBackTime = 0.2f;     // seconds to spring back from past an edge
constexpr float kInertiaStopSpeed = 10.0f;  // points per second
}  // namespace

ScrollView* ScrollView::create() {
    return finishCreate(new ScrollView());
}

// The container is made before touch and the per-frame update are turned on, because the handlers
// and update use inner_ without a null check. The update drives gliding, auto scrolling and the
// scroll bar's timer.
bool ScrollView::init() {
    if (!Layout::init()) return false;
    anchorPoint_ = Vec2::ZERO;
    clipping_ = true;
    inner_ = Layout::create();
    // Added as a protected child because this class's addChild forwards to inner_, which would put
    // the container into itself.
    addProtectedChild(inner_, 1);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

// Changes only which later drags and wheel steps count; the inner position and a running auto
// scroll stay as they are.
void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The guard covers calls made before init has created the container. Later calls pass the
    // current inner size through again, so the container grows when the view has become larger
    // than it.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    Size innerSize(std::max(size.width, view.width), std::max(size.height, view.height));
    // Keep the top edge where it was (a taller list still shows its first rows); a container never
    // sized before starts with its top at the top of the view.
    float oldTop = inner_->getContentSize().height > 0
                       ? inner_->getPosition().y + inner_->getContentSize().height
                       : view.height;
    inner_->setContentSize(innerSize);
    // Example with a view 100 high: a container 300 high at y -200 has its top at 100; grown to
    // 500 it moves to y -400 and the top stays at 100. The position is set on inner_ directly, so
    // resizing sends no CONTAINER_MOVED.
    inner_->setPosition(clampInnerPosition(Vec2(inner_->getPosition().x, oldTop - innerSize.height)));
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

// Accepts positions past the edges, which bouncing needs; callers that must stay inside clamp
// first. The edge events mark an arrival: with y limits -200 and 0, going from -190 to -200 sends
// SCROLL_TO_TOP, and going on to -210 does not repeat it.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    Vec2 before = inner_->getPosition();
    inner_->setPosition(position);
    if (before == position) return;
    dispatchEvent(EventType::CONTAINER_MOVED);
    // The limits are read after CONTAINER_MOVED, so if a listener resizes the container there, the
    // edge checks use the new size.
    Vec2 low = minInnerPosition(), high = maxInnerPosition();
    if (scrollsVertically()) {
        if (position.y <= low.y && before.y > low.y) dispatchEvent(EventType::SCROLL_TO_TOP);
        if (position.y >= high.y && before.y < high.y) dispatchEvent(EventType::SCROLL_TO_BOTTOM);
    }
    if (scrollsHorizontally()) {
        if (position.x >= high.x && before.x < high.x) dispatchEvent(EventType::SCROLL_TO_LEFT);
        if (position.x <= low.x && before.x > low.x) dispatchEvent(EventType::SCROLL_TO_RIGHT);
    }
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

// A view 100 high over content 300 high gives y -200. Content smaller than the view would give a
// positive number; capping it at 0 keeps the low limit from passing the high one, which std::clamp
// requires.
Vec2 ScrollView::minInnerPosition() const {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::maxInnerPosition() const {
    return Vec2::ZERO;
}

Vec2 ScrollView::clampInnerPosition(const Vec2& position) const {
    Vec2 low = minInnerPosition(), high = maxInnerPosition();
    return Vec2(std::clamp(position.x, low.x, high.x), std::clamp(position.y, low.y, high.y));
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, minInnerPosition().y));
}
void ScrollView::jumpToBottom() {
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, 0));
}
void ScrollView::jumpToLeft() {
    setInnerContainerPosition(Vec2(0, getInnerContainerPosition().y));
}
void ScrollView::jumpToRight() {
    setInnerContainerPosition(Vec2(minInnerPosition().x, getInnerContainerPosition().y));
}

// The share is inverted because y is lowest when the top shows: with a lowest y of -200, 25
// percent gives -200 * 0.75 = -150. Horizontally x is 0 at the left, so there the share is used as
// it is.
void ScrollView::jumpToPercentVertical(float percent) {
    float share = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, minInnerPosition().y * (1 - share)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    float share = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    setInnerContainerPosition(Vec2(minInnerPosition().x * share, getInnerContainerPosition().y));
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    startAutoScroll(Vec2(getInnerContainerPosition().x, minInnerPosition().y), time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) {
    startAutoScroll(Vec2(getInnerContainerPosition().x, 0), time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    startAutoScroll(Vec2(0, getInnerContainerPosition().y), time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    startAutoScroll(Vec2(minInnerPosition().x, getInnerContainerPosition().y), time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    float share = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScroll(Vec2(getInnerContainerPosition().x, minInnerPosition().y * (1 - share)), time,
                    attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    float share = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScroll(Vec2(minInnerPosition().x * share, getInnerContainerPosition().y), time, attenuated);
}

// Ends any glide first, so the old speed cannot carry on after the animation. A time of zero or
// less moves at once, which also keeps update from dividing by zero, and still reports
// AUTOSCROLL_ENDED.
void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    velocity_ = Vec2::ZERO;
    if (time <= 0) {
        autoScrolling_ = false;
        setInnerContainerPosition(target);
        onAutoScrollEnded();
        return;
    }
    autoScrolling_ = true;
    autoStart_ = getInnerContainerPosition();
    autoTarget_ = target;
    autoTime_ = time;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
}

// Leaves the content where it is and sends no AUTOSCROLL_ENDED; that event means the target was
// reached.
void ScrollView::stopAutoScroll() {
    autoScrolling_ = false;
}

void ScrollView::onAutoScrollEnded() {
    dispatchEvent(EventType::AUTOSCROLL_ENDED);
}

void ScrollView::dispatchEvent(EventType type) {
    if (!eventCallback_) return;
    // Calls a copy, so a listener that replaces or clears the callback does not destroy the
    // function while it is running.
    auto callback = eventCallback_;
    callback(this, type);
}

// Each frame does one of three things: advance an auto scroll, glide and check the edges, or,
// while a finger is down without an auto scroll, leave the position to handleMove.
void ScrollView::update(float dt) {
    if (autoScrolling_) {
        autoElapsed_ += dt;
        float t = std::min(1.0f, autoElapsed_ / autoTime_);
        // Cubic ease out: halfway through the time, t becomes 1 - 0.5 * 0.5 * 0.5 = 0.875, so most
        // of the way is covered early.
        if (autoAttenuated_) t = 1 - (1 - t) * (1 - t) * (1 - t);
        // The last frame uses the target itself, so rounding cannot leave the content slightly off
        // the edge.
        Vec2 position = t >= 1 ? autoTarget_ : autoStart_ + (autoTarget_ - autoStart_) * t;
        setInnerContainerPosition(position);
        dispatchEvent(EventType::SCROLLING);
        if (t >= 1) {
            // Cleared before the end is reported, so a listener can start the next scroll from
            // AUTOSCROLL_ENDED without it being switched off here.
            autoScrolling_ = false;
            onAutoScrollEnded();
        }
    } else if (!pressed_) {
        Vec2 position = getInnerContainerPosition();
        if (velocity_ != Vec2::ZERO) {
            position += velocity_ * dt;
            // Using dt as the exponent makes the slowdown independent of the frame rate: 600
            // points per second becomes 12 after one second, however many frames that took.
            velocity_ *= std::pow(0.02f, dt);  // glides to a stop in about a second
            if (velocity_.length() < kInertiaStopSpeed) velocity_ = Vec2::ZERO;
            Vec2 clamped = clampInnerPosition(position);
            // Without bounce the glide ends at the edge. With bounce it runs on past it and keeps
            // slowing down.
            if (clamped != position && !bounce_) {
                position = clamped;
                velocity_ = Vec2::ZERO;
            }
            setInnerContainerPosition(position);
            dispatchEvent(EventType::SCROLLING);
        }
        Vec2 clamped = clampInnerPosition(getInnerContainerPosition());
        // Waits until an overshooting glide is slower than 200 points per second, then springs
        // back. This does not depend on bounce_, so content placed outside the limits by
        // setInnerContainerPosition is brought back too.
        if (clamped != getInnerContainerPosition() && velocity_.length() < 200) {
            // With a lowest y of -200, a position of -230 clamps upwards to -200: the gap was at
            // the top, hence BOUNCE_TOP. In the same way, an x below its limit leaves a gap on the
            // right.
            if (clamped.y > getInnerContainerPosition().y) dispatchEvent(EventType::BOUNCE_TOP);
            if (clamped.y < getInnerContainerPosition().y) dispatchEvent(EventType::BOUNCE_BOTTOM);
            if (clamped.x > getInnerContainerPosition().x) dispatchEvent(EventType::BOUNCE_RIGHT);
            if (clamped.x < getInnerContainerPosition().x) dispatchEvent(EventType::BOUNCE_LEFT);
            startAutoScroll(clamped, kBounceBackTime, true);
        }
    }
    if (scrollBarShownFor_ > 0) scrollBarShownFor_ = std::max(0.0f, scrollBarShownFor_ - dt);
}

// A press catches moving content: both the animation and the glide stop where they are. Clearing
// the speed also means that a tap without a drag leaves nothing to glide with on release.
void ScrollView::handlePress(const Vec2& worldPoint) {
    pressed_ = true;
    dragging_ = false;
    stopAutoScroll();
    velocity_ = Vec2::ZERO;
    pressPoint_ = lastPoint_ = worldPoint;
}

void ScrollView::handleMove(Touch* touch) {
    if (!pressed_) return;
    Vec2 point = touch->getLocation();
    Vec2 delta = point - lastPoint_;
    // Updated even before the drag starts, so crossing the threshold moves the content by the
    // latest step only and not by the whole distance since the press.
    lastPoint_ = point;
    Vec2 travelled = point - pressPoint_;
    if (!dragging_) {
        // Only travel along the scroll direction counts. A move of (20, 5) does not start a
        // vertical scroll, since 5 is below the threshold, but with BOTH its length of about 20.6
        // does.
        float along = direction_ == Direction::VERTICAL     ? std::fabs(travelled.y)
                      : direction_ == Direction::HORIZONTAL ? std::fabs(travelled.x)
                                                            : travelled.length();
        if (direction_ == Direction::NONE || along < kDragThreshold) return;
        dragging_ = true;
        dispatchEvent(EventType::SCROLLING_BEGAN);
    }
    moveInner(delta, bounce_);
    // The lower bound keeps a very short or zero frame time from producing a huge speed; 10 points
    // in one frame give at most 600 points per second.
    float dt = std::max(Director::getInstance()->getDeltaTime(), 1.0f / 60.0f);
    // Replaced on each move, so the glide after release has the speed of the last move. The axis
    // that does not scroll stays at 0.
    velocity_ = Vec2(scrollsHorizontally() ? delta.x : 0, scrollsVertically() ? delta.y : 0) / dt;
    scrollBarShownFor_ = 1.0f;
    dispatchEvent(EventType::SCROLLING);
}

// Serves ended and cancelled touches alike. Clearing pressed_ lets update take over with the
// remaining velocity_, unless inertia is off.
void ScrollView::handleRelease(const Vec2& worldPoint) {
    if (!pressed_) return;
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        dispatchEvent(EventType::SCROLLING_ENDED);
    }
    if (!inertia_) velocity_ = Vec2::ZERO;
}

void ScrollView::moveInner(const Vec2& delta, bool allowOverscroll) {
    Vec2 step(scrollsHorizontally() ? delta.x : 0, scrollsVertically() ? delta.y : 0);
    Vec2 position = getInnerContainerPosition();
    // Being outside on either axis halves the step on both. With a lowest y of -200 and the
    // content at -210, a drag of -20 moves it to -220.
    Vec2 clampedNow = clampInnerPosition(position);
    // Past an edge the content follows the finger at half speed.
    if (allowOverscroll && clampedNow != position) step = step * 0.5f;
    Vec2 moved = position + step;
    setInnerContainerPosition(allowOverscroll ? moved : clampInnerPosition(moved));
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A touch the widget refuses must not set pressed_, as that would hold up gliding and
    // springing back.
    if (!Widget::onTouchBegan(touch, event)) return false;
    handlePress(touch->getLocation());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    handleRelease(touch->getLocation());
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    handleRelease(touch->getLocation());
}

// Returns true once the pointer is over a usable view, even if nothing moves, such as at an edge,
// during a press or with direction NONE.
bool ScrollView::onPointerScroll(const Vec2& worldPoint, float steps) {
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree() || !hitTest(worldPoint) ||
        !isWorldPointInsideClipping(worldPoint))
        return false;
    if (pressed_ || direction_ == Direction::NONE) return true;
    stopAutoScroll();
    velocity_ = Vec2::ZERO;
    // One step up gives -48: the content moves down and shows what lies above. Horizontally the
    // sign is turned, so the same step shows what lies to the left. With BOTH the wheel scrolls
    // vertically.
    float along = -steps * kWheelStep;
    Vec2 before = getInnerContainerPosition();
    moveInner(scrollsVertically() ? Vec2(0, along) : Vec2(-along, 0), false);
    if (getInnerContainerPosition() != before) {
        scrollBarShownFor_ = 1.0f;
        dispatchEvent(EventType::SCROLLING);
    }
    return true;
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (sender == this) return;  // its own touches come through onTouch*
    switch (event) {
        case TouchEventType::BEGAN:
            handlePress(touch->getLocation());
            break;
        case TouchEventType::MOVED:
            handleMove(touch);
            // Once the finger drags, the touch is a scroll and no longer the button's.
            if (dragging_) sender->cancelCurrentTouch();
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleRelease(touch->getLocation());
            break;
    }
}

// Follows the touch as interceptTouchEvent does, but answers with a result: true only for a move
// while dragging, so presses and short moves are not claimed.
bool ScrollView::interceptDescendantTouch(TouchPhase phase, Touch* touch) {
    switch (phase) {
        case TouchPhase::BEGAN:
            handlePress(touch->getLocation());
            return false;
        case TouchPhase::MOVED:
            handleMove(touch);
            return dragging_;
        case TouchPhase::ENDED:
        case TouchPhase::CANCELLED:
            handleRelease(touch->getLocation());
            return false;
    }
    return false;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container itself (and any other part) is the view's own child.
    if (child && child->getParent() == this) {
        Node::removeChild(child, cleanup);
        return;
    }
    inner_->removeChild(child, cleanup);
}
void ScrollView::removeAllChildren() {
    inner_->removeAllChildren();
}
RetainedList<Node> ScrollView::getChildren() const {
    return inner_->getChildren();
}

size_t ScrollView::getChildrenCount() const {
    return inner_->getChildrenCount();
}
Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}
Node* ScrollView::getChildByName(const std::string& name) const {
    return inner_->getChildByName(name);
}

void ScrollView::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
                      Color3B displayedColor) {
    Layout::draw(renderer, toWorld, displayedOpacity, displayedColor);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       Color3B parentColor) {
    if (!visible_) return;
    // The content is drawn first so the bar lies on top. The bar uses the view's own transform and
    // therefore does not scroll along.
    Layout::visit(renderer, parentToWorld, parentOpacity, parentColor);
    if (!scrollBar_ || (scrollBarAutoHide_ && scrollBarShownFor_ <= 0)) return;
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    // Scales the bar's opacity by the node's and its parent's: 102 with 255 and 128 gives 51.
    uint8_t alpha = uint8_t(scrollBarOpacity_ * (opacity_ * parentOpacity / 255) / 255);
    // Full strength until half a second is left, then a linear fade: at 0.25 seconds the factor is
    // 0.5.
    if (scrollBarAutoHide_) alpha = uint8_t(alpha * std::min(1.0f, scrollBarShownFor_ * 2));
    if (alpha == 0) return;
    AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    // Transforms each corner separately, so the bar also fits a rotated or scaled view, and draws
    // the quad as two triangles sharing the diagonal a to c.
    auto bar = [&](float x0, float y0, float x1, float y1) {
        Vec2 a = toWorld.apply(Vec2(x0, y0)), b = toWorld.apply(Vec2(x1, y0));
        Vec2 c = toWorld.apply(Vec2(x1, y1)), d = toWorld.apply(Vec2(x0, y1));
        renderer.drawTriangles({a, b, c, a, c, d}, Color4B(scrollBarColor_, alpha));
    };
    Vec2 position = inner_->getPosition();
    // The size check also keeps the division below away from zero. With view 100, content 300 and
    // corner 4, the track is 92 and the bar about 30.7 long; at the top it spans about 65.3 to 96.
    if (scrollsVertically() && inner.height > view.height) {
        float track = view.height - 2 * scrollBarCorner_.y;
        float length = std::max(scrollBarWidth_, track * view.height / inner.height);
        // Clamped so the bar stays within its track while the content is past an edge.
        float scrolled = std::clamp(-position.y / (inner.height - view.height), 0.0f, 1.0f);  // 1: top shown
        float y0 = scrollBarCorner_.y + (track - length) * scrolled;
        float x1 = view.width - scrollBarCorner_.x;
        bar(x1 - scrollBarWidth_, y0, x1, y0 + length);
    }
    if (scrollsHorizontally() && inner.width > view.width) {
        float track = view.width - 2 * scrollBarCorner_.x;
        float length = std::max(scrollBarWidth_, track * view.width / inner.width);
        float scrolled = std::clamp(-position.x / (inner.width - view.width), 0.0f, 1.0f);  // 0 left
        float x0 = scrollBarCorner_.x + (track - length) * scrolled;
        bar(x0, scrollBarCorner_.y, x0 + length, scrollBarCorner_.y + scrollBarWidth_);
    }
}

}  // namespace ui
}  // namespace engine
