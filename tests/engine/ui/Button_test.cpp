/*
 * Runs a button through scripted touches and pointer hovers and checks which events, clicks and
 * images come out. The fixture puts one 60 x 30 button in the scene and has its listeners append
 * touch events to a list and count clicks. Tests feed points through the director's dispatcher, so
 * hit testing and claiming run too, then compare the list and the count. Both build up within a
 * test, so a test with several gestures clears the list or allows for earlier clicks.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "../base/EngineTestSupport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"

using namespace engine;
using enginetest::EngineTest;
using ui::Button;
using ui::Widget;

class ButtonTest : public EngineTest {
protected:
    // The frames must be in the cache before the button is created, because PLIST makes it look
    // its images up there by name. If creation fails, the fatal assertion ends the setup and gtest
    // skips the test body.
    void SetUp() override {
        EngineTest::SetUp();
        Texture* sheet = enginetest::solidTexture(120, 60);
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(sheet, Rect(0, 0, 60, 30)), "chip.png");
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(sheet, Rect(60, 0, 60, 30)), "chip_s.png");
        button = Button::create("chip.png", "chip_s.png", "", ui::TextureResType::PLIST);
        ASSERT_NE(button, nullptr);
        button->setPosition(300, 300);  // covers (270, 285) - (330, 315)
        scene->addChild(button);
        button->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) {
            EXPECT_EQ(sender, button);
            events.push_back(type);
        });
        button->addClickEventListener([this](Ref*) { ++clicks; });
    }
    void TearDown() override {
        // The cache is a singleton, so frames left in it would carry over into the next test.
        SpriteFrameCache::destroyInstance();
        EngineTest::TearDown();
    }
    void touch(TouchPhase phase, float x, float y) {
        director->getEventDispatcher()->dispatchTouch(phase, Vec2(x, y));
    }
    Button* button = nullptr;
    std::vector<Widget::TouchEventType> events;
    int clicks = 0;
};

using Type = Widget::TouchEventType;

TEST_F(ButtonTest, ReleasedOnTheButtonEndsReleasedOffItCancels) {
    EXPECT_EQ(button->getImageName(), "chip.png");
    EXPECT_EQ(button->getContentSize(), Size(60, 30));
    touch(TouchPhase::BEGAN, 300, 300);
    EXPECT_EQ(button->getCurrentRenderer(), button->getRendererClicked());
    touch(TouchPhase::MOVED, 310, 305);
    touch(TouchPhase::ENDED, 310, 305);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getCurrentRenderer(), button->getRendererNormal());

    // Only the events start afresh. The click count stays at 1 from the tap above, so the second
    // check for 1 shows that the drag added none.
    events.clear();
    touch(TouchPhase::BEGAN, 300, 300);
    touch(TouchPhase::MOVED, 600, 100);  // dragged away, as a chip onto a bet circle
    EXPECT_EQ(button->getCurrentRenderer(), button->getRendererNormal());
    touch(TouchPhase::ENDED, 600, 100);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getTouchEndPosition(), Vec2(600, 100));
}

// A button hidden, or taken off the table, while the finger is on it does not click when the
// finger lifts: the touch is cancelled for it, once, and the rest of the touch goes elsewhere.
TEST_F(ButtonTest, HiddenOrRemovedWhilePressedCancelsInsteadOfClicking) {
    const std::function<void()> takeAway[] = {
        [this] { button->setVisible(false); },
        [this] { button->getParent()->setVisible(false); },
        [this] { button->removeFromParentAndCleanup(false); },
    };
    // The third case takes the button out of its parent, which drops the parent's reference. This
    // extra one keeps the button alive until it is added back.
    button->retain();
    for (const auto& away : takeAway) {
        events.clear();
        touch(TouchPhase::BEGAN, 300, 300);
        away();
        touch(TouchPhase::MOVED, 305, 300);
        touch(TouchPhase::ENDED, 305, 300);
        // The cancel takes the place of both later phases: neither the move nor the lift adds an
        // event.
        EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::CANCELED}));
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_EQ(director->getEventDispatcher()->getActiveTouchCount(), 0u);
        // Undoes whichever case ran, so the next round starts with a visible button in a visible
        // scene. Only the third case leaves it without a parent.
        button->setVisible(true);
        scene->setVisible(true);
        if (!button->getParent()) scene->addChild(button);
    }
    button->release();
}

TEST_F(ButtonTest, TouchesOutsideOrOnADisabledButtonAreNotClaimed) {
    touch(TouchPhase::BEGAN, 100, 100);
    // Lifting on the button is not enough: the touch began at (100, 100), outside it, and the
    // claim is decided at the start.
    touch(TouchPhase::ENDED, 300, 300);
    button->setEnabled(false);
    touch(TouchPhase::BEGAN, 300, 300);
    touch(TouchPhase::ENDED, 300, 300);
    // Enabled again so that the touch flag alone blocks the last tap.
    button->setEnabled(true);
    button->setTouchEnabled(false);
    touch(TouchPhase::BEGAN, 300, 300);
    touch(TouchPhase::ENDED, 300, 300);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, PressedActionZoomsTheImageWhileTheFingerIsOnIt) {
    button->setPressedActionEnabled(true);
    button->setZoomScale(-0.05f);
    touch(TouchPhase::BEGAN, 300, 300);
    // The zoom is added to the normal scale: 1 + (-0.05) = 0.95.
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScale(), 0.95f);
    touch(TouchPhase::MOVED, 600, 600);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.0f);
    touch(TouchPhase::ENDED, 600, 600);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);  // the button's own scale is the game's
}

TEST_F(ButtonTest, CallbackMayRemoveTheButtonAndButtonsSwallowByDefault) {
    int behind = 0;
    auto* back = Button::create("chip.png", "", "", ui::TextureResType::PLIST);
    back->setPosition(300, 300);
    back->addClickEventListener([&](Ref*) { ++behind; });
    scene->addChild(back, -1);
    button->addTouchEventListener([this](Ref*, Type type) {
        // Nothing retains the button here, so the code after the touch must not use the pointer.
        // The click is still counted although the button leaves the scene during the ENDED
        // callback.
        if (type == Type::ENDED) button->removeFromParent();
    });
    touch(TouchPhase::BEGAN, 300, 300);
    touch(TouchPhase::ENDED, 300, 300);
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind, 0);
    // With the front button gone, the same tap reaches the one behind it.
    touch(TouchPhase::BEGAN, 300, 300);
    touch(TouchPhase::ENDED, 300, 300);
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(Button::create("missing.png"), nullptr);
}

TEST_F(ButtonTest, ThePointerOverTheButtonLightsItsImage) {
    EventDispatcher* dispatcher = director->getEventDispatcher();
    dispatcher->dispatchHover(Vec2(300, 300));
    EXPECT_TRUE(button->isHovered());
    EXPECT_GT(button->getRendererNormal()->getHighlight(), 0);
    EXPECT_GT(button->getRendererClicked()->getHighlight(), 0);
    dispatcher->dispatchHover(Vec2(100, 100));
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(button->getRendererNormal()->getHighlight(), 0);
    // Lit again first, so that disabling has a highlight to clear. The check after it runs without
    // another hover, so the change of state must clear it by itself.
    dispatcher->dispatchHover(Vec2(300, 300));
    button->setEnabled(false);  // a disabled button does not light up
    EXPECT_EQ(button->getRendererNormal()->getHighlight(), 0);
    dispatcher->dispatchHover(Vec2(301, 300));
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(events.empty());
}
