/*
 * Implements the scene tree: ownership and order of children, entering and leaving, actions and
 * timers, transforms, and drawing. A parent holds one reference to each child, and running_
 * spreads down the tree through onEnter and onExit. A node is registered with the scheduler while
 * it runs and has work, so changes to either are followed by updateSchedulerRegistration. Drawing
 * sorts the children lazily, then visits those below zero, the node itself and the rest, passing
 * transform, opacity and color down. The child list must not change while it is being walked for
 * drawing.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"

namespace engine {
namespace {
// One counter for all nodes. It grows with every add or reorder, so no two children tie when
// sorted.
uint64_t g_orderOfArrival = 0;

// The tick stamped on new actions and timers, so that they first run in a later frame. It is 0
// while there is no Director.
uint64_t currentTick() {
    Director* director = Director::getInstanceIfCreated();
    return director ? director->getScheduler()->getFrameTick() : 0;
}
}  // namespace

Node* Node::create() {
    return finishCreate(new Node());
}

// A count rather than a flag, because walks over the same node can nest.
Node::LiveWalk::LiveWalk(const Node* node) : node_(node) {
    ++node_->liveWalks_;
}

Node::LiveWalk::~LiveWalk() {
    --node_->liveWalks_;
}

// The message is logged in every build; the assert stops the program only where NDEBUG is not
// defined.
void Node::checkNoLiveWalk(const char* what) const {
    if (liveWalks_ == 0) return;
    engine::log("%s: the children of '%s' (%s) change while they are drawn", what, name_.c_str(),
                getClassName().c_str());
    assert(liveWalks_ == 0 && "children changed while they are drawn");
}

Node::Node() = default;

Node::~Node() {
    // Children that others still hold live on as roots without a parent. They get no onExit or
    // cleanup from here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    for (Action* action : actions_) {
        action->stop();
        action->release();
    }
    actions_.clear();
    if (userObject_) userObject_->release();
    if (scheduler_) scheduler_->removeNode(this);
    // Asks for an existing Director, so that destroying a node during shutdown does not create a
    // new one.
    if (Director* director = Director::getInstanceIfCreated()) {
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

bool Node::init() {
    return true;
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}
// The anchor is a fraction of the content size: (0.5, 0.5) on a 40 by 20 node gives (20, 10).
Vec2 Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    return Vec2(anchorPoint_.x * size.width, anchorPoint_.y * size.height);
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}
void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
}
void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

bool Node::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->parent_)
        if (!node->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned parentOpacity = 255;
    // A parent's opacity, itself already combined with its ancestors', counts only when that
    // parent cascades it.
    if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->getDisplayedOpacity();
    // Integer division rounds down: 128 under a parent of 128 gives 16384 / 255 = 64. A value of
    // 255 leaves the other factor unchanged.
    return uint8_t(opacity_ * parentOpacity / 255);
}

Color3B Node::multiply(Color3B a, Color3B b) {
    return Color3B(uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255));
}

Color3B Node::getDisplayedColor() const {
    Color3B parentColor = Color3B::WHITE;
    if (parent_ && parent_->cascadeColor_) parentColor = parent_->getDisplayedColor();
    return multiply(color_, parentColor);
}

void Node::setUserObject(Ref* object) {
    assignRetained(userObject_, object);
}

// --- tree ---

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent has to know, as its list must be sorted again.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh arrival number puts the child in front of its siblings with the same z, even when
    // its own z did not change.
    child->orderOfArrival_ = ++g_orderOfArrival;
    childrenNeedSort_ = true;
}

RetainedList<Node> Node::getChildren() const {
    std::vector<Node*> children;
    children.reserve(children_.size());
    // Follows the stored order, which is the order of adding until a sort rearranges the list.
    for (Node* child : children_)
        if (!child->internal_) children.push_back(child);
    return RetainedList<Node>(std::move(children));
}

size_t Node::getChildrenCount() const {
    return size_t(
        std::count_if(children_.begin(), children_.end(), [](const Node* c) { return !c->internal_; }));
}

void Node::addInternalChild(Node* child, int localZOrder, int tag) {
    // Checked here as well as in addChild, because internal_ is set before the add and must not
    // change on a node that belongs elsewhere.
    if (!child || child->parent_ || child == this) {
        engine::log("addChild: child already has a parent");
        return;
    }
    child->internal_ = true;
    // The qualified call goes straight to this class, past any addChild of a derived class that
    // might redirect its children.
    Node::addChild(child, localZOrder, tag);
}

void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    addChild(child, localZOrder, child->tag_);
    // A child whose parent is some other node, or that has left again during onEnter, keeps its
    // old name.
    if (child->parent_ == this) child->setName(name);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        engine::log("addChild: no child given");
        return;
    }
    if (child->parent_ || child == this) {
        engine::log("addChild: child already has a parent");
        child->internal_ = child->parent_ ? child->internal_ : false;
        return;
    }
    checkNoLiveWalk("addChild");
    // The parent's reference, given back by removeChild, removeAllChildrenWithCleanup or the
    // destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = ++g_orderOfArrival;
    children_.push_back(child);
    childrenNeedSort_ = true;
    // Under a running parent the child enters at once. Otherwise it waits for this node's own
    // onEnter to reach it.
    if (running_) {
        child->onEnter();
        // The child's onEnter may have removed it or stopped it, so both are checked before the
        // second call.
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    checkNoLiveWalk("removeChild");
    // The child may remove itself (or be removed) again from its own onExit.
    child->retain();
    // The child leaves while it is still linked, so its onExit can reach its parent and scene.
    child->performExit();
    // Without cleanup the actions and timers stay on the child and go on once it is added to a
    // running tree again.
    if (cleanup) child->cleanup();
    // Searched only now, since onExit may have changed the list. If a nested call already erased
    // the child, the parent's reference is gone too and must not be released twice.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->internal_ = false;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // A widget's internal parts stay.
    std::vector<Node*> removed, kept;
    for (Node* child : children_) (child->internal_ ? kept : removed).push_back(child);
    if (removed.empty()) return;
    checkNoLiveWalk("removeAllChildren");
    // The list is replaced before any child leaves. A child that removes itself in onExit is then
    // no longer found in it, so the parent's reference is released once, below.
    children_.swap(kept);
    for (Node* child : removed) {
        child->performExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    Node* found = nullptr;
    // Of several matches the earliest arrival wins, whatever order sorting has left: between
    // arrivals 7 and 4 it returns 4. Reordering a child gives it a later number.
    for (Node* child : children_)
        if (!child->internal_ && child->tag_ == tag &&
            (!found || child->orderOfArrival_ < found->orderOfArrival_))
            found = child;
    return found;
}

Node* Node::getChildByName(const std::string& name) const {
    Node* found = nullptr;
    for (Node* child : children_)
        if (!child->internal_ && child->name_ == name &&
            (!found || child->orderOfArrival_ < found->orderOfArrival_))
            found = child;
    return found;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Gives nullptr when the topmost node is not a Scene, as in a subtree that has not been added
    // to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenNeedSort_) return;
    // Back to front: children below zero, a widget's internal parts below zero, (the node itself),
    // internal parts from zero up, then the other children; each group by z, then by arrival.
    auto group = [](const Node* node) {
        if (node->localZOrder_ < 0) return node->internal_ ? 1 : 0;
        return node->internal_ ? 2 : 3;
    };
    // The group comes before z: an ordinary child at -1 is drawn behind an internal part at -5.
    // Arrival numbers are unique, so the result is fixed although std::sort is not stable.
    std::sort(children_.begin(), children_.end(), [&group](const Node* a, const Node* b) {
        if (group(a) != group(b)) return group(a) < group(b);
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenNeedSort_ = false;
}

RetainedList<Node> Node::getChildrenInDrawOrder() const {
    sortChildrenIfNeeded();
    return getChildren();
}

void Node::collectNodesInDrawOrder(std::vector<Node*>& out, bool skipInvisible) {
    // An invisible node takes its whole subtree out of the list.
    if (skipInvisible && !visible_) return;
    sortChildrenIfNeeded();
    LiveWalk walk(this);
    const std::vector<Node*>& children = children_;
    size_t i = 0;
    // Sorting has put all children below zero at the front, so one index splits the list around
    // the node itself.
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i)
        children[i]->collectNodesInDrawOrder(out, skipInvisible);
    out.push_back(this);
    for (; i < children.size(); ++i) children[i]->collectNodesInDrawOrder(out, skipInvisible);
}

// --- running ---

void Node::onEnter() {
    // Set before the children enter, so that a child added meanwhile enters through addChild. The
    // loop below then skips it because it is already running, and it stops passing onEnter on if a
    // child's onEnter makes this node leave.
    running_ = true;
    updateSchedulerRegistration();
    forEachLinkedChild([this](Node* child) {
        if (!child->running_ && running_) child->onEnter();
    });
}

void Node::onExit() {
    // Not running from here on: children added while the subtree leaves do not enter.
    running_ = false;
    updateSchedulerRegistration();
    // performExit ignores children that are not running, so those that have already left get no
    // second onExit.
    forEachLinkedChild([](Node* child) { child->performExit(); });
}

void Node::performExit() {
    // exiting_ guards an overridden onExit that triggers another removal before it calls the base
    // version, while running_ is still true.
    if (!running_ || exiting_) return;
    exiting_ = true;
    // Keeps the node alive until exiting_ is reset, even if onExit drops the last other reference.
    retain();
    onExit();
    exiting_ = false;
    release();
}

// Works on the whole subtree and does not depend on whether the nodes are running.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachLinkedChild([](Node* child) { child->cleanup(); });
}

void Node::pause() {
    // The node stays registered with the scheduler; stepActions and stepTimers test the flag and
    // do nothing meanwhile.
    paused_ = true;
}
void Node::resume() {
    paused_ = false;
}

bool Node::hasScheduledWork() const {
    return !actions_.empty() || updateScheduled_ || (timers_ && !timers_->empty());
}

void Node::updateSchedulerRegistration() {
    // Keeps registeredInScheduler_ equal to running with work to do. The early return makes it
    // cheap to call after every change.
    bool wanted = running_ && hasScheduledWork();
    if (wanted == registeredInScheduler_) return;
    // Only registering may create the Director; for leaving, a missing one means there is nothing
    // to leave.
    Director* director = wanted ? Director::getInstance() : Director::getInstanceIfCreated();
    if (!director) return;
    if (wanted)
        director->getScheduler()->addNode(this);
    else
        director->getScheduler()->removeNode(this);
    registeredInScheduler_ = wanted;
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action serves one node at a time, and having a target marks it as taken.
    if (action->getTarget()) {
        engine::log("runAction: the action already runs on a node");
        return action;
    }
    action->retain();
    actions_.push_back(action);
    // stepActions skips an action until the frame tick exceeds this one: started in tick 10, it
    // takes its first step in tick 11, not with the rest of the frame that started it.
    action->setStartTick(currentTick());
    action->startWithTarget(this);
    updateSchedulerRegistration();
    return action;
}

void Node::stopAllActions() {
    std::vector<Action*> stopped;
    // Emptied first, so that code run by stop() sees no actions here and any it starts goes into
    // the new list and survives.
    stopped.swap(actions_);
    for (Action* action : stopped) {
        action->stop();
        action->release();
    }
    updateSchedulerRegistration();
}

void Node::stopAction(Action* action) {
    auto it = std::find(actions_.begin(), actions_.end(), action);
    if (it == actions_.end()) return;
    // Taken off the list before stop(), so a nested call for the same action finds nothing and
    // does not release it again.
    actions_.erase(it);
    action->stop();
    action->release();
    updateSchedulerRegistration();
}

void Node::stopActionByTag(int tag) {
    if (Action* action = getActionByTag(tag)) stopAction(action);
}

void Node::stopAllActionsByTag(int tag) {
    while (Action* action = getActionByTag(tag)) stopAction(action);
}

Action* Node::getActionByTag(int tag) const {
    for (Action* action : actions_)
        if (action->getTag() == tag) return action;
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return actions_.size();
}

void Node::stepActions(float dt, uint64_t frameTick) {
    if (actions_.empty()) return;
    // A step may stop any action or remove this node; stopped actions lose their target.
    std::vector<Action*> snapshot = actions_;
    for (Action* action : snapshot) action->retain();
    for (Action* action : snapshot) {
        // Checked before each action, since the previous one may have paused the node or taken it
        // out of the tree.
        if (!running_ || paused_) break;
        if (action->getTarget() != this || action->getStartTick() >= frameTick) continue;
        action->step(dt);
        // A step may have stopped the action itself; it has then lost its target and its reference
        // is already released.
        if (action->isDone() && action->getTarget() == this) {
            auto it = std::find(actions_.begin(), actions_.end(), action);
            if (it != actions_.end()) {
                actions_.erase(it);
                action->stop();
                action->release();
            }
        }
    }
    for (Action* action : snapshot) action->release();
    // The last action may have finished, in which case the node leaves the scheduler unless timers
    // or update remain.
    updateSchedulerRegistration();
}

// --- schedules ---

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0, REPEAT_FOREVER, 0, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    if (!callback) return;
    // The timer list is made on first use, so nodes without timers carry only an empty pointer.
    if (!timers_) timers_ = std::make_unique<TimerList>();
    timers_->add(key, callback, interval, repeat, delay, currentTick());
    updateSchedulerRegistration();
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // An interval of 0 and no repeats leave a single call after the delay.
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (timers_) timers_->remove(key);
    updateSchedulerRegistration();
}

bool Node::isScheduled(const std::string& key) const {
    return timers_ && timers_->contains(key);
}

void Node::unscheduleAllCallbacks() {
    if (timers_) timers_->clear();
    updateScheduled_ = false;
    updateSchedulerRegistration();
}

void Node::scheduleUpdate() {
    // A second call keeps the first tick, so calling this every frame does not keep postponing
    // update().
    if (updateScheduled_) return;
    updateScheduled_ = true;
    updateScheduledTick_ = currentTick();
    updateSchedulerRegistration();
}

void Node::unscheduleUpdate() {
    updateScheduled_ = false;
    updateSchedulerRegistration();
}

void Node::stepTimers(float dt, uint64_t frameTick) {
    // Like actions, update() first runs in a frame after the one that scheduled it.
    if (updateScheduled_ && updateScheduledTick_ < frameTick && running_ && !paused_) update(dt);
    // Tested again because update() may have paused or removed the node. The function handed to
    // tick lets the timer list make the same test.
    if (timers_ && running_ && !paused_)
        timers_->tick(dt, frameTick, [this] { return running_ && !paused_; });
    updateSchedulerRegistration();
}

// --- transforms ---

AffineTransform Node::getNodeToParentTransform() const {
    float cosine = 1, sine = 0;
    if (rotation_ != 0) {
        // Clockwise in a y-up space.
        double radians = -double(rotation_) * M_PI / 180.0;
        // Positive degrees turn clockwise: 90 gives cosine 0 and sine -1, so at scale 1 the point
        // (10, 0) maps to (0, -10), measured from the anchor.
        cosine = float(std::cos(radians));
        sine = float(std::sin(radians));
    }
    float a = cosine * scaleX_, b = sine * scaleX_, c = -sine * scaleY_, d = cosine * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    // Shifted so that the anchor point lands on position_. At position (100, 50), size 40 by 20,
    // anchor (0.5, 0.5) and scale 2, the offset is (100 - 40, 50 - 20) = (60, 30), and the anchor
    // (20, 10) maps back to (100, 50).
    return AffineTransform(a, b, c, d, position_.x - (a * anchor.x + c * anchor.y),
                           position_.y - (b * anchor.x + d * anchor.y));
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    // Goes from the parent up to the root, with each ancestor's transform applied after those
    // below it.
    for (const Node* p = parent_; p; p = p->parent_)
        transform = p->getNodeToParentTransform().concat(transform);
    return transform;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Rect Node::getBoundingBox() const {
    const Size& size = getContentSize();
    // In the parent's space. The 40 by 20 node at (100, 50) with scale 2 and a middle anchor
    // covers (60, 30) to (140, 70).
    return getNodeToParentTransform().apply(Rect(0, 0, size.width, size.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor instead of the lower left corner: (25, 10) in a node whose anchor
    // is at (20, 10) becomes (5, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

bool Node::isWorldPointInsideClipping(const Vec2& worldPoint) const {
    // Starts at the parent, so the node's own clipping does not count. One clipping ancestor that
    // misses the point is enough to reject it.
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
        if (ancestor->isClippingChildren() && !ancestor->getClippingRectInWorld().containsPoint(worldPoint))
            return false;
    return true;
}

// --- drawing ---

void Node::visitChildren(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color,
                         bool negative) {
    uint8_t childOpacity = opacityForChildren(opacity);
    Color3B childColor = colorForChildren(color);
    // By index and with a bound check every step: a release build that breaks the rule above
    // skips a node instead of reading freed memory.
    LiveWalk walk(this);
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        // Called twice per visit over the same list, once for children below zero and once for the
        // others.
        if ((child->localZOrder_ < 0) != negative) continue;
        // Keeps the child alive for the length of its visit, even if drawing drops its other
        // references.
        child->retain();
        child->visit(renderer, toWorld, childOpacity, childColor);
        child->release();
    }
}

namespace {
// The nodes drawn on top met while a tree is visited (visitTree), with what they inherit.
struct OnTopDraw {
    Node* node;  // retained
    AffineTransform parentToWorld;
    uint8_t opacity;
    Color3B color;
};
// Set while visitTree makes its first pass and null otherwise, which tells visit() whether to
// postpone a node.
std::vector<OnTopDraw>* drawsOnTop = nullptr;
}  // namespace

void Node::visitTree(Node* root, Renderer& renderer) {
    if (!root) return;
    std::vector<OnTopDraw> later;
    // Saved and put back at the end, so a visitTree started while another is drawing does not lose
    // the outer list.
    std::vector<OnTopDraw>* outer = drawsOnTop;
    drawsOnTop = &later;
    root->visit(renderer, AffineTransform::IDENTITY, 255, Color3B::WHITE);
    // Drawn in place: a node on top inside one on top stays with it.
    drawsOnTop = nullptr;
    // In the order they were met, so later ones cover earlier ones. Each release matches the
    // retain in visit().
    for (OnTopDraw& draw : later) {
        draw.node->visit(renderer, draw.parentToWorld, draw.opacity, draw.color);
        draw.node->release();
    }
    drawsOnTop = outer;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
    // Returns before anything else, so hiding a node hides its subtree, and a hidden node on top
    // is not queued.
    if (!visible_) return;
    if (drawnOnTop_ && drawsOnTop) {
        retain();
        // Stores what the parent passed down, so the later visit gives the same place, opacity and
        // color as drawing it now would.
        drawsOnTop->push_back({this, parentToWorld, parentOpacity, parentColor});
        return;
    }
    AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    uint8_t opacity = uint8_t(opacity_ * parentOpacity / 255);
    Color3B color = multiply(color_, parentColor);
    // Must come before visitChildren, whose LiveWalk marks the list as not to be changed.
    sortChildrenIfNeeded();
    visitChildren(renderer, toWorld, opacity, color, true);
    draw(renderer, toWorld, opacity, color);
    visitChildren(renderer, toWorld, opacity, color, false);
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace engine
