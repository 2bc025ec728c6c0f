/*
 * Checks the statistics popup: the score text by itself, then the open popup with its rows, reset
 * button, ways of closing and touch handling. openWith() stores the counters before it creates the
 * popup in the scene; the tests then find its parts by tag or text and drive them with taps and
 * the back key. The popup pointer is not cleared when the popup closes, so from then on only the
 * scene's child count is looked at.
 */
#include "player/UserStats.h"

#include <gtest/gtest.h>

#include "PlayerSceneFixture.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"

using engine::Node;

namespace {

class UserStatsTest : public PlayerSceneFixture {
protected:
    // The counters go into the store before create(), so that the popup finds them when it builds
    // its rows. Blackjack wins follow from won: 1 if any game was won, otherwise 0.
    UserStats* openWith(int played, int won) {
        store()->setDoubleForKey("i_games_played", played);
        store()->setDoubleForKey("i_games_win", won);
        store()->setDoubleForKey("i_bj_wins", won > 0 ? 1 : 0);
        popup = UserStats::create();
        scene->addChild(popup, 200);
        return popup;
    }
    engine::MenuItemImage* resetButton() const {
        // The result is null when the tag is missing or belongs to another kind of node, so tests
        // check it with ASSERT_NE before using it.
        return dynamic_cast<engine::MenuItemImage*>(findTag(popup, UserStats::kResetButtonTag));
    }
    // The value shown on the row of that name.
    std::string valueOfRow(const std::string& name) const {
        // A row's name and value are siblings under one parent. The first sibling with text of its
        // own is taken as the value, and nodes without text are passed over. A missing row or
        // value comes back as readable text, so that the failed comparison names it.
        Node* label = findText(popup, name);
        if (!label) return "<no row " + name + ">";
        for (Node* sibling : label->getParent()->getChildren())
            if (sibling != label && !sibling->getText().empty()) return sibling->getText();
        return "<no value>";
    }
    UserStats* popup = nullptr;
};

}  // namespace

TEST(UserStatsScore, OverallScoreText) {
    // 1/3 is cut to two decimals, and 41/90 = 45.555...% is rounded up to 45.56%. With nothing won
    // or nothing played the text is "0.0%", with one decimal; the 2 of 0 case also shows that
    // there is no division by zero.
    const struct {
        int won, played;
        const char* text;
    } cases[] = {{1, 3, "33.33%"}, {41, 90, "45.56%"}, {3, 3, "100.00%"},
                 {0, 0, "0.0%"},   {0, 7, "0.0%"},     {2, 0, "0.0%"}};
    for (const auto& c : cases)
        EXPECT_EQ(UserStats::overallScoreText(c.won, c.played), c.text) << c.won << "/" << c.played;
}

TEST_F(UserStatsTest, ShowsTheCountersAndResetsThem) {
    openWith(3, 1);
    EXPECT_EQ(valueOfRow("Games Played"), "3");
    EXPECT_EQ(valueOfRow("Games Won"), "1");
    EXPECT_EQ(valueOfRow("BlackJack Wins"), "1");
    EXPECT_EQ(valueOfRow("Double Wins"), "0");
    EXPECT_EQ(valueOfRow("Overall Score"), "33.33%");
    // Rows run from Games Played at the top down to the overall score.
    EXPECT_GT(findText(popup, "Games Played")->getParent()->getPositionY(),
              findText(popup, "Overall Score")->getParent()->getPositionY());
    ASSERT_NE(resetButton(), nullptr);
    EXPECT_TRUE(resetButton()->isEnabled());
    EXPECT_EQ(resetButton()->getImageName(), "resetbutton.png");

    // One tap has to clear the store, the records in memory and the visible rows, and then disable
    // the button, since nothing is left to reset.
    tap(resetButton());
    EXPECT_EQ(valueOfRow("Games Played"), "0");
    EXPECT_EQ(valueOfRow("BlackJack Wins"), "0");
    EXPECT_EQ(valueOfRow("Overall Score"), "0.0%");
    EXPECT_FALSE(resetButton()->isEnabled());
    EXPECT_EQ(resetButton()->getImageName(), "resetbutton_tap.png");
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("i_games_played", -1), 0.0);
    EXPECT_EQ(UserDefaultsClass::getInstance()->getGamesWon(), 0);
    EXPECT_EQ(soundsPlayed("button_tap.mp3"), 1u);
}

TEST_F(UserStatsTest, NoDealPlayedShowsZerosWithResetDisabled) {
    openWith(0, 0);
    EXPECT_EQ(valueOfRow("Games Played"), "0");
    EXPECT_EQ(valueOfRow("Insurance Wins"), "0");
    EXPECT_EQ(valueOfRow("Overall Score"), "0.0%");
    ASSERT_NE(resetButton(), nullptr);
    // The popup opens in the state that a reset leaves behind: button disabled and the tapped
    // image showing.
    EXPECT_FALSE(resetButton()->isEnabled());
    EXPECT_EQ(resetButton()->getImageName(), "resetbutton_tap.png");
}

TEST_F(UserStatsTest, CloseButtonAndBackKeyClose) {
    openWith(5, 2);
    tap(findTag(popup, UserStats::kCloseButtonTag));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(soundsPlayed("button_tap.mp3"), 1u);

    openWith(5, 2);
    backKey();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(UserStatsTest, BackKeyWaitsWhileASharedPopupIsOpen) {
    openWith(5, 2);
    DataModel::sharedDataModel()->setupArearsCoinsPop(nullptr);
    // The shared popup gets the back key first, so the statistics must stay open. Once it is
    // removed by its tag, the same key closes them.
    backKey();
    EXPECT_EQ(popup->getParent(), scene);
    scene->removeChildByTag(DataModel::kArearsPopupTag);
    backKey();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(UserStatsTest, SwallowsTouchesBesideItsButtons) {
    int reached = 0;
    auto* item = engine::MenuItem::create([&reached](engine::Ref*) { ++reached; });
    // The item is 1024 by 768 around (512, 384), so it covers the area from (0, 0) to (1024, 768),
    // and the touch at (5, 5) would hit it if the popup let it through.
    item->setContentSize(engine::Size(1024, 768));
    item->setPosition(512, 384);
    auto* menu = engine::Menu::create(item, nullptr);
    menu->setPosition(engine::Vec2::ZERO);
    scene->addChild(menu);
    openWith(5, 2);
    tapAt(engine::Vec2(5, 5));
    EXPECT_EQ(reached, 0);
    // A touch beside the buttons is swallowed, but it does not close the popup either.
    EXPECT_EQ(popup->getParent(), scene);
}
