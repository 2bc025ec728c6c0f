/*
 * Runs real actions on nodes of a headless scene and checks positions, counts and callbacks after
 * a chosen number of frames. Simulated time moves only through the director's main loop, so the
 * arithmetic is fixed: at the default step of 1/60 s, 18 frames make 0.3 s. The checks rest on
 * three rules: a finished action sits exactly on its end value, time left over in a frame passes
 * to the next action, and an action leaves its node in the frame it ends. In-between values are
 * compared with a tolerance, end values mostly for equality.
 */
#include "engine/actions/Actions.h"

#include <gtest/gtest.h>

#include "../base/EngineTestSupport.h"
#include "engine/base/Log.h"
#include "engine/resources/SpriteFrame.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::kFrame;
using enginetest::ProbeNode;

class ActionsTest : public EngineTest {
protected:
    // Puts the node under the running scene, because actions on a detached node do not advance.
    // The scene's child list keeps the node alive, so the returned pointer holds only until the
    // node is removed or the engine is shut down.
    Node* addNode() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};

// Start and target are values that binary floats cannot hold exactly, so adding up small steps
// would probably miss the target by a rounding error. Comparing for equality requires the last
// step to land on the target itself.
TEST_F(ActionsTest, MoveLandsExactlyOnTargetInTheFrameThatCrossesItsDuration) {
    Node* node = addNode();
    node->setPosition(13.7f, 5.1f);
    const Vec2 target(301.3f, -77.9f);
    node->runAction(MoveTo::create(0.3f, target));
    frames(17);  // 0.2833 s
    EXPECT_NE(node->getPosition(), target);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);  // 0.3 s
    EXPECT_EQ(node->getPosition(), target);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, EveryTweenEndsOnItsExactEndValue) {
    Node* node = addNode();
    node->setRotation(350);
    node->setOpacity(10);
    node->setScale(0.3f);
    // Each tween lasts 0.2 s, which is 12 frames, so the two calls of six frames below stop at the
    // middle and at the end.
    node->runAction(Spawn::create(RotateTo::create(0.2f, 10), FadeTo::create(0.2f, 201),
                                  ScaleTo::create(0.2f, 1.7f), MoveBy::create(0.2f, Vec2(0.1f, 0.7f)),
                                  nullptr));
    frames(6);  // half way: the rotation took the short way round, through 360
    EXPECT_NEAR(node->getRotation(), 360.0f, 0.01f);
    frames(6);
    // The short way from 350 adds 20 and arrives at 370, but the node has to report the 10 that
    // was asked for.
    EXPECT_EQ(node->getRotation(), 10.0f);
    EXPECT_EQ(node->getOpacity(), 201);
    EXPECT_EQ(node->getScaleX(), 1.7f);
    EXPECT_EQ(node->getScaleY(), 1.7f);
    // The node was never positioned, so it starts at the origin and the offset of the MoveBy is
    // also its end position.
    EXPECT_EQ(node->getPosition(), Vec2(0.1f, 0.7f));
}

TEST_F(ActionsTest, SequenceHandsTheRestOfTheFrameToTheNextAction) {
    Node* node = addNode();
    node->runAction(
        Sequence::create(MoveBy::create(0.25f, Vec2(100, 0)), MoveBy::create(0.25f, Vec2(0, 100)), nullptr));
    // 0.2 s of the 0.25 s move covers 80 of its 100 units.
    frames(2, 0.1f);
    EXPECT_NEAR(node->getPosition().x, 80, 1e-3);
    frames(1, 0.1f);  // 0.05 s finishes the first move, 0.05 s goes into the second
    EXPECT_EQ(node->getPosition().x, 100);
    EXPECT_NEAR(node->getPosition().y, 20, 1e-3);
    // The total is now 0.5 s, the sum of both moves, so the sequence is finished and already off
    // the node.
    frames(2, 0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, InstantActionsRunInTheFrameTheyAreReached) {
    Node* node = addNode();
    std::vector<int> calls;
    // Captured by reference, so each callback stores the number of the frame it runs in. That is
    // why the loop below drives the director itself instead of calling frames().
    uint64_t frame = 0;
    node->runAction(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back(int(frame)); }),
                         DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back(int(frame)); }),
                         CallFunc::create([&] { calls.push_back(int(frame)); }), nullptr));
    for (frame = 1; frame <= 3; ++frame) director->mainLoop(0.1f);
    // The first delay ends in frame 1 and the second in frame 2. The two callbacks after it take
    // no time, so both run in frame 2, and frame 3 adds nothing.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(ActionsTest, RepeatCarriesLeftoverTimeAcrossIterations) {
    Node* node = addNode();
    node->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 3));
    frames(1, 0.25f);  // two and a half iterations
    EXPECT_NEAR(node->getPosition().x, 25, 1e-3);
    // The total of 0.5 s is more than the 0.3 s that three iterations need; the surplus must not
    // start a fourth, so x stops at 30.
    frames(1, 0.25f);
    EXPECT_EQ(node->getPosition().x, 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingAndAnInstantBodyRunsOncePerFrame) {
    Node* node = addNode();
    int calls = 0;
    // An instant body uses up none of the frame's time, so repeating it until the time is spent
    // would never end. One run per frame is the rule: 120 frames, 120 calls.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    Node* mover = addNode();
    mover->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), nullptr)));
    frames(120);
    EXPECT_EQ(calls, 120);
    // Two seconds hold four passes of 0.5 s, each adding 10. The tolerance allows for rounding of
    // the summed frame times right at the end of a pass.
    EXPECT_NEAR(mover->getPosition().x, 40, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, SpawnEndsWithItsLongestActionAndHandsOnTheRest) {
    Node* node = addNode();
    bool after = false;
    auto* spawn =
        Spawn::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.3f, Vec2(0, 30)), nullptr);
    node->runAction(Sequence::create(spawn, MoveBy::create(0.2f, Vec2(100, 0)),
                                     CallFunc::create([&] { after = true; }), nullptr));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.3f);
    frames(1, 0.4f);  // spawn done at 0.3, 0.1 into the last move
    // The spawn gave x its 10 after 0.1 s and kept it there while the longer move ran on. Half of
    // the last move adds 50, which makes 60.
    EXPECT_NEAR(node->getPosition().x, 60, 1e-3);
    EXPECT_EQ(node->getPosition().y, 30);
    EXPECT_FALSE(after);
    frames(1, 0.1f);
    EXPECT_TRUE(after);
}

TEST_F(ActionsTest, EaseChangesThePathButNotTheEnd) {
    Node* node = addNode();
    node->runAction(EaseBackOut::create(MoveTo::create(1.0f, Vec2(100, 0))));
    // The overshoot exists only between start and end, so the peak is collected after every frame.
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        highest = std::max(highest, node->getPosition().x);
    }
    EXPECT_GT(highest, 100.0f);  // overshoots
    EXPECT_EQ(node->getPosition().x, 100.0f);
}

// Both callbacks are instant and would normally run in the same frame. The removal in the first
// must end the sequence before it reaches the second, even though the node and its actions are
// being torn down while the sequence is still executing.
TEST_F(ActionsTest, NodeRemovedFromItsOwnCallbackStopsAtOnce) {
    bool destroyed = false;
    int movesAfter = 0;
    {
        // A ProbeNode, because its destructor sets the flag. The inner block ends the pointer's
        // scope before the frames that free the node.
        ProbeNode* node = ProbeNode::create();
        node->destroyed = &destroyed;
        scene->addChild(node);
        node->runAction(Sequence::create(CallFunc::create([node] { node->removeFromParent(); }),
                                         CallFunc::create([&] { ++movesAfter; }), nullptr));
    }
    frames(3);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(movesAfter, 0);
}

TEST_F(ActionsTest, CallbackThatRemovesTheParentAndStopsOtherNodesIsSafe) {
    Node* parent = addNode();
    Node* child = Node::create();
    Node* sibling = Node::create();
    parent->addChild(child);
    parent->addChild(sibling);
    int siblingSteps = 0;
    // Started before the child's action, so it gets one step in the first frame before the child's
    // callback stops it; the expected count of 1 depends on this order.
    sibling->runAction(RepeatForever::create(CallFunc::create([&] { ++siblingSteps; })));
    // Removing the parent must also end the action that is running this callback. A second run
    // would use the two captured raw pointers after their nodes may have been freed.
    child->runAction(RepeatForever::create(CallFunc::create([parent, sibling] {
        sibling->stopAllActions();
        parent->removeFromParent();
    })));
    frames(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(siblingSteps, 1);
}

TEST_F(ActionsTest, RemoveSelfInSequenceRemovesAndFreesTheNodeWhenReached) {
    bool destroyed = false;
    ProbeNode* node = ProbeNode::create();
    node->destroyed = &destroyed;
    scene->addChild(node);
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), nullptr));
    // 0.1 s is six frames: after five the node is still in the scene, and the sixth reaches
    // RemoveSelf. From then on only the flag and the scene are read, not the node.
    frames(5);
    EXPECT_EQ(node->getParent(), scene);
    frames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// One inner action in two composites on two nodes: it stays on the node that started it first (and
// lands exactly there); the second composite is refused with a log line, moves nothing, and
// stopping it leaves the first node's run alone.
TEST_F(ActionsTest, SharedInnerActionStaysOnTheNodeThatRunsIt) {
    using Wrap = std::function<Action*(ActionInterval*)>;
    // The common result type is Action* because RepeatForever has no end and is not a
    // FiniteTimeAction. The others are cast back below so that a callback can follow them in a
    // sequence.
    const std::pair<const char*, Wrap> composites[] = {
        {"sequence", [](ActionInterval* inner) { return Sequence::create(inner, nullptr); }},
        {"spawn", [](ActionInterval* inner) { return Spawn::create(inner, nullptr); }},
        {"repeat", [](ActionInterval* inner) { return Repeat::create(inner, 2); }},
        {"forever", [](ActionInterval* inner) { return RepeatForever::create(inner); }},
        {"ease", [](ActionInterval* inner) { return EaseIn::create(inner, 2); }},
    };
    std::vector<std::string> lines;
    engine::logging::setSink([&lines](const std::string& line) { lines.push_back(line); });
    for (const auto& [name, wrap] : composites) {
        // Emptied for each composite, so that a refusal logged for an earlier one cannot satisfy
        // the check for this one.
        lines.clear();
        Node* first = addNode();
        Node* second = addNode();
        MoveBy* shared = MoveBy::create(0.5f, Vec2(30, 0));
        first->runAction(Sequence::create(shared, nullptr));
        frames(2);  // running on the first node
        bool after = false;
        // A RepeatForever cannot sit in a sequence: it runs alone.
        const bool forever = std::string(name) == "forever";
        Action* wrapped = wrap(shared);
        Action* other =
            second->runAction(forever ? wrapped
                                      : Sequence::create(static_cast<FiniteTimeAction*>(wrapped),
                                                         CallFunc::create([&] { after = true; }), nullptr));
        // One frame is enough: a refused part uses no time, so the callback behind it runs at
        // once.
        frames(1);
        EXPECT_EQ(second->getPosition(), Vec2::ZERO) << name;
        EXPECT_NE(std::find_if(
                      lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("one node at a time") != std::string::npos; }),
                  lines.end())
            << name;
        if (!forever) {
            EXPECT_TRUE(after) << name;  // the refused part was skipped
        }
        second->stopAction(other);
        // The first node has had 3 frames and now gets 30 more, past the 30 that its 0.5 s move
        // needs.
        frames(30);
        EXPECT_EQ(first->getPosition(), Vec2(30, 0)) << name;
        EXPECT_EQ(second->getPosition(), Vec2::ZERO) << name;
    }
    // The sink writes into the local vector, so it is replaced before that vector goes out of
    // scope.
    engine::logging::setSink(nullptr);
}

TEST_F(ActionsTest, ActionsTickOnlyOnRunningUnpausedNodes) {
    Node* detached = Node::create();
    // Without a parent nothing else would hold the node across frames. The reference is given back
    // once the scene has taken the node.
    detached->retain();
    detached->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    frames(10);
    EXPECT_EQ(detached->getPosition().x, 0);
    scene->addChild(detached);
    detached->release();
    // 15 frames are 0.25 s, half of the move. The 10 frames spent detached did not count, and
    // neither do the 10 paused ones below, so another 15 finish it.
    frames(15);
    EXPECT_NEAR(detached->getPosition().x, 50, 1e-3);
    detached->pause();
    frames(10);
    EXPECT_NEAR(detached->getPosition().x, 50, 1e-3);
    detached->resume();
    frames(15);
    EXPECT_EQ(detached->getPosition().x, 100);
}

TEST_F(ActionsTest, RemovalWithCleanupStopsActionsForGoodWithoutCleanupTheyWait) {
    Node* kept = addNode();
    Node* cleaned = addNode();
    kept->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    cleaned->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // Removal drops the scene's hold on both nodes, and they are still inspected and added again
    // afterwards.
    kept->retain();
    cleaned->retain();
    frames(30);
    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParent();
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    scene->addChild(kept);
    scene->addChild(cleaned);
    // The kept move continues from 30 and completes its second half. The cleaned node stays at 30
    // because its action was discarded, not suspended.
    frames(30);
    EXPECT_EQ(kept->getPosition().x, 60);
    EXPECT_NEAR(cleaned->getPosition().x, 30, 1e-3);
    kept->release();
    cleaned->release();
}

TEST_F(ActionsTest, ActionStartedDuringAFrameBeginsInTheNext) {
    Node* first = addNode();
    Node* second = addNode();
    // The second node is already running when its move is added in mid-frame, yet that frame's
    // time is not applied to it. The next frame moves it 60 units/s for 1/60 s, which is 1 unit.
    first->runAction(CallFunc::create([second] { second->runAction(MoveBy::create(1.0f, Vec2(60, 0))); }));
    frames(1);
    EXPECT_EQ(second->getPosition().x, 0);
    frames(1);
    EXPECT_NEAR(second->getPosition().x, 1, 1e-3);
}

TEST_F(ActionsTest, StopActionByTagAndCount) {
    Node* node = addNode();
    Action* tagged = MoveBy::create(1, Vec2(10, 0));
    tagged->setTag(7);
    node->runAction(tagged);
    node->runAction(DelayTime::create(1));
    // No frame runs in this test: starting and stopping change the count immediately.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(7), tagged);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, AnimateShowsEachFrameForItsDelayAndRestoresTheOriginal) {
    Texture* sheet = enginetest::solidTexture(40, 10);
    std::vector<SpriteFrame*> animationFrames;
    // Frame i starts at x = 10 * i in the sheet, so the left edge of the texture rectangle tells
    // which frame is shown.
    for (int i = 0; i < 4; ++i)
        animationFrames.push_back(SpriteFrame::createWithTexture(sheet, Rect(i * 10, 0, 10, 10)));
    // Its own image is 5x5 while the animation frames are 10x10, so the size alone proves the
    // restore at the end.
    Sprite* sprite = Sprite::createWithTexture(enginetest::solidTexture(5, 5));
    scene->addChild(sprite);
    Animation* animation = Animation::createWithSpriteFrames(animationFrames, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    auto* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    // Four frames of 0.1 s played twice make 0.8 s. The steps below add up to 0.85 s, just past
    // the end.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    sprite->runAction(animate);
    frames(1, 0.05f);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 0);
    frames(1, 0.1f);  // 0.15 s: second frame
    EXPECT_EQ(sprite->getTextureRect().origin.x, 10);
    frames(1, 0.3f);  // 0.45 s: first frame of the second loop
    EXPECT_EQ(sprite->getTextureRect().origin.x, 0);
    frames(1, 0.4f);
    EXPECT_EQ(sprite->getTextureRect().size, Size(5, 5));  // original restored
    // An animation without frames gives no action at all, so callers have to expect null here.
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
}
