/*
 * Drives a menu with touches and pointer moves sent straight to the director's event dispatcher,
 * and counts how often an item's callback runs. A press selects the item under it, moving off and
 * on changes that, and lifting the finger on the item makes the tap. Other tests take the item or
 * the whole menu away in mid-press, and check which touches the menu keeps from nodes behind it
 * and when the pointer lights an item.
 */
#include "engine/nodes/Menu.h"

#include <gtest/gtest.h>

#include "../base/EngineTestSupport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/renderer/RecordingRenderer.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::solidSprite;

class MenuTest : public EngineTest {
protected:
    // An item 100 x 50 centred at (200, 200), with a distinct selected image.
    MenuItemSprite* addItem(Menu* menu, int* taps) {
        // The callback keeps the address of the caller's counter, so that counter has to outlive
        // every tap on the item. The two images are separate sprites, which lets a test see which
        // one is shown.
        auto* item =
            MenuItemSprite::create(solidSprite(100, 50), solidSprite(100, 50), [taps](Ref*) { ++*taps; });
        // The item covers x from 150 to 250 and y from 175 to 225. So (210, 205) and (160, 180)
        // are on it, (400, 400) is not.
        item->setPosition(200, 200);
        menu->addChild(item);
        return item;
    }
    // The dispatcher is called directly, with no frame in between, so a test can check the effect
    // on its next line.
    void touch(TouchPhase phase, float x, float y) {
        director->getEventDispatcher()->dispatchTouch(phase, Vec2(x, y));
    }
};

TEST_F(MenuTest, TapEndingOnTheItemActivatesItEndingOffItDoesNot) {
    Menu* menu = Menu::create();
    scene->addChild(menu);
    int taps = 0;
    MenuItemSprite* item = addItem(menu, &taps);

    touch(TouchPhase::BEGAN, 210, 205);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    touch(TouchPhase::ENDED, 210, 205);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(item->isSelected());

    touch(TouchPhase::BEGAN, 210, 205);
    touch(TouchPhase::MOVED, 400, 400);  // dragged off: unselected
    EXPECT_FALSE(item->isSelected());
    touch(TouchPhase::ENDED, 400, 400);
    EXPECT_EQ(taps, 1);

    touch(TouchPhase::BEGAN, 210, 205);
    touch(TouchPhase::MOVED, 400, 400);
    touch(TouchPhase::MOVED, 160, 180);  // and back on
    touch(TouchPhase::ENDED, 160, 180);
    EXPECT_EQ(taps, 2);

    // A press that starts on empty space is not the menu's, so sliding onto the item later neither
    // selects nor taps it.
    touch(TouchPhase::BEGAN, 10, 10);  // began on no item
    touch(TouchPhase::MOVED, 200, 200);
    touch(TouchPhase::ENDED, 200, 200);
    EXPECT_EQ(taps, 2);
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndDisabledMenusDoNotReact) {
    Menu* menu = Menu::create();
    scene->addChild(menu);
    int taps = 0;
    MenuItemSprite* item = addItem(menu, &taps);
    item->setEnabled(false);
    touch(TouchPhase::BEGAN, 200, 200);
    touch(TouchPhase::ENDED, 200, 200);
    // Each cause is undone before the next is tried, so every press is refused for one reason
    // alone.
    item->setEnabled(true);
    item->setVisible(false);
    touch(TouchPhase::BEGAN, 200, 200);
    touch(TouchPhase::ENDED, 200, 200);
    item->setVisible(true);
    menu->setEnabled(false);
    touch(TouchPhase::BEGAN, 200, 200);
    touch(TouchPhase::ENDED, 200, 200);
    EXPECT_EQ(taps, 0);
}

// As a button does: an item hidden, disabled or removed while pressed does not tap when the finger
// lifts on its place.
TEST_F(MenuTest, ItemTakenAwayWhilePressedDoesNotTap) {
    Menu* menu = Menu::create();
    scene->addChild(menu);
    int taps = 0;
    MenuItemSprite* item = addItem(menu, &taps);
    // One of the steps below removes the item from the menu, which drops the menu's reference. The
    // test goes on using the item, so it holds a reference of its own until the end.
    item->retain();
    const std::function<void()> takeAway[] = {
        [&] { item->setVisible(false); },
        [&] { item->setEnabled(false); },
        [&] { item->removeFromParent(); },
    };
    for (const auto& away : takeAway) {
        touch(TouchPhase::BEGAN, 200, 200);
        // Without this check a press that never reached the item would also end with no tap, and
        // the test would pass for the wrong reason.
        ASSERT_TRUE(item->isSelected());
        away();
        touch(TouchPhase::ENDED, 200, 200);
        EXPECT_FALSE(item->isSelected());
        item->setVisible(true);
        item->setEnabled(true);
        // Only the removal step leaves the item without a parent; after the other two it is still
        // in the menu and must not be added again.
        if (!item->getParent()) menu->addChild(item);
    }
    EXPECT_EQ(taps, 0);
    // An ordinary tap still works after three broken presses, so the menu has not kept hold of an
    // old one.
    touch(TouchPhase::BEGAN, 200, 200);
    touch(TouchPhase::ENDED, 200, 200);
    EXPECT_EQ(taps, 1);
    item->release();
}

TEST_F(MenuTest, CallbackMayRemoveTheWholeMenu) {
    Node* popup = Node::create();
    scene->addChild(popup);
    Menu* menu = Menu::create();
    popup->addChild(menu);
    // Removing popup takes out the menu and this item while the item's own callback is still
    // running. The item also has no selected image, so the press must work without one.
    auto* item =
        MenuItemSprite::create(solidSprite(100, 50), nullptr, [popup](Ref*) { popup->removeFromParent(); });
    item->setPosition(200, 200);
    menu->addChild(item);
    touch(TouchPhase::BEGAN, 200, 200);
    touch(TouchPhase::ENDED, 200, 200);
    // The frame drains the autorelease pool, so the touches below come after the pool has let go
    // of the removed nodes.
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    touch(TouchPhase::BEGAN, 200, 200);  // nothing left to hear it
    touch(TouchPhase::ENDED, 200, 200);
}

TEST_F(MenuTest, MenuSwallowsTheTouchItClaims) {
    Menu* menu = Menu::create();
    scene->addChild(menu, 1);
    int taps = 0;
    addItem(menu, &taps);
    bool behindHeard = false;
    Node* behind = Node::create();
    scene->addChild(behind, 0);
    auto* listener = EventListenerTouchOneByOne::create();
    // This listener does not look at the position, so it hears whatever touch the menu lets
    // through. The menu stands in front with z-order 1 against 0 and is asked first.
    listener->onTouchBegan = [&](Touch*, Event*) {
        behindHeard = true;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, behind);
    touch(TouchPhase::BEGAN, 200, 200);
    touch(TouchPhase::ENDED, 200, 200);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(behindHeard);
    touch(TouchPhase::BEGAN, 600, 600);  // not on an item: the menu lets it pass
    EXPECT_TRUE(behindHeard);
}

TEST_F(MenuTest, ThePointerOverAnItemLightsItUnlessSomethingInFrontCoversIt) {
    Menu* menu = Menu::create();
    scene->addChild(menu);
    int taps = 0;
    MenuItemSprite* item = addItem(menu, &taps);
    // The cast holds because addItem() made the image with solidSprite().
    auto* normal = static_cast<Sprite*>(item->getNormalImage());
    EventDispatcher* dispatcher = director->getEventDispatcher();

    dispatcher->dispatchHover(Vec2(210, 205));
    EXPECT_TRUE(item->isHovered());
    EXPECT_EQ(menu->getHoveredItem(), item);
    EXPECT_GT(normal->getHighlight(), 0);
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    frames(1);
    std::vector<RecordingRenderer::Call> draws = renderer.textureCalls();
    ASSERT_EQ(draws.size(), 2u);  // the image, then its light added on top
    EXPECT_FALSE(draws[0].additive);
    EXPECT_TRUE(draws[1].additive);
    director->setRenderer(nullptr);

    dispatcher->dispatchHover(Vec2(400, 400));  // off the item
    EXPECT_FALSE(item->isHovered());
    EXPECT_EQ(normal->getHighlight(), 0);

    // A modal screen in front (it swallows every touch) covers the item from the pointer too.
    Node* shade = Node::create();
    shade->setContentSize(Size(1024, 768));
    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(swallow, shade);
    scene->addChild(shade, 10);
    dispatcher->dispatchHover(Vec2(210, 205));
    EXPECT_FALSE(item->isHovered());
    // With the shade gone its listener no longer counts, and the same point lights the item again.
    shade->removeFromParent();
    dispatcher->dispatchHover(Vec2(210, 205));
    EXPECT_TRUE(item->isHovered());
    dispatcher->dispatchHoverEnd();  // the pointer left the window
    EXPECT_FALSE(item->isHovered());

    dispatcher->dispatchHover(Vec2(210, 205));
    item->setEnabled(false);
    // Disabling puts the light out at once, without waiting for the pointer to move.
    EXPECT_EQ(normal->getHighlight(), 0);
    EXPECT_EQ(taps, 0);
}
