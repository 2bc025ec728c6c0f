/*
 * Checks who hears a touch or a key, in which order, and what happens when nodes or listeners
 * change in the middle of a gesture. The touch tests mostly place pads, nodes whose listener logs
 * each call, then feed points to the dispatcher and compare the logs. A touch is offered from
 * front to back when it begins; the listener that claims it gets the rest of the gesture.
 * Listeners bound to a node depend on its state and go away with it, which several tests rely on
 * between rounds.
 */
#include "engine/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include "../base/EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::ProbeNode;

class EventDispatcherTest : public EngineTest {
protected:
    struct Pad {
        Node* node = nullptr;
        EventListenerTouchOneByOne* listener = nullptr;
        std::vector<std::string> heard;
    };
    // A 100 x 100 node at the origin whose listener claims every touch inside it.
    std::unique_ptr<Pad> addPad(Node* parent, int z, bool swallow) {
        auto pad = std::make_unique<Pad>();
        pad->node = Node::create();
        pad->node->setContentSize(Size(100, 100));
        parent->addChild(pad->node, z);
        pad->listener = EventListenerTouchOneByOne::create();
        pad->listener->setSwallowTouches(swallow);
        // The callbacks keep this plain address. It stays right when the unique_ptr is returned,
        // but the listener must be gone or silent before the pad is freed.
        Pad* raw = pad.get();
        pad->listener->onTouchBegan = [raw](Touch* touch, Event*) {
            // Logged before the hit test, so a lone "began" means asked but not claimed, and an
            // empty log means never asked.
            raw->heard.push_back("began");
            Vec2 local = raw->node->convertTouchToNodeSpace(touch);
            // The size is read at each touch, so a test can enlarge the node after the pad is
            // made.
            return Rect(Vec2::ZERO, raw->node->getContentSize()).containsPoint(local);
        };
        pad->listener->onTouchMoved = [raw](Touch*, Event*) { raw->heard.push_back("moved"); };
        pad->listener->onTouchEnded = [raw](Touch*, Event*) { raw->heard.push_back("ended"); };
        pad->listener->onTouchCancelled = [raw](Touch*, Event*) { raw->heard.push_back("cancelled"); };
        // Bound to the node, so the listener's place in the order follows the node's z, and
        // removing the node removes the listener.
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad->listener, pad->node);
        return pad;
    }
    EventDispatcher* dispatcher() { return director->getEventDispatcher(); }
    void tap(const Vec2& point) {
        dispatcher()->dispatchTouch(TouchPhase::BEGAN, point);
        dispatcher()->dispatchTouch(TouchPhase::ENDED, point);
    }
};

TEST_F(EventDispatcherTest, FrontListenerSwallowsOrLetsTheTouchThrough) {
    for (bool swallow : {true, false}) {
        auto back = addPad(scene, 0, true);
        auto front = addPad(scene, 1, swallow);
        tap(Vec2(50, 50));
        EXPECT_EQ(front->heard, (std::vector<std::string>{"began", "ended"})) << swallow;
        if (swallow)
            EXPECT_TRUE(back->heard.empty());
        else
            EXPECT_EQ(back->heard, (std::vector<std::string>{"began", "ended"}));
        // Must come before the pads go out of scope: it takes this round's listeners away, which
        // would otherwise write to freed pads in the next round.
        scene->removeAllChildren();
    }
}

TEST_F(EventDispatcherTest, TouchOutsideTheFrontClaimerReachesTheOneBehind) {
    auto back = addPad(scene, 0, true);
    // Now (300, 300) lies inside the back node and outside the front one, which stays 100 x 100.
    back->node->setContentSize(Size(400, 400));
    auto front = addPad(scene, 1, true);
    tap(Vec2(300, 300));
    EXPECT_EQ(front->heard, std::vector<std::string>{"began"});  // asked, did not claim
    EXPECT_EQ(back->heard, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(EventDispatcherTest, HiddenPausedOrDetachedNodesHearNoTouches) {
    struct Case {
        const char* name;
        std::function<void(Node* parent, Node* node)> make;
    };
    // Each change leaves the listener registered and touches only the node or its parent. The
    // point tapped lies inside the pad, so the node's state alone must keep it silent.
    std::vector<Case> cases = {
        {"hidden", [](Node*, Node* node) { node->setVisible(false); }},
        {"hidden ancestor", [](Node* parent, Node*) { parent->setVisible(false); }},
        {"paused", [](Node*, Node* node) { node->pause(); }},
        {"not running", [](Node* parent, Node*) { parent->removeFromParentAndCleanup(false); }},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        // Holds the parent through the case that takes it out of the scene; given back at the end
        // of the round.
        parent->retain();
        scene->addChild(parent);
        auto pad = addPad(parent, 0, true);
        c.make(parent, pad->node);
        tap(Vec2(50, 50));
        // Not even "began" may appear: such a node is passed over, not asked and refused.
        EXPECT_TRUE(pad->heard.empty()) << c.name;
        scene->removeAllChildren();
        parent->release();
    }
}

TEST_F(EventDispatcherTest, ClaimerKeepsItsTouchWhenListenersAreAddedMeanwhile) {
    auto first = addPad(scene, 0, true);
    dispatcher()->dispatchTouch(TouchPhase::BEGAN, Vec2(10, 10));
    auto newcomer = addPad(scene, 5, true);  // in front now
    // This point and the next lie inside the newcomer too, and it would win a fresh touch. A
    // gesture under way is not offered again, though.
    dispatcher()->dispatchTouch(TouchPhase::MOVED, Vec2(20, 20));
    dispatcher()->dispatchTouch(TouchPhase::ENDED, Vec2(30, 30));
    EXPECT_EQ(first->heard, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_TRUE(newcomer->heard.empty());
    // The end of a touch must also drop it from the dispatcher's active ones.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, TouchLocationsTrackTheFinger) {
    auto pad = addPad(scene, 0, true);
    Vec2 start, previous, delta;
    // Replaces the pad's own handler. Each move overwrites the values, so the checks see the last
    // one: from (15, 12) to (25, 20) is a delta of (10, 8), while the start stays at (10, 10).
    pad->listener->onTouchMoved = [&](Touch* touch, Event*) {
        start = touch->getStartLocation();
        previous = touch->getPreviousLocation();
        delta = touch->getDelta();
    };
    dispatcher()->dispatchTouch(TouchPhase::BEGAN, Vec2(10, 10));
    dispatcher()->dispatchTouch(TouchPhase::MOVED, Vec2(15, 12));
    dispatcher()->dispatchTouch(TouchPhase::MOVED, Vec2(25, 20));
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(previous, Vec2(15, 12));
    EXPECT_EQ(delta, Vec2(10, 8));
}

TEST_F(EventDispatcherTest, ListenerMayRemoveItsNodeAndParentFromItsCallbacks) {
    bool gone = false;
    Node* parent = Node::create();
    scene->addChild(parent);
    ProbeNode* node = ProbeNode::create();
    node->destroyed = &gone;
    node->setContentSize(Size(100, 100));
    parent->addChild(node);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    int ended = 0;
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    // Removes the node, and with it this listener, while the dispatcher is in the middle of
    // calling it.
    listener->onTouchMoved = [parent](Touch*, Event*) { parent->removeFromParent(); };
    listener->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // Taken after the listener was added, so one less afterwards means that this listener is gone.
    size_t before = dispatcher()->getListenerCount();
    dispatcher()->dispatchTouch(TouchPhase::BEGAN, Vec2(5, 5));
    dispatcher()->dispatchTouch(TouchPhase::MOVED, Vec2(6, 6));
    // The node need not die inside the callback; a frame passes before the checks, by which time
    // it must be gone.
    frames(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 1);  // went away with its node
    // The gesture's claimer no longer exists, so its end must reach nobody.
    dispatcher()->dispatchTouch(TouchPhase::ENDED, Vec2(6, 6));
    EXPECT_EQ(ended, 0);
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph) {
    std::vector<std::string> order;
    auto listen = [&](const std::string& name) {
        auto* listener = EventListenerTouchOneByOne::create();
        // The name is captured by value because the callback outlives this call; the shared order
        // list is captured by reference.
        listener->onTouchBegan = [&order, name](Touch*, Event*) {
            order.push_back(name);
            // No listener claims the touch, so it travels on and each one in line gets to write
            // its name.
            return false;
        };
        return listener;
    };
    Node* node = Node::create();
    scene->addChild(node);
    Node* notification = Node::create();
    director->setNotificationNode(notification);
    // Registered in a different order from the one expected, so the result comes from the
    // priorities: negative ones first, then the notification node, then the scene, then positive
    // ones.
    dispatcher()->addEventListenerWithFixedPriority(listen("late"), 10);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("scene"), node);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("notification"), notification);
    dispatcher()->addEventListenerWithFixedPriority(listen("early"), -5);
    // Fixed priority 0 is not accepted, so this name must never appear in the order.
    dispatcher()->addEventListenerWithFixedPriority(listen("refused"), 0);
    tap(Vec2(1, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"early", "notification", "scene", "late"}));
}

TEST_F(EventDispatcherTest, KeysReachEveryEnabledListenerOfARunningNode) {
    std::vector<std::string> heard;
    auto keyListener = [&](const std::string& name, Node* node) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [&heard, name](EventKeyboard::KeyCode code, Event*) {
            if (code == EventKeyboard::KeyCode::KEY_BACK) heard.push_back(name);
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        // Returned so that the caller can switch the listener off after it is registered.
        return listener;
    };
    Node* table = Node::create();
    Node* popup = Node::create();
    Node* detached = Node::create();
    scene->addChild(table);
    scene->addChild(popup);
    // Its node runs, so being disabled is the only thing that keeps this listener silent.
    keyListener("table", table)->setEnabled(false);
    keyListener("popup", popup);
    // This node is never added to the scene, so it is not running and its listener hears nothing.
    keyListener("detached", detached);
    popup->setVisible(false);  // keys do not care about visibility
    // The press comes first, as on a real key, but the listeners only set a release callback, so
    // just the second call can add a name.
    dispatcher()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(heard, std::vector<std::string>{"popup"});
}
