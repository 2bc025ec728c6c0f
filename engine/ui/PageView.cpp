/*
 * Lays pages out in a row inside the scroll view's inner container and moves that container so
 * that one page fills the view. A swipe or wheel step picks a target for scrollToPage, which
 * records it in turningTo_ and starts the scroll; onAutoScrollEnded then makes it the current page
 * and calls the listener. currentPage_ therefore keeps the old page while a turn runs.
 * setCurrentPageIndex jumps without calling the listener.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/events/Touch.h"
#include "engine/renderer/Renderer.h"

namespace engine {
namespace ui {
namespace {
constexpr float kTurnTime = 0.3f;
constexpr float kDotRadius = 5.0f;
}  // namespace

PageView* PageView::create() {
    return finishCreate(new PageView());
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    direction_ = Direction::HORIZONTAL;
    // Inertia is off because settleAfterDrag decides where a released drag comes to rest.
    inertia_ = false;
    scrollBar_ = false;
    return true;
}

PageView::~PageView() {
    for (Widget* page : pages_) page->release();
}

void PageView::setDirection(Direction direction) {
    // Pages run side by side.
    ScrollView::setDirection(Direction::HORIZONTAL);
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    // The default position follows every resize until setIndicatorPosition is called.
    if (!indicatorPositionSet_) indicatorPosition_ = Vec2(size.width / 2, 20);
    layoutPages();
}

void PageView::addPage(Widget* page) {
    insertPage(page, int(pages_.size()));
}

void PageView::insertPage(Widget* page, int index) {
    // A page that already has a parent is refused, which also keeps a page from being inserted
    // twice.
    if (!page || page->getParent()) return;
    index = std::clamp(index, 0, int(pages_.size()));
    // This reference belongs to pages_ and is given back in removePage or the destructor.
    page->retain();
    pages_.insert(pages_.begin() + index, page);
    inner_->addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    pages_.erase(it);
    inner_->removeChild(page);
    page->release();
    // Keeps the index on an existing page: with three pages and page 2 current, removing one
    // leaves 1. An empty list gives 0.
    currentPage_ = std::min<ssize_t>(currentPage_, std::max<ssize_t>(0, ssize_t(pages_.size()) - 1));
    layoutPages();
}

void PageView::removePageAtIndex(ssize_t index) {
    if (index >= 0 && index < ssize_t(pages_.size())) removePage(pages_[size_t(index)]);
}

void PageView::removeAllPages() {
    while (!pages_.empty()) removePage(pages_.back());
}

Widget* PageView::getItem(ssize_t index) const {
    return index >= 0 && index < ssize_t(pages_.size()) ? pages_[size_t(index)] : nullptr;
}

Vec2 PageView::positionForPage(ssize_t index) const {
    // The container moves left as the index grows: page 2 at width 400 puts it at x = -800.
    return Vec2(-float(index) * getContentSize().width, 0);
}

void PageView::layoutPages() {
    const Size& size = getContentSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_[i];
        page->setContentSize(size);
        Vec2 anchor = page->getAnchorPoint();
        // The anchor term puts the page's left edge at i * width whatever its anchor is: page 1 at
        // width 400 with anchor x 0.5 is placed at 600 and covers 400 to 800.
        page->setPosition(float(i) * size.width + anchor.x * size.width, anchor.y * size.height);
    }
    // An empty view still gets a container one page wide.
    inner_->setContentSize(Size(size.width * float(std::max<size_t>(1, pages_.size())), size.height));
    inner_->setPosition(positionForPage(currentPage_));
}

void PageView::scrollToPage(ssize_t index) {
    scrollToPage(index, kTurnTime);
}

void PageView::scrollToPage(ssize_t index, float time) {
    if (pages_.empty()) return;
    index = std::clamp<ssize_t>(index, 0, ssize_t(pages_.size()) - 1);
    // Recorded before the scroll starts, so that onAutoScrollEnded knows which page to make
    // current.
    turningTo_ = index;
    startAutoScroll(positionForPage(index), time, true);
}

bool PageView::onPointerScroll(const Vec2& worldPoint, float steps) {
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree() || !hitTest(worldPoint) ||
        !isWorldPointInsideClipping(worldPoint))
        return false;
    // During a press the wheel step is taken but turns nothing, so it does not compete with the
    // drag.
    if (pressed_ || steps == 0) return true;
    // Counts from the page being turned to, so quick steps add up: two steps down from page 1 aim
    // at 2, then 3.
    ssize_t from = turningTo_ >= 0 ? turningTo_ : currentPage_;
    scrollToPage(from + (steps > 0 ? -1 : 1));
    return true;
}

void PageView::setCurrentPageIndex(ssize_t index) {
    if (pages_.empty()) return;
    currentPage_ = std::clamp<ssize_t>(index, 0, ssize_t(pages_.size()) - 1);
    // Drops a pending turn first, so onAutoScrollEnded would return early and not overwrite the
    // new index.
    turningTo_ = -1;
    stopAutoScroll();
    setInnerContainerPosition(positionForPage(currentPage_));
}

void PageView::onAutoScrollEnded() {
    ScrollView::onAutoScrollEnded();
    // A scroll that ended without a page target changes no page.
    if (turningTo_ < 0) return;
    bool turned = turningTo_ != currentPage_;
    currentPage_ = turningTo_;
    // Cleared before the callback, which may start another turn. The callback itself is copied so
    // that it can replace pageCallback_ while running.
    turningTo_ = -1;
    if (turned && pageCallback_) {
        auto callback = pageCallback_;
        callback(this, EventType::TURNING);
    }
}

void PageView::settleAfterDrag() {
    if (pages_.empty()) return;
    float travelled = lastPoint_.x - pressPoint_.x;
    // At width 400 and threshold 0.2 a swipe needs 80 points. Moving left by 80 or more goes to
    // the next page; a shorter drag slides back to the current one. scrollToPage clamps a target
    // beyond either end.
    float needed = getContentSize().width * threshold_;
    ssize_t target = currentPage_;
    if (travelled <= -needed) target = currentPage_ + 1;
    if (travelled >= needed) target = currentPage_ - 1;
    scrollToPage(target);
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    // Read before the base call, which may clear pressed_; a touch that never pressed the view
    // must not settle it.
    bool wasPressed = pressed_;
    ScrollView::onTouchEnded(touch, event);
    if (wasPressed) settleAfterDrag();
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    bool wasPressed = pressed_;
    ScrollView::onTouchCancelled(touch, event);
    if (wasPressed) settleAfterDrag();
}

void PageView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    bool wasPressed = pressed_;
    ScrollView::interceptTouchEvent(event, sender, touch);
    // Touches that began on a child settle here. Those sent by the view itself are left to
    // onTouchEnded and onTouchCancelled, so a drag is not settled twice.
    if (sender != this && wasPressed && (event == TouchEventType::ENDED || event == TouchEventType::CANCELED))
        settleAfterDrag();
}

void PageView::setIndicatorPosition(const Vec2& position) {
    indicatorPosition_ = position;
    indicatorPositionSet_ = true;
}

void PageView::setIndicatorPositionAsAnchorPoint(const Vec2& anchor) {
    const Size& size = getContentSize();
    setIndicatorPosition(Vec2(anchor.x * size.width, anchor.y * size.height));
}

void PageView::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                     Color3B parentColor) {
    if (!visible_) return;
    ScrollView::visit(renderer, parentToWorld, parentOpacity, parentColor);
    // The dots come after the inherited traversal so that they lie over the pages. The check for
    // no pages also keeps size() - 1 below from wrapping around.
    if (!indicator_ || pages_.empty()) return;
    AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    uint8_t alpha = uint8_t(opacity_ * parentOpacity / 255);
    float radius = kDotRadius * indicatorScale_;
    // Centres the row: three pages, space 23 and centre x 200 put the dots at 177, 200 and 223.
    float first = indicatorPosition_.x - indicatorSpace_ * float(pages_.size() - 1) / 2;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Vec2 center(first + indicatorSpace_ * float(i), indicatorPosition_.y);
        std::vector<Vec2> triangles;
        const int segments = 16;
        // Each dot is a fan of 16 triangles around its centre, with the points transformed to
        // world space here.
        for (int s = 0; s < segments; ++s) {
            float a0 = float(2 * M_PI) * s / segments, a1 = float(2 * M_PI) * (s + 1) / segments;
            triangles.push_back(toWorld.apply(center));
            triangles.push_back(toWorld.apply(center + Vec2(std::cos(a0), std::sin(a0)) * radius));
            triangles.push_back(toWorld.apply(center + Vec2(std::cos(a1), std::sin(a1)) * radius));
        }
        const Color3B& color = ssize_t(i) == currentPage_ ? indicatorSelected_ : indicatorColor_;
        renderer.drawTriangles(triangles, Color4B(color, alpha));
    }
}

}  // namespace ui
}  // namespace engine
