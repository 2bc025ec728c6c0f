// The table's one entry for actions (act), its view and the record of its deals, checked against
// the coins the balance announcements say moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/table/TableSceneFixture.h"
#include "player/BalanceChange.h"
#include "table/DealObserver.h"
#include "table/GameScene.h"
#include "table/TableView.h"

namespace {

std::string seatName(int seat, int hand) {
    return seat == DealObserver::kDealer ? "D" : std::to_string(seat) + "/" + std::to_string(hand);
}

const char* actionName(int tag) {
    switch (tag) {
        case kHitButton:
            return "hit";
        case kStandButton:
            return "stand";
        case kDoubleButton:
            return "double";
        case kSplitButton:
            return "split";
        case kSurrenderButton:
            return "surrender";
        default:
            return "?";
    }
}

// Writes down every step of the deals and, beside it, every change of the balance by its reason.
// Each deal's coins are added up both ways: what the record says moved and what the balance did.
class DealRecorder : public DealObserver {
public:
    struct Coins {
        int64_t stakes = 0;  // stakes of the split and the double (negative: taken)
        int64_t insurance = 0;
        int64_t evenMoney = 0;
        int64_t payouts = 0;
        int64_t insurancePayouts = 0;
        int64_t refunds = 0;
        int64_t total() const {
            return stakes + insurance + evenMoney + payouts + insurancePayouts + refunds;
        }
    };

    DealRecorder() {
        listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            DataModel::kBalanceChangedEvent, [this](engine::EventCustom* event) {
                heard(*static_cast<const BalanceChange*>(event->getUserData()));
            });
    }
    ~DealRecorder() override {
        if (engine::Director* director = engine::Director::getInstanceIfCreated())
            director->getEventDispatcher()->removeEventListener(listener_);
    }

    void dealBegan(const std::array<uint64_t, kSeatCount>& stakes, uint64_t balance) override {
        recorded = moved = Coins{};
        start = balance;
        std::string line = "began";
        for (uint64_t stake : stakes) line += " " + std::to_string(stake);
        steps.push_back(line);
    }
    void cardDealt(int seat, int hand, const Card& card, bool faceUp) override {
        steps.push_back("card " + seatName(seat, hand) + " " + std::to_string(card.getValue()) +
                        (faceUp ? "" : " down"));
    }
    void holeCardTurned(const Card& card) override {
        steps.push_back("hole " + std::to_string(card.getValue()));
    }
    void actionTaken(int seat, int hand, int action, uint64_t cost) override {
        steps.push_back(std::string(actionName(action)) + " " + seatName(seat, hand) + " " +
                        std::to_string(cost));
        recorded.stakes -= int64_t(cost);
    }
    void insuranceAnswered(int seat, Offer offer, bool taken, uint64_t cost) override {
        const bool even = offer == Offer::EvenMoney;
        steps.push_back(std::string(even ? "even money " : "insurance ") + seatName(seat, 0) +
                        (taken ? " taken " : " declined ") + std::to_string(cost));
        (even ? recorded.evenMoney : recorded.insurance) -= int64_t(cost);
    }
    void handSettled(const Settlement& s) override {
        steps.push_back("settled " + seatName(s.seat, s.hand) + " " + std::to_string(s.status) + " " +
                        std::to_string(s.stake) + " " + std::to_string(s.payout) +
                        (s.insurancePayout ? " insurance " + std::to_string(s.insurancePayout) : ""));
        recorded.payouts += int64_t(s.payout);
        recorded.insurancePayouts += int64_t(s.insurancePayout);
    }
    void dealEnded(uint64_t balance) override {
        steps.push_back("ended " + std::to_string(balance));
        end = balance;
        ++deals;
    }
    void dealInterrupted(Interruption why, uint64_t refund) override {
        steps.push_back("interrupted " + std::to_string(int(why)) + " " + std::to_string(refund));
        recorded.refunds += int64_t(refund);
        end = DataModel::sharedDataModel()->getUserTotalAmount();
        ++deals;
    }

    // What one deal moved, by the record and by the balance, must agree reason by reason.
    void expectCoinsAgree() const {
        EXPECT_EQ(recorded.stakes, moved.stakes);
        EXPECT_EQ(recorded.insurance + recorded.insurancePayouts, moved.insurance);
        EXPECT_EQ(recorded.evenMoney, moved.evenMoney);
        EXPECT_EQ(recorded.payouts, moved.payouts);
        EXPECT_EQ(recorded.refunds, moved.refunds);
        EXPECT_EQ(int64_t(start) + recorded.total(), int64_t(end));
    }

    std::vector<std::string> steps;
    Coins recorded, moved;
    uint64_t start = 0, end = 0;
    int deals = 0;

private:
    void heard(const BalanceChange& change) {
        const int64_t delta = change.credit() ? int64_t(change.amount()) : -int64_t(change.amount());
        switch (change.reason) {
            case BalanceReason::Stake:
                moved.stakes += delta;
                break;
            case BalanceReason::Insurance:
                moved.insurance += delta;
                break;
            case BalanceReason::EvenMoney:
                moved.evenMoney += delta;
                break;
            case BalanceReason::Payout:
                moved.payouts += delta;
                break;
            case BalanceReason::Refund:
                moved.refunds += delta;
                break;
            default:
                break;
        }
    }
    engine::EventListenerCustom* listener_ = nullptr;
};

}  // namespace

class GameSceneRecordTest : public TableSceneFixture {
protected:
    // Lets the table run until it waits for the player again.
    void settle(double seconds = 3.5) { runFor(seconds); }
};

// A split with a double on its first hand, insurance against a dealer blackjack, even money beside
// a seat that plays on, and deals interrupted by the back key, the way home and the exit.
TEST_F(GameSceneRecordTest, TheRecordOfStackedDealsAgreesWithTheCoinsThatMoved) {
    openTable(5000);
    DealRecorder record;
    table->addDealObserver(&record);

    // Split eights; the first hand doubles on ten, the second stands on eleven against 17.
    selectChip(100);
    tapCircle(0);
    stack({"8S", "7H", "8D", "10C", "3H", "2C", "9D"});
    ASSERT_EQ(table->act(kDealButton), GameScene::ActResult::Acted);
    settle();
    TableView view = table->view();
    EXPECT_EQ(view.phase, TableView::Phase::HandTurn);
    EXPECT_TRUE(view.offers(kSplitButton));
    EXPECT_EQ(view.dealerUpCard.value, 7);
    EXPECT_FALSE(view.holeCardShown);
    EXPECT_EQ(view.dealerHoleCard.value, 0) << "the hole card is not shown while face down";
    EXPECT_EQ(view.dealerTotal, 7);
    ASSERT_EQ(table->act(kSplitButton), GameScene::ActResult::Acted);
    settle();
    view = table->view();
    ASSERT_EQ(view.seats[0].hands.size(), 2u);
    EXPECT_EQ(view.currentSeat, 0);
    EXPECT_EQ(view.currentHand, 0);
    ASSERT_NE(view.current(), nullptr);
    EXPECT_EQ(view.current()->total, 10);
    EXPECT_EQ(view.seats[0].hands[1].total, 11);
    ASSERT_EQ(table->act(kDoubleButton), GameScene::ActResult::Acted);
    settle();
    EXPECT_EQ(table->view().currentHand, 1);
    ASSERT_EQ(table->act(kStandButton), GameScene::ActResult::Acted);
    settle(4);
    view = table->view();
    EXPECT_EQ(view.phase, TableView::Phase::Settled);
    EXPECT_TRUE(view.holeCardShown);
    EXPECT_EQ(view.dealerHoleCard.value, 10);
    EXPECT_EQ(view.dealerTotal, 17);
    EXPECT_EQ(view.balance, 5100u);
    const std::string win = std::to_string(kCardStatusWin), lose = std::to_string(kCardStatusLose);
    EXPECT_EQ(record.steps, std::vector<std::string>({
                                "began 100 0 0",
                                "card 0/0 8",
                                "card D 7",
                                "card 0/0 8",
                                "card D 10 down",
                                "split 0/0 100",
                                "card 0/1 3",
                                "card 0/0 2",
                                "double 0/0 100",
                                "card 0/0 9",
                                "stand 0/1 0",
                                "hole 10",
                                "settled 0/0 " + win + " 200 400",
                                "settled 0/1 " + lose + " 100 0",
                                "ended 5100",
                            }));
    record.expectCoinsAgree();

    // Insurance bought against an Ace; the dealer's blackjack pays it three times its cost.
    record.steps.clear();
    stack({"10S", "AH", "5D", "KC"});
    ASSERT_EQ(table->act(kRebetButton), GameScene::ActResult::Acted);
    settle(5);
    EXPECT_EQ(table->view().phase, TableView::Phase::InsuranceOffer);
    EXPECT_EQ(table->view().currentSeat, 0);
    ASSERT_EQ(table->act(kInsuranceButton), GameScene::ActResult::Acted);
    settle();
    EXPECT_EQ(record.steps.front(), "began 100 0 0");
    EXPECT_EQ(std::count(record.steps.begin(), record.steps.end(), "insurance 0/0 taken 50"), 1);
    EXPECT_EQ(
        std::count(record.steps.begin(), record.steps.end(), "settled 0/0 " + lose + " 100 0 insurance 150"),
        1);
    EXPECT_EQ(record.steps.back(), "ended 5100");
    EXPECT_EQ(record.deals, 2);
    record.expectCoinsAgree();

    // Even money for seat 0's blackjack, seat 1 declines and plays on.
    ASSERT_EQ(table->act(kNewGameButton), GameScene::ActResult::Acted);
    settle(2);
    tapCircle(0);
    tapCircle(1);
    stack({"AS", "10H", "AC", "KD", "7S", "9C"});
    ASSERT_EQ(table->act(kDealButton), GameScene::ActResult::Acted);
    settle();
    ASSERT_EQ(table->act(kEvenMoneyButton), GameScene::ActResult::Acted);
    settle(1);
    EXPECT_EQ(table->view().currentSeat, 1);
    ASSERT_EQ(table->act(kDeclineButton), GameScene::ActResult::Acted);
    settle(1);
    ASSERT_EQ(table->act(kStandButton), GameScene::ActResult::Acted);
    settle(4);
    EXPECT_EQ(std::count(record.steps.begin(), record.steps.end(), "even money 0/0 taken 100"), 1);
    EXPECT_EQ(std::count(record.steps.begin(), record.steps.end(), "insurance 1/0 declined 0"), 1);
    EXPECT_EQ(record.deals, 3);
    EXPECT_EQ(record.end, balance());
    record.expectCoinsAgree();

    // The back key leaves a table whose stakes stand on circles never dealt: they come back.
    ASSERT_EQ(table->act(kNewGameButton), GameScene::ActResult::Acted);
    settle(2);
    tapCircle(2, 2);
    record.steps.clear();
    record.recorded = record.moved = DealRecorder::Coins{};
    record.start = balance();  // the two chips were taken before any deal began
    engine::Director::getInstance()->getEventDispatcher()->dispatchKey(
        engine::EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(record.steps, std::vector<std::string>({"interrupted 2 200"}));
    record.expectCoinsAgree();
    runFrames(2);

    // Home in the middle of a deal: the dealt stakes are forfeit, nothing comes back.
    openTable(balance());
    table->addDealObserver(&record);
    tapCircle(0);
    stack({"10S", "9H", "6D", "8C"});
    ASSERT_EQ(table->act(kDealButton), GameScene::ActResult::Acted);
    settle(2.5);
    ASSERT_NO_FATAL_FAILURE(openSideMenu());
    tapAt(centreOf(sideMenuHome()));
    EXPECT_EQ(record.steps.back(), "interrupted 0 0");
    record.expectCoinsAgree();
    runFrames(2);

    // The exit in the middle of a deal, after a surrender was paid: the record holds the half.
    openTable(balance());
    table->addDealObserver(&record);
    tapCircle(0);
    tapCircle(1);
    stack({"10S", "10H", "6D", "6C", "9S", "7H"});
    ASSERT_EQ(table->act(kDealButton), GameScene::ActResult::Acted);
    settle();
    ASSERT_EQ(table->act(kSurrenderButton), GameScene::ActResult::Acted);
    settle(1);
    EXPECT_EQ(table->collectCurrentTimeTableAmount(), 0u);
    EXPECT_EQ(record.steps.back(), "interrupted 3 0");
    EXPECT_EQ(std::count(record.steps.begin(), record.steps.end(),
                         "settled 0/0 " + std::to_string(kCardStatusSurrender) + " 10 5"),
              1);
    record.expectCoinsAgree();
    table->removeDealObserver(&record);
}

TEST_F(GameSceneRecordTest, ActOnAButtonNotShownChangesNothingAndSaysSo) {
    openTable(5000);
    selectChip(100);
    tapCircle(0);
    const TableView before = table->view();
    for (int tag : {int(kHitButton), int(kStandButton), int(kRebetButton), int(kInsuranceButton)}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(table->act(tag), GameScene::ActResult::Hidden);
    }
    EXPECT_EQ(table->act(GameScene::kMenuButtonTag + 100), GameScene::ActResult::NotAButton);
    runFor(1);
    const TableView after = table->view();
    EXPECT_EQ(after.phase, TableView::Phase::Betting);
    EXPECT_EQ(after.offered, before.offered);
    EXPECT_EQ(after.balance, 4900u);
    EXPECT_EQ(after.seats[0].stake, 100u);
    EXPECT_TRUE(after.seats[0].hands[0].cards.empty());
}

// Two calls within a tap's 0.3 s, and a call that comes while a tap waits: one handler each time.
TEST_F(GameSceneRecordTest, ActTwiceWithinATapsWaitRunsOneHandler) {
    openTable(5000);
    selectChip(100);
    tapCircle(0);
    tapCircle(1);
    stack({"10S", "9H", "8D", "2C", "7S", "9C", "3S", "4S"});
    ASSERT_EQ(table->act(kDealButton), GameScene::ActResult::Acted);
    EXPECT_EQ(table->act(kDealButton), GameScene::ActResult::Hidden);
    runFor(3.5);
    EXPECT_EQ(values(first(0)), std::vector<int>({10, 2}));
    EXPECT_EQ(balance(), 4800u);

    // While the card flies, hit and stand are put aside and the hint waits for the hand.
    EXPECT_EQ(table->act(kHitButton), GameScene::ActResult::Acted);
    EXPECT_EQ(table->act(kHitButton), GameScene::ActResult::Hidden);
    EXPECT_TRUE(table->view().busy);
    runFor(0.2);
    EXPECT_EQ(table->act(kStandButton), GameScene::ActResult::Hidden);
    EXPECT_EQ(table->act(kHintButton), GameScene::ActResult::Busy);
    EXPECT_FALSE(table->getHintGlow()->isVisible());
    runFor(2);
    EXPECT_EQ(values(first(0)), std::vector<int>({10, 2, 3}));
    EXPECT_EQ(first(0)->getStatus(), kCardStatusNone);

    // A finger's tap on stand waits its 0.3 s; a direct stand in the meantime spends it, so the
    // next seat's hand is not closed by the tap that was aimed at this one.
    tapAt(centreOf(table->getActionButton(kStandButton)));
    runFor(0.1);
    EXPECT_EQ(table->act(kStandButton), GameScene::ActResult::Acted);
    runFor(2);
    const TableView view = table->view();
    EXPECT_EQ(view.phase, TableView::Phase::HandTurn);
    EXPECT_EQ(view.currentSeat, 1);
    ASSERT_NE(view.current(), nullptr);
    EXPECT_EQ(view.current()->total, 16);
    EXPECT_EQ(view.current()->status, kCardStatusNone);
    EXPECT_TRUE(view.offers(kStandButton));
}

// The exit sequence announces itself; the running table hears it and closes its accounts: the
// stake on a circle never dealt goes back, and the record says the deal ended so.
TEST_F(GameSceneRecordTest, TheGameExitingClosesTheRunningTablesAccounts) {
    openTable(5000);
    DealRecorder record;
    table->addDealObserver(&record);
    tapCircle(1, 2);
    ASSERT_EQ(balance(), 4980u);
    GameApp::exitSequence();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("total_chips"), "5000");
    EXPECT_EQ(record.steps, std::vector<std::string>({"interrupted 3 20"}));
    table->removeDealObserver(&record);
}
