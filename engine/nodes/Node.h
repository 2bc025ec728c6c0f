#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RetainedList.h"
#include "engine/director/Scheduler.h"
#include "engine/events/Touch.h"

namespace engine {

class Action;
class EventDispatcher;
class Renderer;
class Scene;
class Touch;
namespace ui {
class Widget;
}

// A node of the scene graph. A parent owns (retains) its children; the parent link is a plain
// pointer. A node is running between onEnter and onExit, i.e. while it hangs under the running
// scene or the notification node. Its actions and schedules live on the node and tick only while
// it is running and not paused; removing it with cleanup (the default) stops them for good.
// Removing any node from inside its own callbacks, or while its parent's children are walked, is safe:
// getChildren() hands out a snapshot that holds its nodes, and forEachChild() also skips the children
// that left meanwhile. Drawing walks the live list; adding or removing a child from inside draw()
// stops a debug build with a log line.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    // The kind shown by the scene dump: "Node", "Sprite", "Label", ...
    virtual std::string getClassName() const { return "Node"; }
    // File name or sprite frame name of the normal image shown (sprites, buttons, menu items); "" otherwise.
    virtual std::string getImageName() const { return ""; }
    // The text shown (labels, text fields, button titles); "" otherwise.
    virtual std::string getText() const { return ""; }

    // --- geometry (parent space, design points) ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Fraction of the content size that sits on the position: (0,0) bottom-left, (0.5,0.5) centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    // The horizontal scale (equal to the vertical one unless they were set apart).
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;

    // Own opacity 0..255; what is drawn is own * parent's displayed / 255 (cascades to children).
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    virtual uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    // Colour tint, multiplied down the tree like opacity.
    virtual void setColor(const Color3B& color) { color_ = color; }
    virtual const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    // Opacity and colour cascade by default; a node may opt out for its children.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained until replaced or the node dies.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // --- tree ---
    // Children are drawn by local z-order, then in the order they were added.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    // Every addChild ends here. A child that already has a parent (or nullptr) is refused with a log line.
    virtual void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup stops the child's actions and schedules (whole subtree) for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    // First child with the tag / name, in the order added; nullptr when none.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // A snapshot of the children in the order added, holding each of them while it lives: callbacks
    // run from a loop over it may add, remove or reorder children.
    // Internal children (the parts a widget is made of) are left out.
    virtual RetainedList<Node> getChildren() const;
    virtual size_t getChildrenCount() const;
    // Calls fn(child) for each child of the snapshot that is still a child of this node when its
    // turn comes (one removed by an earlier call is skipped).
    template <typename Fn>
    void forEachChild(Fn&& fn) const {
        RetainedList<Node> children = getChildren();
        // Every child of the snapshot hangs under the same node (a scroll view's are its container's).
        const Node* owner = children.empty() ? this : children[0]->parent_;
        for (Node* child : children)
            if (child->parent_ == owner) fn(child);
    }
    Node* getParent() const { return parent_; }
    // The scene this node hangs under; nullptr when detached.
    Scene* getScene() const;

    // --- running, actions, schedules ---
    // Attached to the running scene: called top-down when the node joins it. Overrides must call the base.
    virtual void onEnter();
    // Called bottom-up when the node leaves the running scene. Overrides must call the base.
    virtual void onExit();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExitTransitionDidStart() {}
    bool isRunning() const { return running_; }
    // Engine internal: onExit, unless the node is already leaving (a callback of its exit may
    // remove it again) or not running.
    void performExit();
    // Stops the actions and schedules of this node and its whole subtree. Listeners stay (silent
    // while the node is not running) until the node dies.
    virtual void cleanup();
    // Holds this node's actions, schedules and touch/key listeners (not its children's) until resume().
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Runs the action on this node (retained by the node). Returns the action; nullptr is ignored.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Calls back every interval seconds (0: every frame) under the key; the same key again replaces it.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    // Every frame.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    // Fires repeat + 1 times (CC-style repeat; REPEAT_FOREVER for no end), the first after delay.
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    // Once, delay seconds from now.
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // --- transforms ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // This node's rectangle (0,0)-(content size) in parent space (axis-aligned bounds).
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // False when an ancestor that clips its children (scroll views) hides this world point.
    bool isWorldPointInsideClipping(const Vec2& worldPoint) const;
    // Scroll views see the touches that menus inside them track: returns true once the touch has
    // become a scroll, and the menu then lets go of its item.
    virtual bool interceptDescendantTouch(TouchPhase phase, Touch* touch) { return false; }
    // Nodes that clip their children report the clip rectangle in world space here.
    virtual bool isClippingChildren() const { return false; }
    virtual Rect getClippingRectInWorld() const { return Rect::ZERO; }

    // --- drawing ---
    // Draws this node alone (children are drawn by visit).
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
                      Color3B displayedColor) {}
    // Draws the subtree: children with z < 0, this node, then the others; skipped when invisible.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       Color3B parentColor);
    // Drawn after everything else of its scene, above it all (a piece being dragged), with the place,
    // opacity and colour it has in the tree; its place among touch listeners does not change.
    void setDrawnOnTop(bool onTop) { drawnOnTop_ = onTop; }
    bool isDrawnOnTop() const { return drawnOnTop_; }
    // Visits the tree from root as the frame's drawing does, then the nodes drawn on top, in the
    // order they were met.
    static void visitTree(Node* root, Renderer& renderer);
    // Children in drawing order (z-order, then order of arrival), internal ones left out.
    RetainedList<Node> getChildrenInDrawOrder() const;
    // A part of its parent widget (a button's title, a scroll view's container): drawn, entered and
    // cleaned up with its parent like any child, but not among getChildren().
    bool isInternalChild() const { return internal_; }
    // Appends the nodes of this subtree (internal widget parts included) in drawing order, back to
    // front; invisible subtrees are left out when asked.
    virtual void collectNodesInDrawOrder(std::vector<Node*>& out, bool skipInvisible);

    EventDispatcher* getEventDispatcher() const;

    // Engine internal: the scheduler's per-frame pass.
    void stepActions(float dt, uint64_t frameTick);
    void stepTimers(float dt, uint64_t frameTick);
    bool hasScheduledWork() const;

protected:
    Node();
    ~Node() override;

    // Draws the children with z < 0 / >= 0 around draw(); for subclasses that override visit.
    void visitChildren(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color,
                       bool negative);
    void sortChildrenIfNeeded() const;
    // Walks children_ itself (no snapshot) for the duration of a walk that runs no game code but
    // draw(): in debug builds adding or removing a child of this node meanwhile is a fault.
    class LiveWalk {
    public:
        explicit LiveWalk(const Node* node);
        ~LiveWalk();
        LiveWalk(const LiveWalk&) = delete;
        LiveWalk& operator=(const LiveWalk&) = delete;

    private:
        const Node* node_;
    };
    // Adds an internal child (see isInternalChild); refused like addChild.
    void addInternalChild(Node* child, int localZOrder, int tag);
    // forEachChild over every child this node links (widget parts too, a scroll view's container).
    template <typename Fn>
    void forEachLinkedChild(Fn&& fn) const {
        RetainedList<Node> children(children_);
        for (Node* child : children)
            if (child->parent_ == this) fn(child);
    }
    // Logs and, in debug builds, stops when the live list is being walked.
    void checkNoLiveWalk(const char* what) const;
    uint8_t opacityForChildren(uint8_t displayed) const { return cascadeOpacity_ ? displayed : 255; }
    Color3B colorForChildren(Color3B displayed) const { return cascadeColor_ ? displayed : Color3B::WHITE; }
    static Color3B multiply(Color3B a, Color3B b);
    void updateSchedulerRegistration();

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true, cascadeColor_ = true;
    int tag_ = INVALID_TAG;
    std::string name_;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenNeedSort_ = false;
    mutable int liveWalks_ = 0;
    bool internal_ = false;
    bool drawnOnTop_ = false;
    bool running_ = false;
    bool exiting_ = false;
    bool paused_ = false;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

private:
    friend class ui::Widget;  // links its internal children to itself
    friend class Scheduler;   // keeps the node's place in its list
    std::vector<Action*> actions_;
    std::unique_ptr<TimerList> timers_;
    bool updateScheduled_ = false;
    uint64_t updateScheduledTick_ = 0;
    bool registeredInScheduler_ = false;
    Scheduler* scheduler_ = nullptr;             // set by the scheduler that steps this node
    std::list<Node*>::iterator schedulerEntry_;  // its place there
};

}  // namespace engine
