/*
 * Checks the node tree: who keeps nodes alive, how transform, colour and opacity pass from parent
 * to child, in what order nodes are drawn, and what happens when children change while they are
 * walked. Lifetime tests use ProbeNode, which sets a bool when it is destroyed and can run a hook
 * on entering or leaving the running scene. Drawing tests give the director a RecordingRenderer,
 * run frames and read back its calls, which start with a begin and finish with an end. A frame
 * also drains the autorelease pool, so a node that nothing else holds dies there.
 */
#include <gtest/gtest.h>

#include "../base/EngineTestSupport.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/renderer/RecordingRenderer.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::ProbeNode;
using enginetest::solidSprite;

class NodeTest : public EngineTest {};

TEST_F(NodeTest, AutoreleasedNodeDiesAtTheDrainUnlessSomethingHoldsIt) {
    bool loose = false, held = false;
    ProbeNode* looseNode = ProbeNode::create();
    looseNode->destroyed = &loose;
    ProbeNode* heldNode = ProbeNode::create();
    heldNode->destroyed = &held;
    scene->addChild(heldNode);
    // One reference belongs to the pool and one to the scene. The drain takes the first away,
    // which leaves 1 for heldNode and 0 for looseNode.
    EXPECT_EQ(heldNode->getReferenceCount(), 2u);
    AutoreleasePool::getInstance()->drain();
    EXPECT_TRUE(loose);
    EXPECT_FALSE(held);
    EXPECT_EQ(heldNode->getReferenceCount(), 1u);
    // This drops the last reference, so heldNode must not be used afterwards. The flag can still
    // be read because it lives in the test, not in the node.
    heldNode->removeFromParent();
    EXPECT_TRUE(held);
}

TEST_F(NodeTest, OpacityAndColourCascadeDownTheTree) {
    Node* parent = Node::create();
    Sprite* child = solidSprite(4, 4);
    Sprite* grandchild = solidSprite(4, 4);
    scene->addChild(parent);
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor(Color3B(255, 0, 255));
    child->setColor(Color3B(255, 255, 0));
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64. The grandchild has full
    // opacity of its own and stays at 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    // Colours multiply channel by channel: (255, 0, 255) with (255, 255, 0) leaves only red.
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(255, 0, 0));

    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    frames(1);
    auto draws = renderer.textureCalls();
    // The parent is a plain Node and draws nothing itself, so only the two sprites appear.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].colour, Color4B(255, 0, 0, 64));
    EXPECT_EQ(draws[1].colour, Color4B(255, 0, 0, 64));
    parent->setVisible(false);
    frames(1);
    EXPECT_TRUE(renderer.textureCalls().empty());
}

TEST_F(NodeTest, ChildrenDrawByZOrderThenByInsertion) {
    Sprite* parent = solidSprite(2, 2);
    scene->addChild(parent);
    Sprite* front = solidSprite(2, 2);
    Sprite* back = solidSprite(2, 2);
    Sprite* firstEqual = solidSprite(2, 2);
    Sprite* secondEqual = solidSprite(2, 2);
    parent->addChild(front, 5);
    parent->addChild(firstEqual, 0);
    parent->addChild(back, -1);
    parent->addChild(secondEqual, 0);
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    frames(1);
    std::vector<uint64_t> order;
    for (const auto& call : renderer.textureCalls()) order.push_back(call.textureId);
    std::vector<uint64_t> expected;
    // A child with a negative z-order is drawn before its own parent, the others after it. Sprites
    // are recognised by the ids of their textures.
    for (Sprite* s : {back, parent, firstEqual, secondEqual, front})
        expected.push_back(s->getTexture()->getId());
    EXPECT_EQ(order, expected);

    // Setting the value it already has still counts as a reorder. The frame then draws back,
    // parent, secondEqual, firstEqual, front, so the pair sits at places 2 and 3.
    firstEqual->setLocalZOrder(0);  // reordering puts it after its equals
    frames(1);
    order.clear();
    for (const auto& call : renderer.textureCalls()) order.push_back(call.textureId);
    EXPECT_EQ(order[2], secondEqual->getTexture()->getId());
    EXPECT_EQ(order[3], firstEqual->getTexture()->getId());
}

TEST_F(NodeTest, TransformUsesAnchorScaleAndClockwiseRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    scene->addChild(parent);
    Sprite* child = solidSprite(20, 10);  // anchor in the middle
    child->setPosition(10, 0);
    child->setScale(2);
    parent->addChild(child);
    // Clockwise with y up: the parent's x axis points down the screen.
    EXPECT_TRUE(parent->convertToWorldSpace(Vec2(10, 0)).equals(Vec2(100, 90)));
    // Measured from the anchor, zero is the child's own position (10, 0). Turned by 90 degrees it
    // becomes (0, -10), and the parent's (100, 100) makes it (100, 90).
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2::ZERO).equals(Vec2(100, 90)));
    // The box is in the parent's space, so the parent's rotation plays no part. Scaled by 2 the
    // child is 40 x 20, and centred on (10, 0) it starts at (10 - 20, 0 - 10).
    Rect box = child->getBoundingBox();
    EXPECT_TRUE(box.origin.equals(Vec2(-10, -10)));
    EXPECT_FLOAT_EQ(box.size.width, 40);
    EXPECT_FLOAT_EQ(box.size.height, 20);
    Vec2 world(123, 45);
    // Going to node space and back must return the same point. The wider tolerance allows for
    // rounding in the rotation and scaling.
    EXPECT_TRUE(child->convertToWorldSpace(child->convertToNodeSpace(world)).equals(world, 1e-3f));
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    std::vector<std::string> journal;
    ProbeNode* parent = ProbeNode::create(&journal, "parent");
    ProbeNode* child = ProbeNode::create(&journal, "child");
    parent->addChild(child);
    // Having a parent is not enough to run: the child starts only when the parent enters the
    // running scene.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParentAndCleanup(false);
    // The parent comes before its child both on entering and on leaving.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter parent", "enter child", "exit parent", "exit child"}));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, ChangingChildrenWhileTheyAreWalkedIsSafe) {
    Node* parent = Node::create();
    scene->addChild(parent);
    bool gone[4] = {false, false, false, false};
    std::vector<ProbeNode*> kids;
    for (int i = 0; i < 4; ++i) {
        ProbeNode* kid = ProbeNode::create();
        kid->destroyed = &gone[i];
        kids.push_back(kid);
        parent->addChild(kid);
    }
    // Leaving, the first child takes its next sibling and its parent's parent with it; the third
    // adds a new child to the parent being emptied.
    kids[0]->onExitHook = [&](ProbeNode*) {
        kids[1]->removeFromParent();
        parent->removeFromParent();
    };
    kids[2]->onExitHook = [&](ProbeNode*) { parent->addChild(Node::create()); };
    // The scene lets go of the parent below and the test still empties it afterwards, so it needs
    // its own reference.
    parent->retain();
    scene->removeAllChildren();
    parent->removeAllChildren();
    parent->release();
    frames(1);  // the pool lets go of the new nodes
    for (bool g : gone) EXPECT_TRUE(g);
    // Entering, a child removes itself.
    ProbeNode* leaver = ProbeNode::create();
    leaver->onEnterHook = [](ProbeNode* self) { self->removeFromParent(); };
    Node* host = Node::create();
    host->addChild(leaver);
    host->addChild(Node::create());
    scene->addChild(host);
    // The host had two children when it entered; the one that removed itself is gone and the plain
    // one stays.
    EXPECT_EQ(host->getChildrenCount(), 1u);
}

// The loop a game writes: walk the children and take some of them off. The removed ones die at
// once (nothing else holds them) and the loop must neither read them nor skip a neighbour.
TEST_F(NodeTest, LoopOverChildrenMayRemoveThemAndTheirSiblings) {
    Node* parent = Node::create();
    scene->addChild(parent);
    bool gone[6] = {};
    for (int i = 0; i < 6; ++i) {
        ProbeNode* kid = ProbeNode::create(nullptr, std::to_string(i));
        kid->destroyed = &gone[i];
        // Odd numbers get tag 1 and are taken off in the loop, so 1, 3 and 5 go and 0, 2 and 4
        // stay.
        kid->setTag(i % 2);
        parent->addChild(kid);
    }
    frames(1);  // only the parent holds them now
    std::vector<std::string> seen;
    for (Node* child : parent->getChildren()) {
        // The name is read before the removal, because removing the child destroys it at once.
        seen.push_back(child->getName());
        if (child->getTag() == 1) child->removeFromParent();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(parent->getChildrenCount(), 3u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gone[i], i % 2 == 1) << i;

    // forEachChild skips a sibling that an earlier call removed.
    seen.clear();
    // The walk starts with 0, 2 and 4. The call for "0" removes "2", so the next one visited is
    // "4".
    parent->forEachChild([&](Node* child) {
        seen.push_back(child->getName());
        if (child->getName() == "0") parent->getChildByName("2")->removeFromParent();
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "4"}));
    EXPECT_TRUE(gone[2]);
}

#ifndef NDEBUG
// Drawing walks the live list; a draw() that changes it is caught in debug builds.
TEST_F(NodeTest, ChangingChildrenWhileTheyAreDrawnStopsADebugBuild) {
    struct Remover : Node {
        void draw(Renderer&, const AffineTransform&, uint8_t, Color3B) override {
            // This takes the remover itself out of the parent as well, so a later draw() could
            // find no parent.
            if (getParent()) getParent()->removeAllChildren();
        }
    };
    Node* parent = Node::create();
    parent->setName("seat");
    scene->addChild(parent);
    // Made by hand because create() would give a plain Node. With autorelease() it is owned just
    // like a created node.
    auto* remover = new Remover();
    remover->autorelease();
    parent->addChild(remover);
    parent->addChild(Node::create());
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    // The frame runs in a child process which is expected to die with this message; the tree in
    // the test's own process stays as it was.
    EXPECT_DEATH(frames(1), "children changed while they are drawn");
    director->setRenderer(nullptr);
}
#endif

TEST_F(NodeTest, TreeQueriesAndRefusedAdds) {
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    // Both children carry tag 7. The one added first has the higher z-order, which separates order
    // of adding from order of drawing.
    parent->addChild(second, 5, 7);
    parent->addChild(first, -1, 7);
    second->setName("seat");
    EXPECT_EQ(parent->getChildByTag(7), second);  // the first added, whatever the z-order
    EXPECT_EQ(parent->getChildByName("seat"), second);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    Node* other = Node::create();
    other->addChild(first);  // already has a parent: refused
    EXPECT_EQ(first->getParent(), parent);
    // Adding null is ignored.
    parent->addChild(nullptr);
    // Only the first match is removed, so the same tag now finds the other child.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), first);
    EXPECT_EQ(Node::create()->getTag(), Node::INVALID_TAG);
    // A node has no scene until the top of its tree is added to one, even though it has a parent.
    EXPECT_EQ(first->getScene(), nullptr);
    scene->addChild(parent);
    EXPECT_EQ(first->getScene(), scene);
}

TEST_F(NodeTest, LayerColorCoversTheScreenInItsColour) {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 200));
    scene->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
    EXPECT_EQ(layer->getOpacity(), 200);
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    frames(1);
    const auto& calls = renderer.getCalls();
    // The calls are begin, the fill and end.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].kind, RecordingRenderer::Kind::Triangles);
    EXPECT_EQ(calls[1].colour, Color4B(0, 0, 0, 200));
    Rect covered(calls[1].points[0], Size::ZERO);
    for (const Vec2& p : calls[1].points) covered = covered.unionWithRect(Rect(p, Size::ZERO));
    EXPECT_EQ(covered, Rect(0, 0, 1024, 768));
}

// A dimming overlay is black and translucent; what sits on it (a popup board) keeps its own look,
// while a fade of the overlay's parent still reaches both.
TEST_F(NodeTest, LayerColorFillDoesNotTintOrFadeItsChildren) {
    Node* holder = Node::create();
    scene->addChild(holder);
    LayerColor* overlay = LayerColor::create(Color4B(0, 0, 0, 150));
    holder->addChild(overlay);
    DrawNode* board = DrawNode::create();
    // White and opaque, so any tint or fade taken from the overlay would show in the recorded
    // colour.
    board->drawSolidRect(Vec2(10, 10), Vec2(20, 20), Color4F(1, 1, 1, 1));
    overlay->addChild(board);
    RecordingRenderer renderer;
    director->setRenderer(&renderer);

    frames(1);
    ASSERT_EQ(renderer.getCalls().size(), 4u);
    EXPECT_EQ(renderer.getCalls()[1].colour, Color4B(0, 0, 0, 150));
    EXPECT_EQ(renderer.getCalls()[2].colour, Color4B(255, 255, 255, 255));

    // 102 / 255 is 0.4, so the fill goes from 150 to 60 and the board from 255 to 102.
    holder->setOpacity(102);  // 40 %
    renderer.clear();
    frames(1);
    ASSERT_EQ(renderer.getCalls().size(), 4u);
    EXPECT_EQ(renderer.getCalls()[1].colour, Color4B(0, 0, 0, 60));
    EXPECT_EQ(renderer.getCalls()[2].colour, Color4B(255, 255, 255, 102));

    // The fill's alpha is the overlay's opacity, so the fade runs from 150 down to 0.
    overlay->runAction(FadeTo::create(0.1f, 0));  // fades the fill from its own alpha
    frames(6);
    EXPECT_EQ(overlay->getOpacity(), 0);
}

TEST_F(NodeTest, DrawNodeShapesFollowTheNodeAndItsOpacity) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setOpacity(128);
    scene->addChild(parent);
    DrawNode* shapes = DrawNode::create();
    parent->addChild(shapes);
    shapes->drawSolidRect(Vec2(0, 0), Vec2(20, 10), Color4F(1, 0, 0, 1));
    // The dot's own alpha is halved again by the parent: 0.5 * 128 gives 64. The opaque rectangle
    // gets the full 128.
    shapes->drawDot(Vec2(5, 5), 3, Color4F(0, 0, 1, 0.5f));
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    frames(1);
    std::vector<RecordingRenderer::Call> triangles;
    for (const auto& call : renderer.getCalls())
        if (call.kind == RecordingRenderer::Kind::Triangles) triangles.push_back(call);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[0].colour, Color4B(255, 0, 0, 128));
    EXPECT_EQ(triangles[1].colour, Color4B(0, 0, 255, 64));
    // The box grows from the first vertex, so it does not depend on how the shape is cut into
    // triangles. Starting from (0, 0) would always draw in the origin and hide a shift.
    Rect covered(triangles[0].points[0], Size::ZERO);
    for (const Vec2& p : triangles[0].points) covered = covered.unionWithRect(Rect(p, Size::ZERO));
    EXPECT_EQ(covered, Rect(100, 50, 20, 10));
    shapes->clear();
    frames(1);
    EXPECT_EQ(renderer.getCalls().size(), 2u);  // begin and end only
}

// A piece drawn on top leaves its place in the drawing order for the end of the frame, still
// where its parents put it; nodes of the notification layer stay above it.
TEST_F(NodeTest, ANodeDrawnOnTopIsDrawnAfterTheWholeSceneAtItsOwnPlace) {
    Sprite* panel = solidSprite(2, 2);
    panel->setPosition(100, 50);
    panel->setScale(2);
    scene->addChild(panel, 1);
    Sprite* dragged = solidSprite(2, 2);
    dragged->setPosition(10, 10);
    dragged->setOpacity(128);
    panel->addChild(dragged, 0);
    Sprite* circle = solidSprite(2, 2);
    scene->addChild(circle, 20);
    Node* notification = Node::create();
    Sprite* banner = solidSprite(2, 2);
    notification->addChild(banner);
    // The notification node is not a child of the scene; the director draws it after the scene.
    director->setNotificationNode(notification);
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    auto order = [&] {
        std::vector<uint64_t> ids;
        for (const auto& call : renderer.textureCalls()) ids.push_back(call.textureId);
        return ids;
    };
    auto ids = [](std::initializer_list<Sprite*> sprites) {
        std::vector<uint64_t> result;
        for (Sprite* s : sprites) result.push_back(s->getTexture()->getId());
        return result;
    };
    frames(1);
    EXPECT_EQ(order(), ids({panel, dragged, circle, banner}));
    // Copied, because the next frame replaces the recorded calls. It is the place the dragged
    // sprite must keep when it is drawn later.
    AffineTransform inPlace = renderer.textureCalls()[1].toWorld;

    dragged->setDrawnOnTop(true);
    frames(1);
    EXPECT_EQ(order(), ids({panel, circle, dragged, banner}));
    const RecordingRenderer::Call onTop = renderer.textureCalls()[2];
    EXPECT_EQ(onTop.toWorld.tx, inPlace.tx);
    EXPECT_EQ(onTop.toWorld.ty, inPlace.ty);
    // The scale of 2 comes from the panel, so the parents' transform still applies; the sprite's
    // own opacity is kept as well.
    EXPECT_EQ(onTop.toWorld.a, 2);
    EXPECT_EQ(onTop.colour.a, 128);
    // Being drawn on top does not override visibility: a hidden node is left out there too.
    dragged->setVisible(false);
    frames(1);
    EXPECT_EQ(order(), ids({panel, circle, banner}));
    director->setNotificationNode(nullptr);
}
