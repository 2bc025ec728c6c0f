#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "../base/EngineTestSupport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/renderer/RecordingRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"

using namespace engine;
using enginetest::EngineTest;
using ui::Widget;

class ScrollViewTest : public EngineTest {
protected:
    void touch(TouchPhase phase, float x, float y) {
        director->getEventDispatcher()->dispatchTouch(phase, Vec2(x, y));
    }
    // A vertical list 200 x 300 at (100, 100) with 1000 points of content.
    ui::ScrollView* addList() {
        auto* list = ui::ScrollView::create();
        list->setContentSize(Size(200, 300));
        list->setPosition(100, 100);
        list->setInnerContainerSize(Size(200, 1000));
        scene->addChild(list);
        return list;
    }
    ui::Button* addButtonTo(Node* parent, const Vec2& position, int* clicks) {
        auto* button = ui::Button::create();  // no images: a bare 80 x 40 touch area
        button->setContentSize(Size(80, 40));
        button->setPosition(position);
        button->addClickEventListener([clicks](Ref*) { ++*clicks; });
        parent->addChild(button);
        return button;
    }
};

TEST_F(ScrollViewTest, StartsAtTheTopAndJumpsByPercent) {
    auto* list = addList();
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -700));  // top rows shown
    list->jumpToBottom();
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
    list->jumpToPercentVertical(50);
    EXPECT_EQ(list->getInnerContainerPosition().y, -350);
    list->jumpToTop();
    EXPECT_EQ(list->getInnerContainerPosition().y, -700);
    list->scrollToPercentVertical(100, 0.5f, false);
    frames(15);
    EXPECT_NEAR(list->getInnerContainerPosition().y, -350, 1);
    frames(15);
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
    list->setInnerContainerSize(Size(50, 100));  // never smaller than the view
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));
}

TEST_F(ScrollViewTest, DraggingScrollsWithinTheEdges) {
    auto* list = addList();
    touch(TouchPhase::BEGAN, 200, 200);
    touch(TouchPhase::MOVED, 200, 203);  // under the drag threshold
    EXPECT_EQ(list->getInnerContainerPosition().y, -700);
    touch(TouchPhase::MOVED, 200, 250);
    EXPECT_TRUE(list->isDragging());
    EXPECT_EQ(list->getInnerContainerPosition().y, -653);
    touch(TouchPhase::MOVED, 200, 2000);  // far past the bottom edge: held at it without bounce
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
    touch(TouchPhase::ENDED, 200, 2000);
    frames(60);
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
}

TEST_F(ScrollViewTest, BounceSpringsBackAfterOverscroll) {
    auto* list = addList();
    list->setBounceEnabled(true);
    list->setInertiaScrollEnabled(false);
    touch(TouchPhase::BEGAN, 200, 200);
    touch(TouchPhase::MOVED, 200, 180);
    touch(TouchPhase::MOVED, 200, 100);  // past the top edge
    EXPECT_LT(list->getInnerContainerPosition().y, -700);
    touch(TouchPhase::ENDED, 200, 100);
    frames(30);
    EXPECT_EQ(list->getInnerContainerPosition().y, -700);
}

TEST_F(ScrollViewTest, ButtonInsideIsCancelledByADragAndHiddenPartsAreNotTappable) {
    auto* list = addList();
    int clicks = 0;
    std::vector<Widget::TouchEventType> events;
    ui::Button* button = addButtonTo(list, Vec2(100, 950), &clicks);  // near the top of the content
    button->addTouchEventListener([&](Ref*, Widget::TouchEventType type) { events.push_back(type); });
    EXPECT_EQ(list->getChildren().size(), 1u);
    EXPECT_EQ(button->getParent(), list->getInnerContainer());
    // World position of the button: list (100,100) + inner (0,-700) + (100,950) = (200, 350).
    touch(TouchPhase::BEGAN, 200, 350);
    touch(TouchPhase::ENDED, 200, 350);
    EXPECT_EQ(clicks, 1);

    events.clear();
    touch(TouchPhase::BEGAN, 200, 350);
    touch(TouchPhase::MOVED, 200, 355);
    touch(TouchPhase::MOVED, 200, 365);  // still on the button, but now a scroll
    touch(TouchPhase::ENDED, 200, 365);
    EXPECT_EQ(clicks, 1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), Widget::TouchEventType::CANCELED);
    EXPECT_EQ(list->getInnerContainerPosition().y, -700 + 10);  // moved up with the finger past the threshold

    // A button scrolled out of the visible window does not take taps through the clip.
    list->jumpToBottom();  // the button is now at y = 100 + 950 = 1050, outside the window
    touch(TouchPhase::BEGAN, 200, 1050);
    touch(TouchPhase::ENDED, 200, 1050);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ContentIsClippedToTheView) {
    auto* list = addList();
    Sprite* row = enginetest::solidSprite(10, 10);
    list->addChild(row);
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    frames(1);
    const auto& calls = renderer.getCalls();
    auto push = std::find_if(calls.begin(), calls.end(),
                             [](const auto& c) { return c.kind == RecordingRenderer::Kind::PushClip; });
    ASSERT_NE(push, calls.end());
    EXPECT_EQ(push->clip, Rect(100, 100, 200, 300));
    auto draw = std::find_if(push, calls.end(),
                             [](const auto& c) { return c.kind == RecordingRenderer::Kind::Texture; });
    auto pop = std::find_if(push, calls.end(),
                            [](const auto& c) { return c.kind == RecordingRenderer::Kind::PopClip; });
    EXPECT_LT(draw - calls.begin(), pop - calls.begin());
}

TEST_F(ScrollViewTest, PageViewTurnsBySwipeOrCallAndReportsTheTurn) {
    auto* pages = ui::PageView::create();
    pages->setContentSize(Size(400, 300));
    scene->addChild(pages);
    for (int i = 0; i < 4; ++i) pages->addPage(ui::Layout::create());
    std::vector<ssize_t> turns;
    pages->addEventListener([&](Ref*, ui::PageView::EventType type) {
        if (type == ui::PageView::EventType::TURNING) turns.push_back(pages->getCurrentPageIndex());
    });
    EXPECT_EQ(pages->getItems().size(), 4u);
    EXPECT_EQ(pages->getItem(1)->getPosition().x, 400);

    touch(TouchPhase::BEGAN, 300, 150);
    touch(TouchPhase::MOVED, 250, 150);
    touch(TouchPhase::MOVED, 150, 150);  // 150 of 400: more than a fifth
    touch(TouchPhase::ENDED, 150, 150);
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(pages->getInnerContainerPosition().x, -400);

    touch(TouchPhase::BEGAN, 300, 150);
    touch(TouchPhase::MOVED, 260, 150);  // a short swipe springs back
    touch(TouchPhase::ENDED, 260, 150);
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);

    pages->scrollToPage(9);  // clamped to the last page
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 3);
    EXPECT_EQ(turns, (std::vector<ssize_t>{1, 3}));
    pages->setCurrentPageIndex(0);
    EXPECT_EQ(pages->getInnerContainerPosition().x, 0);
    EXPECT_EQ(turns.size(), 2u);  // a jump is no turn
}

TEST_F(ScrollViewTest, PageDotsShowThePagesWithTheCurrentOneHighlighted) {
    auto* pages = ui::PageView::create();
    pages->setContentSize(Size(400, 300));
    scene->addChild(pages);
    for (int i = 0; i < 3; ++i) pages->addPage(ui::Layout::create());
    pages->setIndicatorEnabled(true);
    pages->setIndicatorSelectedIndexColor(Color3B::RED);
    pages->setIndicatorIndexNodesColor(Color3B::WHITE);
    pages->setCurrentPageIndex(2);
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    frames(1);
    std::vector<Color4B> dots;
    for (const auto& call : renderer.getCalls())
        if (call.kind == RecordingRenderer::Kind::Triangles) dots.push_back(call.colour);
    EXPECT_EQ(dots, (std::vector<Color4B>{Color4B::WHITE, Color4B::WHITE, Color4B::RED}));
}

TEST_F(ScrollViewTest, MenuItemsInsideTheListTapButADragScrollsInstead) {
    auto* list = addList();
    Menu* menu = Menu::create();
    list->addChild(menu);
    int downloads = 0;
    auto* item = MenuItemSprite::create(enginetest::solidSprite(80, 40), nullptr, [&](Ref*) { ++downloads; });
    item->setPosition(100, 950);  // world (200, 350), as the button above
    menu->addChild(item);
    touch(TouchPhase::BEGAN, 200, 350);
    touch(TouchPhase::ENDED, 200, 350);
    EXPECT_EQ(downloads, 1);
    touch(TouchPhase::BEGAN, 200, 350);
    touch(TouchPhase::MOVED, 200, 355);
    touch(TouchPhase::MOVED, 200, 365);
    EXPECT_FALSE(item->isSelected());
    touch(TouchPhase::ENDED, 200, 365);
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(list->getInnerContainerPosition().y, -690);
}

// The wheel scrolls the list under the pointer, through the buttons and menus inside it, never
// past an edge; a wheel elsewhere or over a screen in front of the list leaves it alone.
TEST_F(ScrollViewTest, TheMouseWheelScrollsTheListUnderThePointer) {
    auto* list = addList();
    int clicks = 0;
    addButtonTo(list, Vec2(100, 950), &clicks);  // world (200, 350)
    Menu* menu = Menu::create();
    list->addChild(menu);
    auto* item = MenuItemSprite::create(enginetest::solidSprite(80, 40), nullptr, nullptr);
    item->setPosition(100, 900);  // world (200, 300)
    menu->addChild(item);
    EventDispatcher* dispatcher = director->getEventDispatcher();

    dispatcher->dispatchScroll(Vec2(200, 350), -2);  // down, over the button: two steps further down
    EXPECT_EQ(list->getInnerContainerPosition().y, -700 + 2 * ui::ScrollView::kWheelStep);
    dispatcher->dispatchScroll(Vec2(200, 300), 1);  // up, over the menu item
    EXPECT_EQ(list->getInnerContainerPosition().y, -700 + ui::ScrollView::kWheelStep);
    dispatcher->dispatchScroll(Vec2(200, 300), 30);  // never past the top
    EXPECT_EQ(list->getInnerContainerPosition().y, -700);
    dispatcher->dispatchScroll(Vec2(200, 300), -100);  // nor past the bottom
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
    dispatcher->dispatchScroll(Vec2(600, 300), 3);  // beside the list
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);

    auto* cover = ui::Button::create();  // a button in front of the list takes nothing of the wheel
    cover->setContentSize(Size(100, 100));
    cover->setPosition(Vec2(200, 300));
    scene->addChild(cover, 5);
    dispatcher->dispatchScroll(Vec2(200, 300), 1);
    EXPECT_EQ(list->getInnerContainerPosition().y, -ui::ScrollView::kWheelStep);
    Node* shade = Node::create();  // but a modal screen in front covers it
    shade->setContentSize(Size(1024, 768));
    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(swallow, shade);
    scene->addChild(shade, 10);
    dispatcher->dispatchScroll(Vec2(200, 300), 1);
    EXPECT_EQ(list->getInnerContainerPosition().y, -ui::ScrollView::kWheelStep);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViewTest, TheMouseWheelTurnsAPageViewOnePageAStep) {
    auto* pages = ui::PageView::create();
    pages->setContentSize(Size(400, 300));
    scene->addChild(pages);
    for (int i = 0; i < 3; ++i) pages->addPage(ui::Layout::create());
    EventDispatcher* dispatcher = director->getEventDispatcher();
    dispatcher->dispatchScroll(Vec2(200, 150), -1);
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    dispatcher->dispatchScroll(Vec2(200, 150), -1);
    dispatcher->dispatchScroll(Vec2(200, 150), -1);  // the last page stays the last
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    dispatcher->dispatchScroll(Vec2(200, 150), 1);
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
}
