/*
 * Runs UI widgets through real frames and checks what comes out, either draw calls caught by a
 * recording renderer or text, events and attachment after simulated input. A typical case puts a
 * frame in the sprite frame cache, creates a widget from it, adds the widget to the scene of the
 * base fixture and draws one frame. The text field case sends touches, text and keys through the
 * director's dispatcher instead, so hit testing and routing are covered too. Frames live in a
 * singleton cache, which is destroyed after each test.
 */
#include <gtest/gtest.h>

#include "../base/EngineTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/renderer/RecordingRenderer.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/TextField.h"

using namespace engine;
using enginetest::EngineTest;

class WidgetsTest : public EngineTest {
protected:
    void TearDown() override {
        // Without this, a frame added by one test could still be found by name in the next.
        SpriteFrameCache::destroyInstance();
        EngineTest::TearDown();
    }
    void addFrame(const std::string& name, int width, int height) {
        // The frame spans its whole texture, so source rectangles in the recorded draws read
        // directly as image pixels.
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(enginetest::solidTexture(width, height),
                                           Rect(0, 0, width, height)),
            name);
    }
    std::vector<RecordingRenderer::Call> drawOnce() {
        // The renderer is attached for this one frame, so frames run elsewhere in a test are not
        // recorded. Callers rely on the result holding the latest frame alone: at 0 percent it
        // must be empty although an earlier call drew something.
        director->setRenderer(&renderer);
        frames(1);
        director->setRenderer(nullptr);
        return renderer.textureCalls();
    }
    void touch(TouchPhase phase, float x, float y) {
        director->getEventDispatcher()->dispatchTouch(phase, Vec2(x, y));
    }
    RecordingRenderer renderer;
};

TEST_F(WidgetsTest, LoadingBarShowsItsImageFromTheLeftUpToThePercent) {
    addFrame("bar.png", 200, 20);
    auto* bar = ui::LoadingBar::create("bar.png", 25);
    ASSERT_NE(bar, nullptr);
    bar->setAnchorPoint(Vec2::ZERO);
    scene->addChild(bar);
    auto draws = drawOnce();
    ASSERT_EQ(draws.size(), 1u);
    // 25 percent of 200 pixels is 50. Source and quad shrink together, which means the image is
    // cropped and not squeezed.
    EXPECT_EQ(draws[0].sourcePixels, Rect(0, 0, 50, 20));
    EXPECT_EQ(draws[0].quadSize, Size(50, 20));
    bar->setPercent(150);
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(0);
    EXPECT_TRUE(drawOnce().empty());
    bar->setPercent(40);
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    draws = drawOnce();
    // 40 percent of 200 is 80, and filling from the right starts at 200 - 80 = 120. The quad has
    // to move by the same 120, or the right end of the image would show at the left end of the
    // bar.
    EXPECT_EQ(draws[0].sourcePixels, Rect(120, 0, 80, 20));
    EXPECT_TRUE(draws[0].toWorld.apply(Vec2::ZERO).equals(Vec2(120, 0)));
    EXPECT_EQ(ui::LoadingBar::create("missing.png"), nullptr);
}

TEST_F(WidgetsTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    addFrame("panel.png", 30, 30);
    // The inner rectangle leaves a 10 pixel border on each side of the 30x30 image. At 300x100 the
    // corners stay 10x10 and the middle piece grows to 280x80.
    auto* panel = ui::Scale9Sprite::create("panel.png", Rect(10, 10, 10, 10));
    ASSERT_NE(panel, nullptr);
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setContentSize(Size(300, 100));
    scene->addChild(panel);
    auto draws = drawOnce();
    ASSERT_EQ(draws.size(), 9u);
    // The two totals work together: the union alone would miss a hole inside the panel, and the
    // area alone would miss a piece in the wrong place.
    Rect covered = Rect::ZERO;
    float area = 0;
    for (const auto& d : draws) {
        Rect quad = d.toWorld.apply(Rect(Vec2::ZERO, d.quadSize));
        covered = covered.unionWithRect(quad);
        area += quad.size.width * quad.size.height;
        // All nine source pieces are 10x10, so size cannot single out the corners. Their origin
        // can: it is 0 or 20 on both axes, while an edge or the middle has 10 on at least one.
        if (d.sourcePixels.size.width == 10 && d.sourcePixels.size.height == 10 &&
            d.sourcePixels.origin.x != 10 && d.sourcePixels.origin.y != 10) {
            EXPECT_EQ(d.quadSize, Size(10, 10));  // a corner
        }
    }
    EXPECT_EQ(covered, Rect(0, 0, 300, 100));
    EXPECT_FLOAT_EQ(area, 300 * 100);  // no gaps, no overlaps
    // Top-left corner of the image lands at the top-left of the panel (image rows run downward).
    auto topLeft = std::find_if(draws.begin(), draws.end(),
                                [](const auto& d) { return d.sourcePixels.origin == Vec2(0, 0); });
    ASSERT_NE(topLeft, draws.end());
    // World y runs upward, so the lower edge of a 10 high piece at the top of a 100 high panel is
    // at 90.
    EXPECT_TRUE(topLeft->toWorld.apply(Vec2::ZERO).equals(Vec2(0, 90)));
}

// Internal parts live in the one child list: drawn between the widget's negative and other
// children, left out of getChildren(), and gone for good once removed from their parent.
TEST_F(WidgetsTest, InternalChildrenDrawWithTheWidgetAndLeaveLikeAnyChild) {
    auto* widget = ui::Widget::create();
    scene->addChild(widget);
    RefPtr<Sprite> part = enginetest::solidSprite(4, 4);  // held: it comes back at the end
    Sprite* below = enginetest::solidSprite(4, 4);
    Sprite* above = enginetest::solidSprite(4, 4);
    // The upper sprite is added first, so a correct result comes from the order values and not
    // from the order of insertion.
    widget->addChild(above, 0);
    widget->addChild(below, -1);
    // The part's order of 3 is higher than the 0 of the upper sprite, yet it must draw before it.
    // Orders of protected children are therefore not comparable with those of ordinary ones.
    widget->addProtectedChild(part, 3);
    auto ids = [this] {
        std::vector<uint64_t> order;
        // Sprites are told apart by texture id, which works because each has a texture of its own.
        for (const auto& call : drawOnce()) order.push_back(call.textureId);
        return order;
    };
    EXPECT_EQ(ids(), (std::vector<uint64_t>{below->getTexture()->getId(), part->getTexture()->getId(),
                                            above->getTexture()->getId()}));
    EXPECT_EQ(widget->getChildrenCount(), 2u);
    for (Node* child : widget->getChildren()) EXPECT_NE(child, part);
    EXPECT_TRUE(part->isRunning());

    bool gone = false;
    // Nothing here holds a reference to the probe, unlike the part above, so removal has to
    // destroy it within the call. A reference left behind in the widget would keep the flag false.
    auto* probe = enginetest::ProbeNode::create();
    probe->destroyed = &gone;
    widget->addProtectedChild(probe);
    frames(1);
    probe->removeFromParent();
    EXPECT_TRUE(gone);
    part->removeFromParent();
    EXPECT_TRUE(widget->getProtectedChildren().empty());
    EXPECT_EQ(ids(), (std::vector<uint64_t>{below->getTexture()->getId(), above->getTexture()->getId()}));
    // removeAllChildren leaves the parts a widget is made of.
    widget->addProtectedChild(part);
    widget->removeAllChildren();
    EXPECT_EQ(widget->getProtectedChildren().size(), 1u);
}

TEST_F(WidgetsTest, TextFieldTypesWhileAttachedWithinItsLimit) {
    std::string font = enginetest::testFontPath();
    if (font.empty()) GTEST_SKIP() << "no TrueType font on this machine";
    auto* field = ui::TextField::create("Search", font, 20);
    ASSERT_NE(field, nullptr);
    field->setContentSize(Size(200, 30));
    field->setPosition(300, 300);
    field->setMaxLengthEnabled(true);
    field->setMaxLength(5);
    scene->addChild(field);
    std::vector<ui::TextField::EventType> events;
    field->addEventListener([&](Ref*, ui::TextField::EventType type) { events.push_back(type); });
    EventDispatcher* dispatcher = director->getEventDispatcher();

    dispatcher->dispatchTextInput("ignored");  // not attached yet
    // The placeholder must not show up as content in either getter.
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getText(), "");
    touch(TouchPhase::BEGAN, 300, 300);
    touch(TouchPhase::ENDED, 300, 300);
    EXPECT_TRUE(field->isAttached());
    // The first call adds four characters, leaving room for one, so only the "i" of the second
    // gets in. The limit counts characters and not bytes: the result takes six bytes in UTF-8.
    dispatcher->dispatchTextInput("Jé\nss");
    dispatcher->dispatchTextInput("icaXYZ");
    EXPECT_EQ(field->getString(), "Jéssi");  // five characters, the line break dropped
    EXPECT_EQ(field->getStringLength(), 5u);
    dispatcher->dispatchKey(EventKeyboard::KeyCode::KEY_BACKSPACE, true);
    dispatcher->dispatchKey(EventKeyboard::KeyCode::KEY_BACKSPACE, true);
    dispatcher->dispatchKey(EventKeyboard::KeyCode::KEY_BACKSPACE, true);
    dispatcher->dispatchKey(EventKeyboard::KeyCode::KEY_BACKSPACE, true);
    EXPECT_EQ(field->getString(), "J");  // the two-byte character went as one
    // The start of a touch outside the field is enough to detach it; no end is sent.
    touch(TouchPhase::BEGAN, 800, 100);  // elsewhere: detached
    EXPECT_FALSE(field->isAttached());
    dispatcher->dispatchTextInput("x");
    EXPECT_EQ(field->getString(), "J");
    using E = ui::TextField::EventType;
    // One insert event comes per dispatched text, not per character, even when part of the text
    // was cut off. The texts sent while detached leave no event.
    EXPECT_EQ(events, (std::vector<E>{E::ATTACH_WITH_IME, E::INSERT_TEXT, E::INSERT_TEXT, E::DELETE_BACKWARD,
                                      E::DELETE_BACKWARD, E::DELETE_BACKWARD, E::DELETE_BACKWARD,
                                      E::DETACH_WITH_IME}));
    // With nothing attached, backspace is an ordinary key again.
    bool heard = false;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        heard = code == EventKeyboard::KeyCode::KEY_BACKSPACE;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
    dispatcher->dispatchKey(EventKeyboard::KeyCode::KEY_BACKSPACE, true);
    EXPECT_TRUE(heard);
    field->attachWithIME();
    // The dispatcher must forget the field here, or later text would go to a node that is no
    // longer in the scene.
    field->removeFromParent();  // leaving the screen detaches it
    EXPECT_EQ(dispatcher->getTextInputTarget(), nullptr);
}
