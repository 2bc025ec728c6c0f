#pragma once
#include <functional>
#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Event;
class Touch;

namespace ui {

// Where an image name is looked up: an image file, or a sprite frame of the sprite-frame cache.
// LOCAL falls back to a sprite frame of that name when no file has it.
enum class TextureResType { LOCAL, PLIST };

// Base of the UI widgets: a node with its own touch handling and internal ("protected") children:
// children of the one child list flagged internal, so they enter, leave, clean up and draw like
// any child (below the widget's own z >= 0 children) but are not among getChildren(). A touch-enabled widget
// claims touches that begin inside it (and inside any clipping ancestor), reports BEGAN, MOVED, then ENDED
// when the finger lifts on the widget or CANCELED when it lifts elsewhere (or a scroll view takes the touch).
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;
    std::string getClassName() const override { return "Widget"; }

    // Off by default for plain widgets; buttons, scroll views and text fields turn it on.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget ignores touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // On by default: a claimed touch does not reach what lies behind.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    // Let touch events also reach an enclosing scroll view (on by default).
    void setPropagateTouchEvents(bool propagate) { propagateTouches_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouches_; }
    void addTouchEventListener(const TouchCallback& callback) { touchCallback_ = callback; }
    // Called when a tap ends on the widget (after the ENDED touch event).
    void addClickEventListener(const ClickCallback& callback) { clickCallback_ = callback; }
    bool isHighlighted() const { return highlighted_; }
    // The pointer is over the widget (a mouse, no finger down); buttons show it lit.
    bool isHovered() const { return hovered_; }
    virtual void setHovered(bool hovered) { hovered_ = hovered; }
    virtual void setHighlighted(bool highlighted);

    // Inside the widget's rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }
    // Scroll views get the touches of the widgets inside them through this, and may take them over.
    // By default it is handed on to the enclosing widget.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // The touch in progress is taken away: the finger lifting will report CANCELED.
    void cancelCurrentTouch();

    void addProtectedChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG);
    // Also what removeFromParent() on an internal child does.
    void removeProtectedChild(Node* child, bool cleanup = true);
    void removeAllProtectedChildren();
    // The internal children, in the order added.
    RetainedList<Node> getProtectedChildren() const;

    void onExit() override;

protected:
    Widget() = default;
    ~Widget() override;
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    void updatePressState();
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // The pointer at a world point, or nullptr when it is not over this widget; true when the point
    // is the widget's (it covers what lies behind). By default a touch-enabled widget is hovered
    // where a touch would begin on it.
    virtual bool onPointerHover(const Vec2* worldPoint);
    // The wheel at a world point, in steps; true when taken. By default it goes on behind.
    virtual bool onPointerScroll(const Vec2& worldPoint, float steps);
    void sendTouchEvent(TouchEventType type, Touch* touch);
    // The nearest enclosing widget (for touch propagation).
    Widget* getWidgetParent() const;

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool hovered_ = false;
    bool propagateTouches_ = true;
    bool touchTaken_ = false;
    EventListenerTouchOneByOne* touchListener_ = nullptr;  // retained
    bool swallowTouches_ = true;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    Vec2 touchBeganPosition_, touchMovePosition_, touchEndPosition_;
};

}  // namespace ui
}  // namespace engine
