/*
 * Presses image buttons with simulated touches on a table and checks the picture shown, the scale
 * and the moment the callback runs. Each test puts a button in a menu through the fixture, sends
 * touch phases at its position and lets game time pass with runFor. The animated keys zoom and act
 * late, while the buttons made by GameManager act on release, so the waits between touch and check
 * are the substance of these tests.
 */
#include "common/CustomMenuItemImage.h"

#include "classes/table/TableFixture.h"
#include "engine/nodes/Menu.h"
#include "menus/CardoriaKey.h"

using engine::TouchPhase;
using engine::Vec2;

namespace {

class ImageButtonTest : public TableFixture {
protected:
    // The item in a menu on the table, at (500, 300).
    template <typename Item>
    Item* put(Item* item) {
        // The menu is placed at zero, so the item's own position is also the point on the table at
        // which the touches are aimed.
        item->setPosition(Vec2(500, 300));
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(Vec2::ZERO);
        menu->addChild(item);
        table->addChild(menu);
        runFrames(1);
        return item;
    }
    int taps = 0;
    engine::MenuCallback counter() {
        // The callback holds a pointer to the fixture, so it must not run after the test has
        // ended.
        return [this](engine::Ref*) { ++taps; };
    }
};

TEST_F(ImageButtonTest, PressedAndDraggedOffItZoomsAndComesBackWithoutActing) {
    CardoriaKey* key =
        put(CardoriaKey::create("hitbutton.png", "hitbutton_tap.png", 3, Vec2::ZERO, counter(), 12));
    ASSERT_NE(key, nullptr);
    touch(TouchPhase::BEGAN, Vec2(500, 300));
    EXPECT_TRUE(key->getSelectedImage()->isVisible());
    EXPECT_FALSE(key->getNormalImage()->isVisible());
    // At 0.05 s the zoom is still under way, so the scale lies strictly between its ends of 1.0
    // and 1.1.
    runFor(0.05);
    EXPECT_GT(key->getScaleX(), 1.0f);
    EXPECT_LT(key->getScaleX(), 1.1f);
    runFor(0.1);  // the zoom takes 0.12 s
    EXPECT_FLOAT_EQ(key->getScaleX(), 1.1f);
    touch(TouchPhase::MOVED, Vec2(20, 20));
    touch(TouchPhase::ENDED, Vec2(20, 20));
    EXPECT_TRUE(key->getNormalImage()->isVisible());
    runFor(0.15);
    EXPECT_FLOAT_EQ(key->getScaleX(), 1.0f);
    // Waits well past the 0.3 s delay of a tap, so an action that was only postponed would be
    // counted.
    runFor(1);
    EXPECT_EQ(taps, 0);
}

TEST_F(ImageButtonTest, AnActionButtonActsThreeTenthsOfASecondAfterTheTap) {
    CardoriaKey* key =
        put(CardoriaKey::create("hitbutton.png", "hitbutton_tap.png", 3, Vec2::ZERO, counter(), 12));
    touch(TouchPhase::BEGAN, Vec2(500, 300));
    touch(TouchPhase::ENDED, Vec2(500, 300));
    // The two waits bracket the delay: nothing at 0.25 s, one tap by 0.35 s.
    runFor(0.25);
    EXPECT_EQ(taps, 0);
    runFor(0.1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(key->getTag(), 12);
    // Hidden by the table in the meantime: a delayed tap no longer acts.
    touch(TouchPhase::BEGAN, Vec2(500, 300));
    touch(TouchPhase::ENDED, Vec2(500, 300));
    key->setEnabled(false);
    runFor(0.5);
    EXPECT_EQ(taps, 1);
}

TEST_F(ImageButtonTest, FactoryButtonsActAtOnceAtTheirScale) {
    GameManager* manager = GameManager::sharedGameManager();
    CustomMenuItemImage* item = manager->createMenuItemAndPosition(
        "dealbutton.png", "dealbutton_tap.png", GameManager::kScaleY, Vec2(500, 300), counter(), 15);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isPressAnimationEnabled());
    EXPECT_FLOAT_EQ(item->getBaseScale(), manager->getScaleFactorY());
    EXPECT_EQ(item->getTag(), 15);
    put(item);
    item->setPosition(Vec2(500, 300));
    touch(TouchPhase::BEGAN, Vec2(500, 300));
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    touch(TouchPhase::ENDED, Vec2(500, 300));
    // No time passes between the release and this check, which proves there is no delay.
    EXPECT_EQ(taps, 1);
    EXPECT_FLOAT_EQ(item->getScaleX(), manager->getScaleFactorY());
    EXPECT_EQ(manager->createMenuItemAndPosition("nosuchbutton.png", "", 0, Vec2::ZERO, counter(), 1),
              nullptr);
}

TEST_F(ImageButtonTest, SetSelectedShowsThePressedImageWithoutAnimation) {
    CardoriaKey* key = put(CardoriaKey::create("standbutton.png", "standbutton_tap.png", GameManager::kScaleX,
                                               Vec2::ZERO, counter(), 11));
    EXPECT_FLOAT_EQ(key->getBaseScale(), GameManager::sharedGameManager()->getScaleFactorX());
    key->setSelected(true);
    EXPECT_TRUE(key->getSelectedImage()->isVisible());
    EXPECT_FALSE(key->getNormalImage()->isVisible());
    // With no action running, the picture was switched directly and the scale was not set in
    // motion.
    EXPECT_EQ(key->getNumberOfRunningActions(), 0u);
    key->setSelected(false);
    EXPECT_TRUE(key->getNormalImage()->isVisible());
}

}  // namespace
