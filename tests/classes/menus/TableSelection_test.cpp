/*
 * Checks which table the selection screen suggests for a balance, how its highlight reacts to
 * touch and where its buttons lead. A plain test covers the pictures chosen for a balance; the
 * fixture's tests store a balance, drop the data model and open the real scene. The selected table
 * is read back from DataModel, and a change of scene is seen in the running scene's tag after a
 * frame.
 */
#include "menus/TableSelection.h"

#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "engine/ui/Button.h"

using engine::Node;

TEST(TableSelectionImages, NoLimitTableFollowsTheBalanceBand) {
    // The cases sit on both sides of each limit, and a limit belongs to the band above it: 999999
    // still gives decks3.png, 1000000 already decks3_500.png. Only the lowest band reports
    // fromSheet as true.
    const struct {
        uint64_t balance;
        const char* normal;
        const char* pressed;
        bool fromSheet;
    } cases[] = {{200, "decks3.png", "decks3_tap.png", true},
                 {999999, "decks3.png", "decks3_tap.png", true},
                 {1000000, "decks3_500.png", "decks3_500_tap.png", false},
                 {2499999, "decks3_500.png", "decks3_500_tap.png", false},
                 {2500000, "decks3_5000.png", "decks3_5000_tap.png", false},
                 {9999999, "decks3_5000.png", "decks3_5000_tap.png", false},
                 {10000000, "decks3_10000.png", "decks3_10000_tap.png", false}};
    for (const auto& c : cases) {
        const auto images = TableSelection::noLimitTableImages(c.balance);
        EXPECT_EQ(images.normal, c.normal) << c.balance;
        EXPECT_EQ(images.pressed, c.pressed) << c.balance;
        EXPECT_EQ(images.fromSheet, c.fromSheet) << c.balance;
    }
}

class TableSelectionTest : public MenuSceneFixture {
protected:
    TableSelection* openWithBalance(uint64_t balance) {
        store()->setStringForKey("total_chips", std::to_string(balance));
        // The model is shared and keeps its balance. Dropping it makes the next access read the
        // value just stored, which matters when a test calls this more than once.
        DataModel::destroyInstance();
        openScene(kSceneTableSelection);
        screen = dynamic_cast<TableSelection*>(runningScene()->getChildByTag(TableSelection::kTag));
        return screen;
    }
    TableSelection* screen = nullptr;
};

TEST_F(TableSelectionTest, HighlightsTheTableSuggestedForTheBalance) {
    // 1000 still suggests table 1, while 1001 suggests table 2. noLimit is what table 3 must show:
    // its plain picture when another table is suggested, the pressed one when it is suggested
    // itself.
    const struct {
        uint64_t balance;
        int table;
        const char* highlighted;
        const char* noLimit;
    } cases[] = {{1000, 1, "decks1_tap.png", "decks3.png"},
                 {1001, 2, "decks2_tap.png", "decks3.png"},
                 {5000, 3, "decks3_tap.png", "decks3_tap.png"},
                 {2500000, 3, "decks3_5000_tap.png", "decks3_5000_tap.png"}};
    for (const auto& c : cases) {
        ASSERT_NE(openWithBalance(c.balance), nullptr);
        SCOPED_TRACE(c.balance);
        EXPECT_EQ(DataModel::sharedDataModel()->getSelectedTable(), c.table);
        EXPECT_EQ(screen->getTableButton(c.table)->getImageName(), c.highlighted);
        EXPECT_EQ(screen->getTableButton(3)->getImageName(), c.noLimit);
        // Table 3 is left out here because its picture depends on the balance; it was checked
        // above.
        for (int other = 1; other <= 2; ++other) {
            if (other == c.table) continue;
            EXPECT_EQ(screen->getTableButton(other)->getImageName(),
                      "decks" + std::to_string(other) + ".png");
        }
        EXPECT_EQ(store()->getIntegerForKey("current_scene_code", 0), 10002);
    }
}

TEST_F(TableSelectionTest, TouchThatLeavesTheTableRestoresTheHighlightAndSelectsNothing) {
    // 1500 lies between the cases 1001 and 5000, so table 2 is the suggested one.
    openWithBalance(1500);
    engine::ui::Button* low = screen->getTableButton(1);
    touchDown(centreOf(low));
    // The first touch on any table takes the highlight off the suggested table.
    EXPECT_EQ(screen->getTableButton(2)->getImageName(), "decks2.png");
    EXPECT_FALSE(screen->isHighlightPending());
    // The finger lifts away from the table. The two frames that follow would let a wrongly started
    // change of scene show.
    touchUp(engine::Vec2(512, 700));
    runFrame();
    runFrame();
    EXPECT_EQ(runningScene()->getTag(), TableSelection::kTag);
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedTable(), 2);

    // Play starts the suggested table whatever was touched before.
    tap(findImage(screen, "playbutton.png"));
    runFrame();
    EXPECT_EQ(runningScene()->getTag(), 10003);
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedTable(), 2);
    EXPECT_EQ(soundsPlayed("music_table.mp3"), 1u);
}

TEST_F(TableSelectionTest, AnyTableCanBePickedWhateverTheBalance) {
    // The balance steers only the suggestion: even 200 chips do not lock table 3.
    openWithBalance(200);
    tap(screen->getTableButton(3));
    runFrame();
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedTable(), 3);
    EXPECT_EQ(runningScene()->getTag(), 10003);
}

TEST_F(TableSelectionTest, HomeAndBackKeyLeadToTheLobby) {
    openWithBalance(900);
    tap(findImage(screen, "homebutton.png"));
    runFrame();
    EXPECT_EQ(runningScene()->getTag(), 10001);

    // The home button has already left the screen, so it is opened again for the back key.
    openScene(kSceneTableSelection);
    backKey();
    runFrame();
    EXPECT_EQ(runningScene()->getTag(), 10001);
}
