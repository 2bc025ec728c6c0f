// What the table offers beside the game, driven as a player would: the hand history written by the
// deals and listed from the side menu, the keys of the keyboard against the buttons shown, and the
// coach's notes after a decision off the chart.
#include "table/TableExtras.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/table/TableSceneFixture.h"
#include "common/StoredKeys.h"
#include "engine/events/Event.h"
#include "engine/nodes/LayerColor.h"
#include "engine/ui/ScrollView.h"
#include "menus/SettingMenu.h"
#include "player/DealHistory.h"
#include "table/HandHistoryPopup.h"

using Key = engine::EventKeyboard::KeyCode;

namespace {

class TableExtrasTest : public TableSceneFixture {
protected:
    void settle(double seconds = 2.5) { runFor(seconds); }
    // A key pressed and let go, as the window sends it.
    static void key(Key code) {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(code, true);
        events->dispatchKey(code, false);
    }
    static std::vector<DealRecord> history() { return DealHistory().load(); }
    std::string coachText() const {
        engine::Node* note = findTag(table, TableExtras::kCoachNoteTag, Search::VisibleNodes);
        if (!note || note->getChildren().empty()) return "";
        return note->getChildren()[0]->getText();
    }
    // A split of eights against a 7: the first hand doubles on ten, the second stands on eleven.
    void playSplitDeal() {
        selectChip(100);
        tapCircle(0);
        stack({"8S", "7H", "8D", "10C", "3H", "2C", "9D"});
        ASSERT_EQ(table->act(kDealButton), GameScene::ActResult::Acted);
        settle();
        ASSERT_EQ(table->act(kSplitButton), GameScene::ActResult::Acted);
        settle();
        ASSERT_EQ(table->act(kDoubleButton), GameScene::ActResult::Acted);
        settle();
        ASSERT_EQ(table->act(kStandButton), GameScene::ActResult::Acted);
        settle(4);
    }
};

TEST_F(TableExtrasTest, ADealIsKeptWithItsCardsActionsCoinsAndBalance) {
    openTable(5000);
    playSplitDeal();
    const std::vector<DealRecord> kept = history();
    ASSERT_EQ(kept.size(), 1u);
    const DealRecord& deal = kept[0];
    EXPECT_EQ(deal.end, DealRecord::End::Finished);
    EXPECT_EQ(deal.table, 1);
    EXPECT_EQ(deal.balanceAtStart, 4900u);
    EXPECT_EQ(deal.balanceAfter, 5100u);
    EXPECT_EQ(deal.seats[1].stake, 0u);
    EXPECT_TRUE(deal.seats[1].hands.empty());
    const DealRecord::SeatRecord& seat = deal.seats[0];
    EXPECT_EQ(seat.stake, 100u);
    ASSERT_EQ(seat.hands.size(), 2u);
    EXPECT_EQ(seat.hands[0].cards, (std::vector<DealRecord::CardCode>{{8, 0}, {2, 3}, {9, 2}}));
    EXPECT_EQ(seat.hands[0].actions, "PD");
    EXPECT_EQ(seat.hands[0].status, kCardStatusWin);
    EXPECT_EQ(seat.hands[0].stake, 200u);
    EXPECT_EQ(seat.hands[0].payout, 400u);
    EXPECT_EQ(seat.hands[1].cards, (std::vector<DealRecord::CardCode>{{8, 2}, {3, 1}}));
    EXPECT_EQ(seat.hands[1].actions, "S");
    EXPECT_EQ(seat.hands[1].status, kCardStatusLose);
    EXPECT_EQ(seat.hands[1].payout, 0u);
    EXPECT_EQ(deal.dealer, (std::vector<DealRecord::CardCode>{{7, 1}, {10, 3}}));
    EXPECT_TRUE(deal.holeCardShown);
    EXPECT_EQ(deal.totalStaked(), 300u);
    EXPECT_EQ(deal.totalReturned(), 400u);
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey(HistoryKeys::kOpenDeal.name));
    EXPECT_EQ(HandHistoryPopup::rowText(deal),
              "#1  Table 1  staked 300, back 400  balance 5,100\n"
              "  Right 1: 8S 2C 9D  (split, double)  Win  200 -> 400\n"
              "  Right 2: 8D 3H  (stand)  Lose  100 -> 0\n"
              "  Dealer: 7H 10C");
}

TEST_F(TableExtrasTest, InterruptedDealsAreListedUnfinishedWithTheirRefund) {
    openTable(5000);
    // In the middle of a deal: the open deal is in the store with the stake already taken.
    selectChip(100);
    tapCircle(1);
    stack({"10S", "6H", "2D", "10C"});
    table->act(kDealButton);
    settle();
    DealRecord open;
    ASSERT_TRUE(DealRecord::decode(
        engine::UserDefault::getInstance()->getStringForKey(HistoryKeys::kOpenDeal.name), open));
    EXPECT_EQ(open.end, DealRecord::End::Open);
    EXPECT_EQ(open.balanceAfter, 4900u);
    table->collectCurrentTimeTableAmount(DealObserver::Interruption::Exit);

    // Stakes on circles that were never dealt go back when the table is left by home.
    table->act(kStandButton);
    settle(4);
    table->act(kNewGameButton);
    settle(3);
    selectChip(10);
    tapCircle(0, 3);
    openSideMenu();
    tapAt(centreOf(sideMenuHome()));
    runFrames(2);

    const std::vector<DealRecord> kept = history();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].end, DealRecord::End::Exit);
    EXPECT_EQ(kept[0].refund, 0u);
    EXPECT_EQ(kept[0].seats[1].hands[0].cards, (std::vector<DealRecord::CardCode>{{10, 0}, {2, 2}}));
    EXPECT_EQ(kept[1].end, DealRecord::End::Home);
    EXPECT_EQ(kept[1].refund, 30u);
    EXPECT_NE(HandHistoryPopup::rowText(kept[1]).find("UNFINISHED (home), refund 30"), std::string::npos);
}

// The deal in play on disk: the stakes at once, the cards and a hit within the history's short wait,
// or at once when the game goes to the background (where it may be killed).
TEST_F(TableExtrasTest, TheDealInPlayReachesTheStoreWithinItsWaitAndOnPause) {
    openTable(5000);
    selectChip(100);
    tapCircle(1);
    stack({"10S", "6H", "2D", "10C", "5S"});
    const auto stored = [] {
        DealRecord open;
        EXPECT_TRUE(DealRecord::decode(
            engine::UserDefault::getInstance()->getStringForKey(HistoryKeys::kOpenDeal.name), open));
        return open;
    };
    table->act(kDealButton);
    runFrames(2);
    EXPECT_EQ(stored().balanceAfter, 4900u) << "the stake is written in the frame it is taken";
    settle();
    DealRecord open = stored();
    ASSERT_EQ(open.seats[1].hands.size(), 1u);
    EXPECT_EQ(open.seats[1].hands[0].cards, (std::vector<DealRecord::CardCode>{{10, 0}, {2, 2}}));
    EXPECT_EQ(open.dealer, (std::vector<DealRecord::CardCode>{{6, 1}, {10, 3}}));

    ASSERT_EQ(table->act(kHitButton), GameScene::ActResult::Acted);
    runFor(TableExtras::kHistoryWriteSeconds / 4);
    HandHistoryRecorder::writeAllPending();  // as the game going to the background does
    EXPECT_EQ(stored().seats[1].hands[0].actions, "H");
    runFor(TableExtras::kHistoryWriteSeconds + 0.5);
    open = stored();
    EXPECT_EQ(open.end, DealRecord::End::Open);
    EXPECT_EQ(open.seats[1].hands[0].cards, (std::vector<DealRecord::CardCode>{{10, 0}, {2, 2}, {5, 0}}));
    EXPECT_EQ(open.balanceAfter, 4900u);
}

TEST_F(TableExtrasTest, TheHistoryOpensFromTheSideMenuAndGivesTheBackKeyBack) {
    openTable(5000);
    playSplitDeal();
    openSideMenu();
    engine::Node* item = findTag(table->getSideMenuPanel(), GameScene::kSideHistoryTag);
    ASSERT_NE(item, nullptr);
    tapAt(centreOf(item));
    runFrames(2);
    auto* popup = dynamic_cast<HandHistoryPopup*>(findTag(table, HandHistoryPopup::kTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getRowCount(), 1u);
    EXPECT_FALSE(table->isSideMenuOpen());
    // Keys do nothing while it covers the table.
    key(Key::KEY_SPACE);
    runFor(1);
    EXPECT_EQ(table->getPhase(), GameScene::Phase::Settled);
    // The back key closes it; the next one leaves the table.
    key(Key::KEY_BACK);
    runFrames(1);
    EXPECT_EQ(findTag(table, HandHistoryPopup::kTag), nullptr);
    key(Key::KEY_SPACE);
    runFor(1);
    EXPECT_NE(table->getPhase(), GameScene::Phase::Settled) << "rebet by the space key";
}

TEST_F(TableExtrasTest, KeysPressTheButtonsShownAndNothingElse) {
    openTable(5000);
    // Betting: only deal and clear bets are shown; the letters change nothing.
    for (Key code : {Key::KEY_H, Key::KEY_S, Key::KEY_D, Key::KEY_P, Key::KEY_R, Key::KEY_I, Key::KEY_N}) {
        key(code);
        runFor(0.5);
        EXPECT_EQ(table->getPhase(), GameScene::Phase::Betting);
        EXPECT_EQ(shownButtons(), std::vector<int>({kDealButton, kClearBetsButton}));
    }
    // Digits pick a chip (1 the smallest) like a tap on it; the table has four.
    key(Key::KEY_3);
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedChipValue(), 50);
    key(Key::KEY_6);
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedChipValue(), 50);
    key(Key::KEY_1);
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedChipValue(), 10);
    tapCircle(1);
    stack({"10S", "6H", "2D", "10C", "5S", "4S"});
    key(Key::KEY_SPACE);
    // Nothing before the button's 0.3 s, as after a tap.
    runFor(0.2);
    EXPECT_EQ(table->getPhase(), GameScene::Phase::Betting);
    settle();
    ASSERT_EQ(table->getPhase(), GameScene::Phase::PlayerTurns);
    // Buttons hidden in the hand's turn: insurance, decline, deal, a split without a pair.
    const uint64_t before = balance();
    for (Key code : {Key::KEY_I, Key::KEY_N, Key::KEY_SPACE, Key::KEY_P, Key::KEY_2}) {
        key(code);
        runFor(0.5);
        EXPECT_EQ(values(first(1)), std::vector<int>({10, 2}));
        EXPECT_EQ(table->getPhase(), GameScene::Phase::PlayerTurns);
        EXPECT_EQ(balance(), before);
    }
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedChipValue(), 10) << "the chips are put away";

    // Twice inside the 0.3 s: one hit.
    key(Key::KEY_H);
    runFor(0.1);
    key(Key::KEY_H);
    settle();
    EXPECT_EQ(values(first(1)), std::vector<int>({10, 2, 5}));
    // A popup over the table: the key does nothing.
    table->openSettingMenuLayer();
    runFrames(1);
    key(Key::KEY_H);
    settle();
    EXPECT_EQ(values(first(1)), std::vector<int>({10, 2, 5}));
}

TEST_F(TableExtrasTest, TheCoachNamesTheBetterPlayAndItsCostOnlyWhenOn) {
    openTable(5000);
    selectChip(100);
    tapCircle(1);
    // Hard 12 against a 4 stands; a hit is off the chart.
    stack({"10S", "4H", "2D", "10C", "5S", "3S", "10D", "4C", "2H", "10H"});
    table->act(kDealButton);
    settle();
    table->act(kHitButton);
    settle();
    EXPECT_EQ(coachText(), "") << "the coach is off by default";
    table->act(kStandButton);
    settle(4);
    table->act(kRebetButton);
    settle(3);

    CoachKeys::kCoachOn.write(true);
    // The rebet deals 12 against a 4 again: now the hit brings the note.
    ASSERT_EQ(table->getPhase(), GameScene::Phase::PlayerTurns);
    ASSERT_EQ(table->view().current()->total, 12);
    table->act(kHitButton);
    runFrames(1);
    const std::string note = coachText();
    EXPECT_EQ(note.rfind("Coach: STAND was the better play\nyour hit costs about ", 0), 0u) << note;
    const StrategyEvaluator evaluator;
    const auto values12 = evaluator.evaluate(BasicStrategy::Hand::fromCards({10, 2}, true, false, true), 4);
    char cost[32];
    std::snprintf(
        cost, sizeof cost, "%.1f coins",
        (values12.of(BasicStrategy::Action::Stand) - values12.of(BasicStrategy::Action::Hit)) * 100);
    EXPECT_NE(note.find(cost), std::string::npos) << note << " / " << cost;
    runFor(TableExtras::kNoteSeconds + 0.5);
    EXPECT_EQ(coachText(), "") << "the note goes after a while";
}

}  // namespace
