/*
 * Checks the daily challenge popup and the counters behind it, with the day, the task list and the
 * progress written into the store beforehand. The popup tests open it by a tap in the lobby and
 * read the rows, bars and time label it built from those values. The progress tests skip the
 * popup: they send game events to UserDefaultsClass and watch its counters and the banner that
 * appears on the bridge node. In both, the store has to be filled before the scene opens, and the
 * stored day start decides whether the counters still belong to today.
 */
#include "menus/DaliyChallenge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "MenuSceneFixture.h"
#include "engine/nodes/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "menus/Lobby.h"

using engine::Node;

// The share is whole percent, cut down: 2 of 6 is 33. With nothing shown the answer is 0 even when
// 3 are completed, and 7 of 6 stays at 100 while -1 of 6 stays at 0.
TEST(DaliyChallengeShare, OverallPercentClampsAndNeverDividesByZero) {
    const struct {
        int completed, shown, percent;
    } cases[] = {{0, 0, 0}, {3, 0, 0}, {0, 6, 0}, {2, 6, 33}, {6, 6, 100}, {7, 6, 100}, {-1, 6, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DaliyChallenge::overallPercent(c.completed, c.shown), c.percent)
            << c.completed << "/" << c.shown;
}

class DaliyChallengeTest : public MenuSceneFixture {
protected:
    // The day began an hour before the test clock, so 23 hours are left and opening the popup does
    // not roll the day over and clear the counters a test has stored.
    void SetUp() override {
        MenuSceneFixture::SetUp();
        store()->setStringForKey("daily_challenge_time", std::to_string(kStartTime - 3600));
    }
    // Opens through the lobby's own button, so the popup's hold on the lobby's back key is tested
    // as well. Each call builds a new lobby scene, and pointers from an earlier call must not be
    // used after it.
    DaliyChallenge* open() {
        openScene(kSceneLobby);
        lobby = dynamic_cast<Lobby*>(runningScene()->getChildByTag(Lobby::kTag));
        tap(findTag(lobby, Lobby::kDailyChallengeTag));
        popup = dynamic_cast<DaliyChallenge*>(
            find(lobby, [](Node* n) { return dynamic_cast<DaliyChallenge*>(n); }));
        return popup;
    }
    // Row texts from the top of the list down.
    std::vector<std::string> rowTexts() const {
        std::vector<std::pair<float, std::string>> rows;
        auto* scroll = dynamic_cast<engine::ui::ScrollView*>(
            find(popup, [](Node* n) { return dynamic_cast<engine::ui::ScrollView*>(n) != nullptr; }));
        // Progress labels such as "3/3" are told from task texts by their slash, so a task text
        // holding a slash would be left out here. The height is negated to make an ascending sort
        // put the highest row first.
        for (Node* row : scroll->getChildren())
            for (Node* child : row->getChildren())
                if (child->getText().find('/') == std::string::npos && !child->getText().empty())
                    rows.emplace_back(-row->getPositionY(), child->getText());
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> texts;
        for (auto& row : rows) texts.push_back(row.second);
        return texts;
    }
    // The fill of the bar on the row whose text is given.
    float barOfRow(const std::string& text) const {
        // -1 means that the text or its bar was not found, which no real fill can be mistaken for.
        // The bar is searched from the label's parent, which keeps the search inside that row.
        Node* label = findText(popup, text);
        if (!label) return -1;
        Node* fill = find(label->getParent(),
                          [](Node* n) { return dynamic_cast<engine::ui::LoadingBar*>(n) != nullptr; });
        return fill ? static_cast<engine::ui::LoadingBar*>(fill)->getPercent() : -1;
    }
    Lobby* lobby = nullptr;
    DaliyChallenge* popup = nullptr;
};

// The list is stored out of order to show that the rows are sorted by task number and not by their
// place in the string. Each entry is "#number," with a closing comma.
TEST_F(DaliyChallengeTest, ListsTodaysTasksInTaskOrderWithProgress) {
    store()->setStringForKey("daily_Chanllenge_Points", "#12,#6,#3,#9,#11,#1,");
    store()->setIntegerForKey("collect_hourly_bonus", 5);
    store()->setIntegerForKey("Winning_Score_MilestoneOne", 4);
    store()->setIntegerForKey("total_Bet_Placed", 30000);
    store()->setIntegerForKey("Winning_BJ_score", 30);
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(lobby->isKeyBackEnabled());
    EXPECT_EQ(rowTexts(),
              (std::vector<std::string>{"Collect hourly bonus 3 times", "Score 10 wins",
                                        "Place $25,000 in total bet", "Place $100,000 in total bet",
                                        "Buy a pack of $0.99 or above!", "Score Blackjack 25 times"}));
    // Progress is capped at the target; coin tasks fill their bars by the coin counter.
    EXPECT_NE(findText(popup, "3/3"), nullptr);
    EXPECT_NE(findText(popup, "4/10"), nullptr);
    EXPECT_NE(findText(popup, "25/25"), nullptr);
    // 5 collected of 3 is capped at 100, 4 wins of 10 give 40, and 30,000 coins of 100,000 give
    // 30.
    EXPECT_FLOAT_EQ(barOfRow("Collect hourly bonus 3 times"), 100);
    EXPECT_FLOAT_EQ(barOfRow("Score 10 wins"), 40);
    EXPECT_FLOAT_EQ(barOfRow("Place $100,000 in total bet"), 30);
    // Three of six complete (tasks 1, 6, 12).
    EXPECT_EQ(popup->getCompletedCount(), 3);
    EXPECT_EQ(popup->getShownCount(), 6);
    EXPECT_NE(findText(popup, "3/6"), nullptr);
    EXPECT_NE(findImage(popup, "squarewith_tick.png"), nullptr);
}

TEST_F(DaliyChallengeTest, TimeLabelCountsDownAndRollsTheDayOver) {
    store()->setStringForKey("daily_Chanllenge_Points", "#1,#3,#7,#8,#11,#12,");
    // The day lasts 86,400 seconds, so a start that long ago plus 3 seconds leaves "00:00:03" on
    // the label.
    store()->setStringForKey("daily_challenge_time", std::to_string(kStartTime - 86400 + 3));
    store()->setIntegerForKey("Winning_Score_MilestoneOne", 4);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(popup->getTimeLabel()->getText(), "00:00:03");
    runFor(1.0);
    EXPECT_EQ(popup->getTimeLabel()->getText(), "00:00:02");
    // Four seconds have now run against the three that were left, so the end of the day is crossed
    // while the popup is open. The check takes just the hours, because the new countdown has
    // already begun to run.
    runFor(3.0);
    // A new day began while the popup is open: counters are cleared and the countdown starts again.
    EXPECT_EQ(popup->getTimeLabel()->getText().substr(0, 3), "23:");
    // The -1 default tells a counter reset to 0 from a key that is missing.
    EXPECT_EQ(store()->getIntegerForKey("Winning_Score_MilestoneOne", -1), 0);
}

TEST_F(DaliyChallengeTest, EmptyStoredListShowsEmptyBars) {
    store()->setStringForKey("daily_Chanllenge_Points", "");
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(popup->getShownCount(), 0);
    EXPECT_NE(findText(popup, "0/0"), nullptr);
    // The overall bar is found by its picture; the cast below relies on that picture belonging to
    // a LoadingBar.
    Node* overall = find(popup, [](Node* n) { return n->getImageName() == "upperbar_fill.png"; });
    ASSERT_NE(overall, nullptr);
    EXPECT_FLOAT_EQ(static_cast<engine::ui::LoadingBar*>(overall)->getPercent(), 0);
}

TEST_F(DaliyChallengeTest, CloseButtonAndBackKeyGiveTheLobbyItsBackKey) {
    store()->setStringForKey("daily_Chanllenge_Points", "#1,#3,#7,#8,#11,#12,");
    ASSERT_NE(open(), nullptr);
    tap(findTag(popup, DaliyChallenge::kCloseButtonTag));
    EXPECT_EQ(find(lobby, [](Node* n) { return dynamic_cast<DaliyChallenge*>(n) != nullptr; }), nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());

    ASSERT_NE(open(), nullptr);
    backKey();
    EXPECT_EQ(find(lobby, [](Node* n) { return dynamic_cast<DaliyChallenge*>(n) != nullptr; }), nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
}

// Game events move the counters and show one banner at a time on the bridge node.
class DaliyChallengeProgressTest : public MenuSceneFixture {};

// The first argument names the event, which is not always the task it counts for: event 13 adds
// coins bet and moves task 6, while 2 and 3 share their number with the task.
TEST_F(DaliyChallengeProgressTest, EventsCountOnlyForTodaysTasks) {
    store()->setStringForKey("daily_Chanllenge_Points", "#1,#2,#6,#8,#11,#12,");
    store()->setStringForKey("daily_challenge_time", std::to_string(kStartTime));
    openScene(kSceneLobby);
    UserDefaultsClass* records = UserDefaultsClass::getInstance();

    records->updateUserDailyChallgesRecord(3, 0);  // a win: task 3 is not today's
    EXPECT_EQ(records->getDailyCounters().wins, 0);
    // The default comes back, so the ignored win did not even write a 0.
    EXPECT_EQ(store()->getIntegerForKey("Winning_Score_MilestoneOne", -1), -1);
    EXPECT_EQ(taskBanner(), nullptr);

    // Task 2 counts a table kind once; a second event within the banner's 3 s shows no second banner.
    records->updateUserDailyChallgesRecord(2, 1);
    records->updateUserDailyChallgesRecord(2, 1);
    EXPECT_EQ(records->getDailyCounters().playedTables, "1,");
    ASSERT_NE(taskBanner(), nullptr);
    EXPECT_NE(findText(taskBanner(), "1/3"), nullptr);
    // A new table kind is counted at once, though the banner on show keeps its "1/3" and is not
    // replaced.
    records->updateUserDailyChallgesRecord(2, 3);
    EXPECT_EQ(records->getDailyCounters().playedTables, "1,3,");
    EXPECT_NE(findText(taskBanner(), "1/3"), nullptr);
    EXPECT_EQ(NDKManager::getInstance()->getChildrenCount(), 1u);
    runFor(3.1);
    EXPECT_EQ(taskBanner(), nullptr);

    // Task 6 completes once the bets pass 24,999: 20,000 then 10,000.
    records->updateUserDailyChallgesRecord(13, 20000);
    EXPECT_EQ(taskBanner(), nullptr);
    records->updateUserDailyChallgesRecord(13, 10000);
    EXPECT_EQ(records->getDailyCounters().coinsBet, 30000);
    ASSERT_NE(taskBanner(), nullptr);
    EXPECT_NE(findText(taskBanner(), "Place $25,000 in total bet"), nullptr);
    EXPECT_NE(findText(taskBanner(), "1/1"), nullptr);
    EXPECT_NE(findImage(taskBanner(), "squarewith_tick.png"), nullptr);
    // Task 6 is complete, so further bets leave the counter at 30,000 instead of raising it to
    // 35,000.
    records->updateUserDailyChallgesRecord(13, 5000);
    EXPECT_EQ(records->getDailyCounters().coinsBet, 30000);
}

// A banner's end is where play pays milestones, except after the pack task's banner.
TEST_F(DaliyChallengeProgressTest, BannerEndOffersTheMilestoneReached) {
    // Both events complete one task and bring the day to the same two of six, so the kind of task
    // is the one thing that decides the offer.
    const struct {
        int task, amount;
        bool offered;
    } cases[] = {{13, 30000, true}, {11, 0, false}};
    for (const auto& c : cases) {
        // One task of six done already (hourly bonus 3/3): the event makes two, a third.
        store()->setStringForKey("daily_Chanllenge_Points", "#1,#2,#6,#8,#11,#12,");
        store()->setStringForKey("daily_challenge_time", std::to_string(kStartTime));
        store()->setIntegerForKey("collect_hourly_bonus", 3);
        store()->setIntegerForKey("total_Bet_Placed", 0);
        store()->setIntegerForKey("buy_Pack_InApp", 0);
        store()->setIntegerForKey("collect_coins_milestone", 0);
        // The records object outlives a scene, so it is dropped here for the next getInstance() to
        // start from the values just stored and not from the previous case.
        UserDefaultsClass::destroyInstance();
        openScene(kSceneLobby);
        UserDefaultsClass::getInstance()->updateUserDailyChallgesRecord(c.task, c.amount);
        SCOPED_TRACE(c.task);
        ASSERT_NE(taskBanner(), nullptr);
        // 2.9 and then 0.2 seconds fall on either side of the banner's 3 seconds.
        runFor(2.9);
        EXPECT_EQ(findTag(runningScene(), DataModel::kMileStonePopupTag), nullptr)
            << "not before the banner ends";
        runFor(0.2);
        EXPECT_EQ(taskBanner(), nullptr);
        EXPECT_EQ(findTag(runningScene(), DataModel::kMileStonePopupTag) != nullptr, c.offered);
    }
}
