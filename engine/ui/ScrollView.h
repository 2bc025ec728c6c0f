#pragma once
#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

// A clipped window onto a larger inner container, scrolled by dragging. Children added to the
// scroll view go into the inner container (whose origin is its bottom-left corner). A touch that
// begins on a button inside and drags further than a few points becomes a scroll: the button gets
// CANCELED. Vertical percentages: 0 is the top, 100 the bottom; horizontal: 0 left, 100 right.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED
    };
    using EventCallback = std::function<void(Ref*, EventType)>;

    static ScrollView* create();
    bool init() override;
    std::string getClassName() const override { return "ScrollView"; }

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    Layout* getInnerContainer() const { return inner_; }
    // Never smaller than the scroll view itself; keeps the top edge where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    void setContentSize(const Size& size) override;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // Animated over time seconds (ease out when attenuated).
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isDragging() const { return dragging_; }

    // Dragging past an edge gives a little and springs back.
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    // A released drag glides on with its speed.
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setScrollBarAutoHideEnabled(bool enabled) { scrollBarAutoHide_ = enabled; }
    bool isScrollBarAutoHideEnabled() const { return scrollBarAutoHide_; }
    void setScrollBarColor(const Color3B& color) { scrollBarColor_ = color; }
    void setScrollBarOpacity(uint8_t opacity) { scrollBarOpacity_ = opacity; }
    void setScrollBarWidth(float width) { scrollBarWidth_ = width; }
    void setScrollBarPositionFromCorner(const Vec2& position) { scrollBarCorner_ = position; }

    void addEventListener(const EventCallback& callback) { eventCallback_ = callback; }

    void addChild(Node* child, int localZOrder, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    using Node::removeChild;
    void removeAllChildren() override;
    RetainedList<Node> getChildren() const override;
    size_t getChildrenCount() const override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;

    // Points the content moves for one step of the mouse wheel.
    static constexpr float kWheelStep = 48.0f;

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    bool interceptDescendantTouch(TouchPhase phase, Touch* touch) override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
              Color3B displayedColor) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

protected:
    ScrollView() = default;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // The wheel over the view scrolls it (up shows what lies above, or to the left in a horizontal
    // list), never past an edge.
    bool onPointerScroll(const Vec2& worldPoint, float steps) override;
    void handlePress(const Vec2& worldPoint);
    void handleMove(Touch* touch);
    void handleRelease(const Vec2& worldPoint);
    // Lowest and highest inner positions that keep the view covered.
    Vec2 minInnerPosition() const;
    Vec2 maxInnerPosition() const;
    Vec2 clampInnerPosition(const Vec2& position) const;
    void moveInner(const Vec2& delta, bool allowOverscroll);
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    virtual void onAutoScrollEnded();
    void dispatchEvent(EventType type);
    bool scrollsHorizontally() const {
        return direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
    }
    bool scrollsVertically() const {
        return direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
    }

    RefPtr<Layout> inner_;  // held: the container stays valid even if taken off the view
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false, inertia_ = true;
    bool scrollBar_ = true, scrollBarAutoHide_ = true;
    Color3B scrollBarColor_ = Color3B(52, 65, 87);
    uint8_t scrollBarOpacity_ = 102;
    float scrollBarWidth_ = 4;
    Vec2 scrollBarCorner_{4, 4};
    float scrollBarShownFor_ = 0;
    bool pressed_ = false, dragging_ = false;
    Vec2 pressPoint_, lastPoint_;
    Vec2 velocity_;
    float sinceLastMove_ = 0;
    bool autoScrolling_ = false;
    Vec2 autoStart_, autoTarget_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = false;
    EventCallback eventCallback_;
};

}  // namespace ui
}  // namespace engine
