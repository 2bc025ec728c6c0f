/*
 * Plays blackjack deals on a real table scene with scripted cards, simulated taps and simulated
 * time, then checks the coins, hand results, phases, buttons, sounds and stored counters they
 * leave behind. A typical test opens a table, picks a chip, taps circles to stake, stacks the
 * shoe, presses deal and then acts. The stack has to come before the press that deals, and its
 * order is the deal order: staked seats, up card, staked seats again, hole card, later draws. The
 * last tests drop the script and tap at random from seeded generators, looking for stuck deals and
 * for coins that don't add up.
 */
#include "table/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "classes/table/TableSceneFixture.h"

using Phase = GameScene::Phase;

namespace {
// The buttons of a fresh two-card hand, in the order shownButtons() reports them. Comparisons
// against it are exact, so they also prove that split is not offered. Where a pair is dealt, the
// tests ask for the split button separately.
const std::vector<int> kFirstDecision = {kStandButton, kHitButton, kSurrenderButton, kDoubleButton,
                                         kHintButton};
// Besides being compared with the shown buttons, this list is what EveryCoinIsAccountedFor draws
// its next step from. That test expects each entry either to stake and deal at once or to clear
// the table for betting.
const std::vector<int> kAfterDeal = {kRebetButton, kRebetDoubleButton, kNewGameButton};
}  // namespace

class GameSceneTest : public TableSceneFixture {};

// Nothing is selected or staked here, so the test pins the opening state that the other tests
// build on: the 10 chip is active and only deal and clear bets are shown.
TEST_F(GameSceneTest, OpensForBettingWithTheSmallestChipSelected) {
    openTable(5000);
    EXPECT_EQ(table->getPhase(), Phase::Betting);
    EXPECT_EQ(shownButtons(), std::vector<int>({kDealButton, kClearBetsButton}));
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedChipValue(), 10);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("current_scene_code"), 10003);
    ASSERT_EQ(table->getChipSet().size(), 4u);

    // A deal without a stake only shows the note on the centre seat.
    press(kDealButton, 0.5);
    EXPECT_EQ(table->getPhase(), Phase::Betting);
    EXPECT_EQ(first(1)->getNoteLabel()->getText(), GameScene::kNoStakeNote);
    // The refused deal must not count as a game: the counter is raised for dealt seats, one each,
    // as the three-seat test shows with 3.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("total_games_played"), 0);
}

// The seat gets 10 and 9, the dealer 7 and 6, so a stand on 19 makes the dealer draw the king: 13
// + 10 = 23, a bust. The stake of 100 leaves 4900 and the win returns 200, which gives 5100.
TEST_F(GameSceneTest, OneSeatIsDealtAroundTheDealerAndPaidWhenHeBusts) {
    openTable(5000);
    selectChip(100);
    tapCircle(2);
    EXPECT_EQ(balance(), 4900u);
    stack({"10S", "7H", "9D", "6C", "KD"});
    press(kDealButton, 2.5);

    EXPECT_EQ(values(first(2)), std::vector<int>({10, 9}));
    EXPECT_EQ(values(dealer()), std::vector<int>({7, 6}));
    EXPECT_EQ(first(0)->getCardCount(), 0);
    EXPECT_EQ(first(1)->getCardCount(), 0);
    EXPECT_FALSE(holeCardShown());
    EXPECT_EQ(table->getPhase(), Phase::PlayerTurns);
    EXPECT_EQ(shownButtons(), kFirstDecision);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("last_bet_amt"), "100");
    EXPECT_EQ(soundsPlayed("card_deal.mp3"), 1u);

    press(kStandButton, 3);
    // values() lists card ranks, not blackjack points: the king reads 13 here although it counts
    // 10 towards the dealer's 23. An ace reads 1 in the same way.
    EXPECT_EQ(values(dealer()), std::vector<int>({7, 6, 13}));
    EXPECT_EQ(dealer()->getStatus(), kCardStatusBust);
    EXPECT_EQ(first(2)->getStatus(), kCardStatusWin);
    EXPECT_EQ(balance(), 5100u);
    EXPECT_EQ(table->getLastPayout(), 200u);
    EXPECT_EQ(shownButtons(), kAfterDeal);
    EXPECT_EQ(table->getBalanceLabel()->getText(), "5,100");
    // A second after the settlement a player with few wins is offered an interstitial.
    EXPECT_EQ(logged("showAdvertisement(10003)"), 1u);
}

// The hands end at 17, 18 and 8 + 3 + 5 = 16 against the dealer's 18. Only the push returns its
// 100, so 5000 - 300 + 100 = 4800, and the last payout is that returned stake.
TEST_F(GameSceneTest, ThreeSeatsPlayFromTheRightAndTheDealerStandsOnEighteen) {
    openTable(5000);
    selectChip(100);
    for (int s = 0; s < 3; ++s) tapCircle(s);
    // Seats 0, 1, 2, up card, seats again, hole card; then seat 2's hit.
    stack({"10S", "9H", "8D", "10C", "7S", "9C", "3D", "8H", "5C"});
    press(kDealButton, 4);
    EXPECT_EQ(values(first(0)), std::vector<int>({10, 7}));
    EXPECT_EQ(values(first(1)), std::vector<int>({9, 9}));
    EXPECT_EQ(values(first(2)), std::vector<int>({8, 3}));
    EXPECT_EQ(values(dealer()), std::vector<int>({10, 8}));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("total_games_played"), 3);

    EXPECT_EQ(table->getCurrentSeat(), 0);
    press(kStandButton);
    EXPECT_EQ(table->getCurrentSeat(), 1);
    // A pair of nines on a fresh seat may split.
    EXPECT_TRUE(table->getPlayingMenuItemVisible(kSplitButton));
    press(kStandButton);
    EXPECT_EQ(table->getCurrentSeat(), 2);
    EXPECT_FALSE(table->getPlayingMenuItemVisible(kSplitButton));
    press(kHitButton);
    EXPECT_EQ(values(first(2)), std::vector<int>({8, 3, 5}));
    // Surrender and double belong to the first decision; once the hand has drawn a third card they
    // are gone, while the hint stays.
    EXPECT_EQ(shownButtons(), std::vector<int>({kStandButton, kHitButton, kHintButton}));
    press(kStandButton, 3);

    EXPECT_EQ(first(0)->getStatus(), kCardStatusLose);
    EXPECT_EQ(first(1)->getStatus(), kCardStatusPush);
    EXPECT_EQ(first(2)->getStatus(), kCardStatusLose);
    EXPECT_EQ(balance(), 4800u);
    EXPECT_EQ(table->getLastPayout(), 100u);
    EXPECT_EQ(shownButtons(), kAfterDeal);
}

// The two cards drawn after the split go to the second hand first (3S) and then to the first hand
// (KH), so a script for a split must list them in that order. The final hands are 18 and 20
// against 17: two stakes of 100 taken, 400 paid, 5200 in the end.
TEST_F(GameSceneTest, SplitEightsPlaysTheFirstHandBeforeTheSecond) {
    openTable(5000);
    selectChip(100);
    tapCircle(1);
    stack({"8S", "9H", "8D", "8C", "3S", "KH", "9D"});
    press(kDealButton, 2.5);
    EXPECT_TRUE(table->getPlayingMenuItemVisible(kSplitButton));

    press(kSplitButton, 2.5);
    // The second hand took its card first.
    EXPECT_EQ(values(second(1)), std::vector<int>({8, 3}));
    EXPECT_EQ(values(first(1)), std::vector<int>({8, 13}));
    EXPECT_EQ(balance(), 4800u);
    // The order of play is the reverse of the order of drawing: the second hand already has its
    // card, yet the first hand acts first.
    EXPECT_EQ(table->getCurrentHand(), first(1));
    EXPECT_EQ(shownButtons(), kFirstDecision);  // set 5 with the hint still up

    press(kStandButton);
    EXPECT_EQ(table->getCurrentHand(), second(1));
    press(kHitButton);
    EXPECT_EQ(values(second(1)), std::vector<int>({8, 3, 9}));
    EXPECT_EQ(values(first(1)), std::vector<int>({8, 13}));
    press(kStandButton, 3);

    EXPECT_EQ(values(dealer()), std::vector<int>({9, 8}));
    EXPECT_EQ(first(1)->getStatus(), kCardStatusWin);
    EXPECT_EQ(second(1)->getStatus(), kCardStatusWin);
    EXPECT_EQ(balance(), 5200u);
    EXPECT_EQ(table->getLastPayout(), 400u);
}

// The first hand becomes ace and king, the second ace and five. The end balance tells the two pay
// rates apart: 200 taken and 200 paid for a plain win gives 5000, where a blackjack's 250 would
// give 5050.
TEST_F(GameSceneTest, SplitAcesThatDrawAKingPassTheTurnToTheSecondHand) {
    openTable(5000);
    selectChip(100);
    tapCircle(0);
    stack({"AS", "7H", "AD", "10C", "5S", "KH"});
    press(kDealButton, 2.5);
    press(kSplitButton, 2.5);
    EXPECT_EQ(values(first(0)), std::vector<int>({1, 13}));
    // 21 on a split hand is no blackjack: the turn moves on at once.
    EXPECT_EQ(table->getCurrentHand(), second(0));
    // The 21 is not settled when the turn moves on. Its status stays open until the dealer has
    // played, and only then becomes a win.
    EXPECT_EQ(first(0)->getStatus(), kCardStatusNone);
    press(kStandButton, 3);
    EXPECT_EQ(first(0)->getStatus(), kCardStatusWin);  // 21 against 17, paid 1:1
    EXPECT_EQ(second(0)->getStatus(), kCardStatusLose);
    EXPECT_EQ(balance(), 5000u);
}

// The stake of 100 leaves 9 of the 109 coins, too few for the second 100 a double needs. The
// refused double must take nothing and draw nothing, but it does withdraw double and surrender for
// this hand.
TEST_F(GameSceneTest, DoubleWithoutTheCoinsLeavesHitAndStand) {
    openTable(109);
    selectChip(100);
    tapCircle(0);
    ASSERT_EQ(balance(), 9u);
    stack({"6S", "7H", "5D", "10C", "4S"});
    press(kDealButton, 2.5);
    press(kDoubleButton, 1);
    EXPECT_EQ(shownButtons(), std::vector<int>({kStandButton, kHitButton, kHintButton}));
    EXPECT_EQ(first(0)->getNoteLabel()->getText(), GameScene::kNoBalanceNote);
    EXPECT_EQ(logged("openBuyCoinsLayer kind = 157"), 1u);
    // The out-of-credits store is open over the table until the player closes it.
    EXPECT_TRUE(table->isStoreOpen());
    // The store has to be closed before the test can go on tapping the table beneath it. The
    // result is checked because a false here would mean that no popup was open.
    EXPECT_TRUE(closeCommercePopups());
    EXPECT_FALSE(table->isStoreOpen());
    EXPECT_EQ(balance(), 9u);
    EXPECT_EQ(values(first(0)), std::vector<int>({6, 5}));

    // The deal still goes on: a hit to 15 and a stand lose against 17.
    press(kHitButton);
    press(kStandButton, 3);
    EXPECT_EQ(table->getPhase(), Phase::Settled);
    EXPECT_EQ(shownButtons(), kAfterDeal);
}

// Two chips of 100 leave 4800, and half the stake brings the balance to 4900. The bet label drops
// to the half that is lost.
TEST_F(GameSceneTest, SurrenderGivesHalfOfTwoHundredBackAndEndsTheDeal) {
    betTaskToday();
    openTable(5000);
    selectChip(100);
    tapCircle(0, 2);
    stack({"10S", "9H", "6D", "8C"});
    press(kDealButton, 2.5);
    press(kSurrenderButton, 2);
    EXPECT_EQ(first(0)->getStatus(), kCardStatusSurrender);
    EXPECT_EQ(balance(), 4900u);
    EXPECT_EQ(first(0)->getBetLabel()->getText(), "100");
    // The dealer pushes the returned half across the felt.
    EXPECT_FALSE(dealer()->getSurrenderChips().empty());
    // Nothing is left to play for: the hole card stays down and an interstitial is asked for.
    EXPECT_FALSE(holeCardShown());
    EXPECT_EQ(dealer()->getCardCount(), 2);
    EXPECT_EQ(shownButtons(), kAfterDeal);
    EXPECT_EQ(logged("showAdvertisement(10003)"), 1u);
    // The day's bet counter takes the whole 200 that was staked; the 100 handed back by the
    // surrender is not subtracted.
    EXPECT_EQ(UserDefaultsClass::getInstance()->getDailyCounters().coinsBet, 200);
}

// Seat 0 draws a king to 16 and seat 2 a queen to 15, so they bust with 26 and 25. The dealer
// holds 7 + 9 = 16, a total that would need another card if he played his hand.
TEST_F(GameSceneTest, EveryHandBustingLeavesTheHoleCardDown) {
    openTable(5000);
    selectChip(100);
    tapCircle(0);
    tapCircle(2);
    stack({"10S", "10D", "7H", "6D", "5C", "9C", "KD", "QS"});
    press(kDealButton, 3.5);
    // Seat 1 holds no stake: it is skipped in both passes.
    EXPECT_EQ(values(first(0)), std::vector<int>({10, 6}));
    EXPECT_EQ(values(first(2)), std::vector<int>({10, 5}));
    EXPECT_EQ(values(dealer()), std::vector<int>({7, 9}));
    EXPECT_EQ(first(1)->getCardCount(), 0);
    press(kHitButton);
    EXPECT_EQ(first(0)->getStatus(), kCardStatusBust);
    EXPECT_EQ(table->getCurrentSeat(), 2);
    press(kHitButton, 2);
    EXPECT_EQ(first(2)->getStatus(), kCardStatusBust);
    EXPECT_FALSE(holeCardShown());
    // Still two cards on 16 shows that the dealer's turn was skipped, since no hand was left to
    // compare with his.
    EXPECT_EQ(dealer()->getCardCount(), 2);
    EXPECT_EQ(balance(), 4800u);
    EXPECT_EQ(shownButtons(), kAfterDeal);
    EXPECT_EQ(logged("showAdvertisement(10003)"), 1u);
    EXPECT_EQ(soundsPlayed("collectCoins.mp3"), 0u);
}

// Each row opens its own table with the same player cards, 10 and 5, under a dealer's ace; only
// the stake and the hole card differ. In the first, 5000 - 100 - 50 + 150 = 5000. In the second,
// 5000 - 150 - 75 = 4775 and nothing comes back.
TEST_F(GameSceneTest, InsuranceIsHalfTheStakeAndPaysThreeTimesItsCost) {
    struct Case {
        uint64_t chips100, chips50;  // the stake
        const char* hole;
        uint64_t afterInsurance, finalBalance;
        bool dealerBlackjack;
    } cases[] = {
        {1, 0, "KC", 4850, 5000, true},   // 100: costs 50, pays 150 with the stake lost
        {1, 1, "6C", 4775, 4775, false},  // 150: costs 75; the deal goes on, the 15 stands and loses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hole);
        openTable(5000);
        selectChip(100);
        tapCircle(0, int(c.chips100));
        selectChip(50);
        // The first row passes a count of 0 here, which places no chip, so its stake stays at 100.
        tapCircle(0, int(c.chips50));
        // The last 10D matters only in the second row: ace and six make 17, and with the ten added
        // they still make 17. The seat's 15 therefore loses whether or not the dealer draws on a
        // soft 17.
        stack({"10S", "AH", "5D", c.hole, "10D"});
        press(kDealButton, 2.5);
        EXPECT_EQ(table->getPhase(), Phase::Insurance);
        EXPECT_EQ(shownButtons(), std::vector<int>({kDeclineButton, kInsuranceButton, kDeclineAllButton}));
        press(kInsuranceButton, 2);
        // The choice records the seat's answer: 1 for insurance bought, 2 for declined, 3 for even
        // money, and 0 while the seat has not answered.
        EXPECT_EQ(first(0)->getInsuranceChoice(), 1);
        if (c.dealerBlackjack) {
            EXPECT_TRUE(holeCardShown());
            EXPECT_EQ(first(0)->getStatus(), kCardStatusLose);
            EXPECT_EQ(dealer()->getStatus(), kCardStatusBlackjack);
            EXPECT_EQ(table->getLastPayout(), 150u);
            EXPECT_EQ(shownButtons(), kAfterDeal);
        } else {
            // The balance between the purchase and the settlement can be seen only in this branch.
            // With a dealer blackjack the payout has already arrived by the time the press
            // returns.
            EXPECT_EQ(balance(), c.afterInsurance);
            EXPECT_EQ(shownButtons(), kFirstDecision);
            EXPECT_TRUE(first(0)->getInsuranceChips().empty());  // gone half a second after the offer
            press(kStandButton, 3);
        }
        EXPECT_EQ(balance(), c.finalBalance);
        // The scene's director and the player data are singletons. Both are destroyed at the end
        // of a pass so that the next openTable() starts from new ones instead of the table just
        // played.
        engine::Director::destroyInstance();
        DataModel::destroyInstance();
    }
}

// Even money costs seat 0 a second 100 and makes its stake 200: 5000 - 200 - 100 = 4700. The
// dealer's ace and nine beat seat 1's 17, and seat 0 is paid 2 x 200, giving 5100.
TEST_F(GameSceneTest, EvenMoneyPaysTheDoubledStakeAndRebetRepeatsThePlacedOne) {
    openTable(5000);
    selectChip(100);
    tapCircle(0);
    tapCircle(1);
    stack({"AS", "10H", "AC", "KD", "7S", "9C"});
    press(kDealButton, 3.5);
    // Seat 0 holds a blackjack: even money first, then the insurance offer to seat 1.
    EXPECT_EQ(shownButtons(), std::vector<int>({kDeclineButton, kEvenMoneyButton}));
    press(kEvenMoneyButton, 1);
    EXPECT_EQ(balance(), 4700u);
    EXPECT_EQ(first(0)->getBetAmount(), 200u);
    EXPECT_EQ(first(0)->getBetLabel()->getText(), "200");
    EXPECT_EQ(shownButtons(), std::vector<int>({kDeclineButton, kInsuranceButton, kDeclineAllButton}));
    press(kDeclineButton, 1);
    // No dealer blackjack: seat 0 waits for its pay, seat 1 plays.
    EXPECT_EQ(table->getCurrentSeat(), 1);
    EXPECT_EQ(shownButtons(), kFirstDecision);
    press(kStandButton, 3);
    EXPECT_EQ(first(1)->getStatus(), kCardStatusLose);
    EXPECT_EQ(balance(), 5100u);  // 400 for the even-money blackjack
    EXPECT_EQ(table->getLastPayout(), 400u);

    stack({"9S", "9H", "10C", "8D", "8S", "10D"});
    press(kRebetButton, 5);
    // The seat's bet amount was 200 when the last deal ended. The rebet goes back to the 100
    // placed on the circle, otherwise even money would raise every later stake.
    EXPECT_EQ(first(0)->getBetAmount(), 100u);
    EXPECT_EQ(first(1)->getBetAmount(), 100u);
    EXPECT_EQ(balance(), 4900u);
    EXPECT_EQ(table->getPhase(), Phase::PlayerTurns);
    EXPECT_EQ(soundsPlayed("card_deal.mp3"), 1u);  // a rebet deals without the deal sound
}

// The ten-valued queen is the up card and the ace lies underneath, so the deal runs from the deal
// button to its settlement without another press. Seat 0's 15 loses and seat 1's ace and king gets
// 100 back: 5000 - 200 + 100 = 4900.
TEST_F(GameSceneTest, DealerBlackjackUnderAQueenEndsTheDealAtOnce) {
    openTable(5000);
    selectChip(100);
    tapCircle(0);
    tapCircle(1);
    stack({"10S", "AH", "QD", "5C", "KS", "AC"});
    press(kDealButton, 4);
    EXPECT_TRUE(holeCardShown());
    EXPECT_EQ(dealer()->getStatus(), kCardStatusBlackjack);
    EXPECT_EQ(first(0)->getStatus(), kCardStatusLose);
    // Blackjack against blackjack: a push, the stake comes back.
    EXPECT_EQ(first(1)->getStatusLabel()->getText(), "PUSH");
    EXPECT_EQ(balance(), 4900u);
    EXPECT_EQ(shownButtons(), kAfterDeal);
    EXPECT_EQ(table->getPhase(), Phase::Settled);
}

// A ten and a king count the same but lead to different endings: under the king the hole card is
// turned, under the ten it stays down. The hole card is a seven in both rows, so the dealer has 17
// and the pay is equal: 5000 - 200 + 500 = 5300.
TEST_F(GameSceneTest, AllBlackjacksSettleWithoutATurnUnlessAFaceCardShows) {
    struct Case {
        const char* up;
        bool holeTurned;
    } cases[] = {{"10H", false}, {"KH", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.up);
        openTable(5000);
        selectChip(100);
        tapCircle(0);
        tapCircle(2);
        stack({"AS", "KD", c.up, "QS", "AD", "7C"});
        press(kDealButton, 4);
        EXPECT_EQ(holeCardShown(), c.holeTurned);
        EXPECT_EQ(dealer()->getCardCount(), 2);
        EXPECT_EQ(first(0)->getStatus(), kCardStatusBlackjack);
        EXPECT_EQ(balance(), 5300u);  // two blackjacks of 100 pay 250 each
        EXPECT_EQ(table->getLastPayout(), 500u);
        EXPECT_EQ(shownButtons(), kAfterDeal);
        engine::Director::destroyInstance();
        DataModel::destroyInstance();
    }
}

// Losing 16 against 18 leaves 50 of the 150 coins. The rebet of 100 is then cut to those 50
// instead of being refused, and the deal starts with an empty balance.
TEST_F(GameSceneTest, RebetStakesTheWholeBalanceWhenItIsShort) {
    openTable(150);
    selectChip(100);
    tapCircle(0);
    stack({"10S", "10H", "6D", "8C"});
    press(kDealButton, 2.5);
    press(kStandButton, 3);
    ASSERT_EQ(balance(), 50u);
    stack({"9S", "10C", "8D", "7S"});
    press(kRebetButton, 4);
    EXPECT_EQ(first(0)->getBetAmount(), 50u);
    EXPECT_EQ(balance(), 0u);
    EXPECT_EQ(values(first(0)), std::vector<int>({9, 8}));
    EXPECT_EQ(table->getPhase(), Phase::PlayerTurns);
}

// Six chips make 600, and twice that would be 1200. The stake is cut to 1000 and only this amount
// is taken: 4400 - 1000 = 3400.
TEST_F(GameSceneTest, RebetTwiceStopsAtTheTableMaximum) {
    openTable(5000);
    selectChip(100);
    tapCircle(0, 6);
    stack({"10S", "10H", "6D", "8C"});
    press(kDealButton, 2.5);
    press(kStandButton, 3);
    ASSERT_EQ(balance(), 4400u);
    stack({"9S", "10C", "8D", "7S"});
    press(kRebetDoubleButton, 4);
    EXPECT_EQ(first(0)->getBetAmount(), 1000u);
    EXPECT_EQ(balance(), 3400u);
}

// Covers both ways back to empty circles. Clear bets returns all four chips before a deal, so the
// balance is 5000 again; new game after a settled deal removes cards and stakes and brings the
// chips back.
TEST_F(GameSceneTest, NewGameAndClearBetsReturnToBetting) {
    openTable(5000);
    selectChip(100);
    tapCircle(0, 3);
    tapCircle(2);
    press(kClearBetsButton, 0.5);
    EXPECT_EQ(balance(), 5000u);
    EXPECT_EQ(first(0)->getBetAmount(), 0u);
    EXPECT_EQ(shownButtons(), std::vector<int>({kDealButton, kClearBetsButton}));

    tapCircle(1);
    stack({"10S", "10H", "6D", "8C"});
    press(kDealButton, 2.5);
    press(kStandButton, 3);
    press(kNewGameButton, 2);
    EXPECT_EQ(table->getPhase(), Phase::Betting);
    EXPECT_EQ(first(1)->getBetAmount(), 0u);
    EXPECT_EQ(first(1)->getCardCount(), 0);
    EXPECT_EQ(dealer()->getCardCount(), 0);
    EXPECT_TRUE(table->getChipSet().front()->isVisible());
    EXPECT_EQ(shownButtons(), std::vector<int>({kDealButton, kClearBetsButton}));
}

// Taps go straight to tapAt() with 0.1 s between them, because press() would let the first handler
// finish. Each pair must leave the trace of one action: one card, one dealer turn, one debit.
TEST_F(GameSceneTest, QuickSecondTapsRunOneHandler) {
    openTable(5000);
    selectChip(100);
    tapCircle(0);
    tapCircle(1);
    stack({"AS", "10H", "9C", "KD", "7S", "8D", "3C"});
    press(kDealButton, 3.5);
    ASSERT_EQ(table->getCurrentSeat(), 1);  // seat 0's blackjack waits

    // Hit tapped twice before its handler ran: one card.
    CardoriaKey* hit = table->getActionButton(kHitButton);
    tapAt(centreOf(hit));
    runFor(0.1);
    tapAt(centreOf(hit));
    runFor(2);
    EXPECT_EQ(values(first(1)), std::vector<int>({10, 7, 3}));

    // Stand tapped twice: one dealer turn, the blackjack paid once.
    CardoriaKey* stand = table->getActionButton(kStandButton);
    tapAt(centreOf(stand));
    runFor(0.1);
    tapAt(centreOf(stand));
    runFor(4);
    EXPECT_EQ(values(dealer()), std::vector<int>({9, 8}));
    EXPECT_EQ(first(0)->getStatus(), kCardStatusBlackjack);
    EXPECT_EQ(first(1)->getStatus(), kCardStatusWin);
    // Seat 0's blackjack pays 250 and seat 1's 10 + 7 + 3 = 20 beats 17 for 200, which gives 5250.
    // A second dealer turn or a second settlement would show up as a larger sum.
    EXPECT_EQ(balance(), 5000u - 200u + 250u + 200u);
    EXPECT_EQ(shownButtons(), kAfterDeal);

    // Rebet tapped twice debits once.
    stack({"9S", "10C", "5H", "8D", "8S", "7C"});
    CardoriaKey* rebet = table->getActionButton(kRebetButton);
    tapAt(centreOf(rebet));
    runFor(0.1);
    tapAt(centreOf(rebet));
    runFor(5);
    // The new deal is still waiting for the player, so the two stakes of 100 are the only change:
    // 5050. A second debit would leave 4850.
    EXPECT_EQ(balance(), 5250u - 200u);
}

// A tap on another button while the first tap's handler waits is spent with it: it was meant for
// the hand the first tap closed, and must not act on the next seat's hand.
TEST_F(GameSceneTest, ASecondButtonTappedBeforeTheFirstActsChangesNothing) {
    // Each of the three buttons would mark seat 1's hand in its own way: hit adds a third card,
    // double takes the balance from 4800 to 4700, and surrender gives 50 back and sets a status.
    // The checks below cover all three.
    for (int second : {int(kHitButton), int(kDoubleButton), int(kSurrenderButton)}) {
        SCOPED_TRACE(second);
        openTable(5000);
        selectChip(100);
        tapCircle(0);
        tapCircle(1);
        stack({"10S", "10H", "9C", "7D", "6S", "8D", "5C", "4H"});
        press(kDealButton, 3.5);
        ASSERT_EQ(table->getCurrentSeat(), 0);
        tapAt(centreOf(table->getActionButton(kStandButton)));
        runFor(0.1);
        tapAt(centreOf(table->getActionButton(second)));
        runFor(2);
        EXPECT_EQ(table->getCurrentSeat(), 1);
        EXPECT_EQ(values(first(1)), std::vector<int>({10, 6}));
        EXPECT_EQ(first(1)->getStatus(), kCardStatusNone);
        EXPECT_EQ(balance(), 4800u);
        EXPECT_EQ(shownButtons(),
                  std::vector<int>({kStandButton, kHitButton, kSurrenderButton, kDoubleButton, kHintButton}));
        engine::Director::destroyInstance();
        DataModel::destroyInstance();
    }
}

// The first hand stands on 8 + 10 = 18 and the second gives up on 8 + 3 = 11. The surrender
// returns half of one hand's 100, so the balance ends at 5050.
TEST_F(GameSceneTest, SurrenderAfterASplitGivesUpOnlyTheSecondHand) {
    betTaskToday();
    openTable(5000);
    selectChip(100);
    tapCircle(0);
    stack({"8S", "9H", "8D", "8C", "3S", "KH"});
    press(kDealButton, 2.5);
    press(kSplitButton, 2.5);
    press(kStandButton);
    // Without this check a surrender pressed too early would hit the first hand, and the sums
    // below would fail with no hint of the reason.
    ASSERT_EQ(table->getCurrentHand(), second(0));
    press(kSurrenderButton, 4);
    EXPECT_EQ(second(0)->getStatus(), kCardStatusSurrender);
    // The first hand stood on 18 and is compared with the dealer's 17.
    EXPECT_EQ(first(0)->getStatus(), kCardStatusWin);
    EXPECT_EQ(balance(), 5000u - 200u + 50u + 200u);
    // The label counts up what the dealer's turn paid, not the surrendered half again.
    EXPECT_EQ(table->getLastPayout(), 200u);
    // The day's coins-bet task records the seat's stake once for the deal.
    EXPECT_EQ(UserDefaultsClass::getInstance()->getDailyCounters().coinsBet, 100);
}

// The label runs up to a balance that was already changed; the animation itself moves no coins.
// The amounts cover nothing to count, a very small step and a large one.
TEST_F(GameSceneTest, CountUpEndsOnTheBalanceAndTheRefreshGoesOn) {
    for (uint64_t amount : {uint64_t(0), uint64_t(5), uint64_t(1'000'000)}) {
        SCOPED_TRACE(amount);
        openTable(5000);
        // Sounds are compared as a difference, so whatever played while the table opened does not
        // count. An amount of zero must stay silent.
        const size_t coinsSounds = soundsPlayed("collectCoins.mp3");
        DataModel::sharedDataModel()->updateUserTotalAmount(amount, DataModel::kAddAmount,
                                                            BalanceReason::Purchase);
        table->coinsIncrementAnimation(amount);
        runFor(1.5);
        EXPECT_EQ(table->getBalanceLabel()->getText(), DataModel::getNumString(5000 + amount));
        EXPECT_EQ(soundsPlayed("collectCoins.mp3") - coinsSounds, amount ? 1u : 0u);
        // The periodic refresh runs again afterwards.
        DataModel::sharedDataModel()->updateUserTotalAmount(7, DataModel::kAddAmount,
                                                            BalanceReason::Purchase);
        // The 7 coins are added without an animation, so the label can reach the new sum only
        // through the periodic refresh. A count-up that left the refresh stopped would fail here.
        runFor(0.6);
        EXPECT_EQ(table->getBalanceLabel()->getText(), DataModel::getNumString(5007 + amount));
        engine::Director::destroyInstance();
        DataModel::destroyInstance();
    }
}

// Seat 0 has 18 and seat 1 has 18, both open. If the second tap closed seat 1's hand too, the
// dealer's turn would begin and the phase would no longer be the players'.
TEST_F(GameSceneTest, StandTappedTwiceClosesOnlyTheHandUnderTheArrow) {
    openTable(5000);
    selectChip(100);
    tapCircle(0);
    tapCircle(1);
    stack({"10S", "10H", "9C", "7D", "8S", "8D"});
    press(kDealButton, 3.5);
    ASSERT_EQ(table->getCurrentSeat(), 0);
    // The first handler shows stand again for seat 1 before the second tap's time comes.
    CardoriaKey* stand = table->getActionButton(kStandButton);
    tapAt(centreOf(stand));
    runFor(0.1);
    tapAt(centreOf(stand));
    runFor(1);
    EXPECT_EQ(table->getCurrentSeat(), 1);
    EXPECT_EQ(table->getPhase(), Phase::PlayerTurns);
    // The button must also be back at its normal size, not left in the size a tap gives it.
    EXPECT_EQ(stand->getScale(), stand->getBaseScale());
}

// A seat with two hands, one of them holding three cards, needs more room once the players are
// done. All hands and the dealer shrink to 0.94, then stay moved and small until the next deal.
TEST_F(GameSceneTest, MakingRoomShrinksEveryHandAfterASplit) {
    openTable(5000);
    selectChip(100);
    tapCircle(1);
    stack({"8S", "9H", "8D", "8C", "3S", "KH", "2D"});
    press(kDealButton, 2.5);
    press(kSplitButton, 2.5);
    press(kStandButton);
    press(kHitButton);  // the second hand holds three cards: m = 3
    press(kStandButton, 0.4);
    EXPECT_FLOAT_EQ(first(1)->getScale(), 0.94f);
    EXPECT_FLOAT_EQ(first(0)->getScale(), 0.94f);  // every seat's hands, dealt or not
    EXPECT_FLOAT_EQ(second(1)->getScale(), 0.94f);
    EXPECT_FLOAT_EQ(dealer()->getScale(), 0.94f);
    runFor(3);
    // Scaling to 0.94 frees 6 % of the 1024 x 768 area; half of that is 30.72 across and 23.04
    // down. The expected shifts are multiples of these: seat 0 moves by two dx, the dealer by one.
    const float dx = 1024 * 0.06f / 2, dy = 768 * 0.06f / 2;
    EXPECT_NEAR(first(0)->getPositionX(), 2 * dx, 0.01);
    EXPECT_NEAR(first(1)->getPositionY(), dy, 0.01);
    EXPECT_NEAR(dealer()->getPositionX(), dx, 0.01);
    // The next deal puts everything back.
    stack({"10S", "9H", "8D", "8C"});
    press(kRebetButton, 4);
    EXPECT_FLOAT_EQ(first(1)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(dealer()->getScale(), 1.0f);
    EXPECT_EQ(dealer()->getPosition(), engine::Vec2::ZERO);
}

// The same table is left twice in a row and then played on, so the accounts can be closed again at
// any stage. Stakes not yet dealt come back as the returned sum, 300; a dealt stake returns 0 and
// adds one unfinished game.
TEST_F(GameSceneTest, LeavingRefundsUndealtStakesOnceAndCountsUnfinishedHands) {
    openTable(5000);
    selectChip(100);
    tapCircle(1, 3);
    ASSERT_EQ(balance(), 4700u);
    EXPECT_EQ(table->collectCurrentTimeTableAmount(), 300u);
    EXPECT_EQ(balance(), 5000u);
    EXPECT_EQ(table->collectCurrentTimeTableAmount(), 0u);  // once
    EXPECT_EQ(balance(), 5000u);

    // In the middle of a deal the dealt hand is forfeited and counted as unfinished.
    tapCircle(0);
    stack({"10S", "9H", "6D", "8C"});
    press(kDealButton, 2.5);
    EXPECT_EQ(table->collectCurrentTimeTableAmount(), 0u);
    EXPECT_EQ(balance(), 4900u);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("uncomplete_games"), 1);
}

// One key does two things depending on the menu: the first press only closes it and keeps the
// table running, the second leaves. The scene gets two frames to change before its tag is read.
TEST_F(GameSceneTest, BackKeyClosesTheSideMenuFirstThenLeavesWithTheStakes) {
    openTable(5000);
    selectChip(100);
    tapCircle(2);
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    ASSERT_NO_FATAL_FAILURE(openSideMenu());
    ASSERT_TRUE(table->isSideMenuOpen());
    EXPECT_TRUE(table->getSideMenuPanel()->isVisible());

    events->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    runFrames(1);
    EXPECT_FALSE(table->isSideMenuOpen());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getTag(), GameScene::kTag);

    events->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    runFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getTag(), 10002);
    EXPECT_EQ(balance(), 5000u);  // the stake on the undealt circle came back
}

// The 90 stored wins are written before the table opens, and three winning deals at the largest
// chip follow. The first two settlements offer the store; the third, past the limit of two, asks
// for an interstitial instead.
TEST_F(GameSceneTest, AfterManyWinsABigStakeOffersTheStoreTwiceALaunch) {
    engine::UserDefault::getInstance()->setIntegerForKey("total_games_win", 90);
    openTable(5000);
    selectChip(100);  // the low table's largest chip
    tapCircle(0);
    for (int deal = 0; deal < 3; ++deal) {
        stack({"10S", "9H", "10D", "8C"});  // 20 beats 17
        // Only the first deal starts from a staked circle. The later ones use rebet, which places
        // the same 100 and deals by itself.
        press(deal == 0 ? kDealButton : kRebetButton, 4.5);
        press(kStandButton, 3);
        ASSERT_EQ(first(0)->getStatus(), kCardStatusWin);
        runFor(1);
    }
    EXPECT_EQ(logged("openBuyCoinsLayer kind = 158"), 2u);
    EXPECT_EQ(logged("showAdvertisement(10003)"), 1u);
    EXPECT_EQ(DataModel::sharedDataModel()->getBuyOfferShownCount(), 2);
    EXPECT_FALSE(table->isStoreOpen());
}

// The normal scale is measured on a table with a short balance, which is then destroyed. The
// second balance needs 64 bits, as it is above the 32-bit limit of about 4.29 billion.
TEST_F(GameSceneTest, ALongBalanceShrinksItsLabelOnce) {
    openTable(5000);
    const float normal = table->getBalanceLabel()->getScale();
    engine::Director::destroyInstance();
    DataModel::destroyInstance();

    openTable(10'000'000'000ULL);
    runFor(0.6);
    EXPECT_EQ(table->getBalanceLabel()->getText(), "10,000,000,000");
    EXPECT_FLOAT_EQ(table->getBalanceLabel()->getScale(), normal * 0.63f);
    selectChip(100);
    tapCircle(0);
    runFor(0.6);
    EXPECT_EQ(table->getBalanceLabel()->getText(), "9,999,999,900");  // 13 characters: it stays small
    // Comparing with the same 0.63 again shows that later refreshes do not multiply the scale once
    // more; a second reduction would give about 0.4 of the normal size.
    EXPECT_FLOAT_EQ(table->getBalanceLabel()->getScale(), normal * 0.63f);
}

// A milestone prize or the arrears collected at the table count the balance up like a win.
TEST_F(GameSceneTest, CoinsCollectedFromAPopupCountTheBalanceUp) {
    struct Case {
        int popupTag, buttonTag;
    } cases[] = {{DataModel::kMileStonePopupTag, DataModel::kCollectButtonTag},
                 {DataModel::kArearsPopupTag, DataModel::kThanksButtonTag}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popupTag);
        openTable(5000);
        DataModel* data = DataModel::sharedDataModel();
        // The two popups are raised in different ways: the milestone by setting the prize and then
        // its flag, the arrears from the stored coins. The prize has to be set first, since
        // setting the flag is what opens the popup.
        if (c.popupTag == DataModel::kMileStonePopupTag) {
            data->setMileStonePrize(2500);
            data->setMileStoneAchivedPopUp(1);
        } else {
            engine::UserDefault::getInstance()->setIntegerForKey("arear_coins", 2500);
            data->setupArearsCoinsPop(nullptr);
        }
        engine::Node* popup = engine::Director::getInstance()->getRunningScene()->getChildByTag(c.popupTag);
        ASSERT_NE(popup, nullptr);
        engine::Node* button = nullptr;
        std::vector<engine::Node*> open = {popup};
        // Walks the popup's whole tree with a stack, because the button may lie several nodes
        // deep. The loop ends at the first node with the wanted tag or when no node is left.
        while (!open.empty() && !button) {
            engine::Node* node = open.back();
            open.pop_back();
            if (node->getTag() == c.buttonTag) button = node;
            for (engine::Node* child : node->getChildren()) open.push_back(child);
        }
        ASSERT_NE(button, nullptr);
        tapAt(centreOf(button));
        runFor(0.3);
        // 0.3 s after the tap the coins are already credited, while the green label is still
        // counting. Once the count has ended the label shows the full sum and turns white again.
        EXPECT_EQ(balance(), 7500u);
        EXPECT_EQ(table->getBalanceLabel()->getColor(), engine::Color3B::GREEN);
        EXPECT_NE(table->getBalanceLabel()->getText(), "7,500");
        runFor(1);
        EXPECT_EQ(table->getBalanceLabel()->getText(), "7,500");
        EXPECT_EQ(table->getBalanceLabel()->getColor(), engine::Color3B::WHITE);
        engine::Director::destroyInstance();
        DataModel::destroyInstance();
    }
}

// A player tapping any button the table offers, for many deals of a shuffled shoe: every state
// offers a way on, and every deal comes to its settlement.
TEST_F(GameSceneTest, AnyButtonShownLeadsToTheNextDeal) {
    openTable(100000);
    // A fixed seed makes the run repeatable: std::mt19937 yields the same sequence everywhere, so
    // a failing step can be reached again.
    std::mt19937 choose(4);
    const int deals = 40;
    int idle = 0;
    for (int step = 0; step < 4000 && table->getFinishedDeals() < deals; ++step) {
        if (table->getPhase() == Phase::Betting) {
            // A seat is picked half of the time and may still get 0 chips, so deals with no stake
            // at all occur too. Clear bets is among the buttons tapped, which is why chips are
            // placed again on every betting step.
            for (int s = 0; s < 3; ++s)
                if (choose() % 2) tapCircle(s, int(choose() % 3));
        }
        std::vector<int> offered = shownButtons();
        if (offered.empty() || table->isActionRunning()) {
            // Waits are counted in a row and reset by the next press. The test gives up at the
            // 40th, after about 20 s of simulated time in which the table offered nothing or
            // stayed busy.
            ASSERT_LT(++idle, 40) << "nothing offered in phase " << int(table->getPhase());
            runFor(0.5);
            continue;
        }
        idle = 0;
        press(offered[choose() % offered.size()], 1.2);
    }
    EXPECT_GE(table->getFinishedDeals(), deals);
    runFor(1.5);
    EXPECT_EQ(table->getBalanceLabel()->getText(), DataModel::getNumString(balance()));
}

// The same player in a hurry: the next tap comes at any moment, often before the last one's
// handler ran, and lands on any button shown at that moment. No deal is left without a way on.
TEST_F(GameSceneTest, HurriedTapsNeverLeaveADealStuck) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        openTable(3000);
        std::mt19937 choose(seed);
        double idleFor = 0;
        for (int step = 0; step < 6000 && table->getFinishedDeals() < 30; ++step) {
            // Coins are topped up only while betting, so a deal in progress can still run out of
            // them and meet refused doubles or splits.
            if (table->getPhase() == Phase::Betting && balance() < 100)
                DataModel::sharedDataModel()->updateUserTotalAmount(3000, DataModel::kAddAmount,
                                                                    BalanceReason::Purchase);
            if (table->getPhase() == Phase::Betting)
                for (int s = 0; s < 3; ++s)
                    if (choose() % 3 == 0) tapCircle(s);
            const std::vector<int> offered = shownButtons();
            // Pauses range from 0.05 to 0.6 s, so some taps land before the previous handler has
            // run and others after it.
            const double pause = 0.05 * double(1 + choose() % 12);
            if (offered.empty()) {
                idleFor += pause;
                // Here the limit is simulated time, 20 s without any button. Unlike the patient
                // player's test, a running action is no reason to wait, since tapping during one
                // is the point.
                ASSERT_LT(idleFor, 20.0) << "nothing offered in phase " << int(table->getPhase());
            } else {
                idleFor = 0;
                // An open store would lie over the buttons, so it is closed before each tap.
                closeCommercePopups();
                tapAt(centreOf(table->getActionButton(offered[choose() % offered.size()])));
            }
            runFor(pause);
        }
        EXPECT_GE(table->getFinishedDeals(), 30);
        engine::Director::destroyInstance();
        DataModel::destroyInstance();
    }
}

// The drag is sent as separate touch phases. The glow must follow the finger to seat 2's circle
// alone, the drop stakes the chip's 50, and the active chip stays at 10.
TEST_F(GameSceneTest, ADraggedChipStakesTheCircleItIsDroppedOn) {
    openTable(5000);
    BlackJackChip* fifty = nullptr;
    // A chip's tag is its value, which is how the 50 is found among the chips on show.
    for (BlackJackChip* chip : table->getChipSet())
        if (chip->getTag() == 50) fifty = chip;
    ASSERT_NE(fifty, nullptr);
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 circle = centreOf(first(2)->getBetCircle());
    events->dispatchTouch(engine::TouchPhase::BEGAN, centreOf(fifty));
    events->dispatchTouch(engine::TouchPhase::MOVED, circle);
    EXPECT_TRUE(first(2)->getCircleGlow()->isVisible());
    EXPECT_FALSE(first(0)->getCircleGlow()->isVisible());
    events->dispatchTouch(engine::TouchPhase::ENDED, circle);
    runFrames(1);
    EXPECT_EQ(first(2)->getBetAmount(), 50u);
    EXPECT_EQ(balance(), 4950u);
    EXPECT_FALSE(first(2)->getCircleGlow()->isVisible());
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedChipValue(), 10);  // a drag selects nothing

    // Dropped beside every circle, the chip stakes nothing.
    events->dispatchTouch(engine::TouchPhase::BEGAN, centreOf(fifty));
    events->dispatchTouch(engine::TouchPhase::MOVED, engine::Vec2(512, 500));
    events->dispatchTouch(engine::TouchPhase::ENDED, engine::Vec2(512, 500));
    runFrames(1);
    EXPECT_EQ(balance(), 4950u);
}

// Counts add up over the whole test, so each expectation is a running total: the second button_tap
// comes from new game on top of the one from stand. The coins sound belongs to the win of 20
// against 17.
TEST_F(GameSceneTest, TheTablePlaysItsSounds) {
    openTable(5000);
    selectChip(100);
    EXPECT_EQ(soundsPlayed("chips_collect.mp3"), 1u);
    tapCircle(0);
    press(kClearBetsButton, 0.5);
    EXPECT_EQ(soundsPlayed("card_clear.mp3"), 1u);
    tapCircle(0);
    stack({"10S", "9H", "10D", "8C"});
    press(kDealButton, 2.5);
    EXPECT_EQ(soundsPlayed("card_deal.mp3"), 1u);
    EXPECT_EQ(soundsPlayed("button_tap.mp3"), 0u);  // deal and clear bets tap silently
    press(kStandButton, 3);
    EXPECT_EQ(soundsPlayed("button_tap.mp3"), 1u);
    EXPECT_EQ(soundsPlayed("collectCoins.mp3"), 1u);
    press(kNewGameButton, 2);
    EXPECT_EQ(soundsPlayed("button_tap.mp3"), 2u);
    EXPECT_EQ(soundsPlayed("bkj_on_card_fold.mp3"), 1u);
}

// Seats hold 16, 17 and 18 under an ace with a nine below, so there is no dealer blackjack and
// play follows the offers. The arrow's position shows which seat is being asked.
TEST_F(GameSceneTest, TheInsuranceOfferVisitsTheSeatsUntilDeclineAll) {
    openTable(5000);
    selectChip(100);
    for (int s = 0; s < 3; ++s) tapCircle(s);
    stack({"10S", "10H", "10D", "AC", "6S", "7H", "8D", "9C"});
    press(kDealButton, 4);
    ASSERT_EQ(table->getPhase(), Phase::Insurance);
    const float seat1Arrow = first(1)->getCardPosition().x;
    EXPECT_NE(table->getArrow()->getPositionX(), seat1Arrow);
    press(kDeclineButton, 1);
    EXPECT_EQ(first(0)->getInsuranceChoice(), 2);
    EXPECT_FLOAT_EQ(table->getArrow()->getPositionX(), seat1Arrow);
    press(kDeclineAllButton, 1);
    // Seats 1 and 2 were never asked; the turns begin at seat 0.
    EXPECT_EQ(first(1)->getInsuranceChoice(), 0);
    EXPECT_EQ(first(2)->getInsuranceChoice(), 0);
    EXPECT_EQ(table->getPhase(), Phase::PlayerTurns);
    EXPECT_EQ(table->getCurrentSeat(), 0);
    EXPECT_EQ(shownButtons(), kFirstDecision);
}

// A ten against a nine: both hit and double are accepted as the hint. What the test insists on is
// that the choice stays put.
TEST_F(GameSceneTest, TheHintGlowsOnOneButtonUntilAnotherActs) {
    openTable(5000);
    selectChip(100);
    tapCircle(0);
    stack({"6S", "9H", "4D", "8C", "4C"});
    press(kDealButton, 2.5);
    press(kHintButton, 0.5);
    ASSERT_TRUE(table->getHintGlow()->isVisible());
    const engine::Vec2 glowAt = table->getHintGlow()->getPosition();
    const bool onHit = glowAt == table->getActionButton(kHitButton)->getPosition();
    EXPECT_TRUE(onHit || glowAt == table->getActionButton(kDoubleButton)->getPosition());
    // Asking again for the same hand must not move the glow; a hint chosen afresh on each tap
    // could jump between the buttons.
    for (int tap = 0; tap < 4; ++tap) {
        press(kHintButton, 0.5);
        EXPECT_EQ(table->getHintGlow()->getPosition(), glowAt);
    }
    press(kHitButton);  // 14, and double no longer offered: stand or hit
    EXPECT_FALSE(table->getHintGlow()->isVisible());
    press(kHintButton, 0.5);
    const engine::Vec2 now = table->getHintGlow()->getPosition();
    EXPECT_TRUE(now == table->getActionButton(kHitButton)->getPosition() ||
                now == table->getActionButton(kStandButton)->getPosition());
}

// Two seats with different stakes, the larger one dealt first. That separates the two stored
// values: the last bet is overwritten by seat 2's 50, while the maximum keeps seat 0's 100.
TEST_F(GameSceneTest, TheDealKeepsTheLastAndLargestStakes) {
    openTable(5000);
    selectChip(100);
    tapCircle(0);
    selectChip(50);
    tapCircle(2);
    stack({"10S", "10D", "9H", "7S", "8D", "8C"});
    press(kDealButton, 3.5);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("total_games_played"), 2);
    EXPECT_EQ(store->getStringForKey("last_bet_amt"), "50");  // the last seat dealt
    EXPECT_EQ(store->getStringForKey("maximum_bet_amt"), "100");
    EXPECT_TRUE(DataModel::sharedDataModel()->getMaxChipBetPlaced());  // 100 is the low table's largest chip
}

// The whole balance of 100 is lost with 16 against 18. Unlike a balance that is merely short, zero
// leaves nothing to stake, so the rebet shows the note and returns to betting with chips and
// circles usable again.
TEST_F(GameSceneTest, RebetWithNothingLeftReturnsToBetting) {
    openTable(100);
    selectChip(100);
    tapCircle(1);
    stack({"10S", "10H", "6D", "8C"});
    press(kDealButton, 2.5);
    press(kStandButton, 3);
    ASSERT_EQ(balance(), 0u);
    press(kRebetButton, 2);
    EXPECT_EQ(table->getPhase(), Phase::Betting);
    EXPECT_EQ(first(1)->getNoteLabel()->getText(), GameScene::kNoBalanceNote);
    EXPECT_EQ(first(1)->getBetAmount(), 0u);
    EXPECT_TRUE(table->getChipSet().front()->isVisible());
    EXPECT_TRUE(first(1)->getBetCircle()->isTouchEnabled());
    EXPECT_EQ(shownButtons(), std::vector<int>({kDealButton, kClearBetsButton}));
}

// Five chips leave 4500, and that balance must survive opening and closing the store. The refund
// is checked right after the tap on home, before any frame runs, so it cannot depend on the scene
// change.
TEST_F(GameSceneTest, HomeRefundsTheUndealtStakeOnceAndOpensTheLobby) {
    openTable(5000);
    selectChip(100);
    tapCircle(2, 5);
    ASSERT_EQ(balance(), 4500u);
    // Buy chips opens the store; closed, it leaves the table as it was.
    table->openBuyCoinsLayer(GameScene::kStoreBuyChips);
    EXPECT_TRUE(table->isStoreOpen());
    EXPECT_TRUE(closeCommercePopups());
    EXPECT_FALSE(table->isStoreOpen());

    ASSERT_NO_FATAL_FAILURE(openSideMenu());
    engine::Node* home = sideMenuHome();
    ASSERT_NE(home, nullptr);
    tapAt(centreOf(home));
    EXPECT_EQ(balance(), 5000u);
    // Accounts closed again before the lobby takes over (an exit on the next frame) refund nothing.
    EXPECT_EQ(table->collectCurrentTimeTableAmount(), 0u);
    EXPECT_EQ(balance(), 5000u);
    runFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getTag(), 10001);
}

// Both leaving by home and the exit sequence close the table's accounts, and here they follow each
// other with no frame between. The dealt 100 stays lost and the hand is counted by the first of
// them alone.
TEST_F(GameSceneTest, HomeInTheMiddleOfADealCountsItsUnfinishedHandOnceEvenIfTheGameExitsAtOnce) {
    openTable(5000);
    selectChip(100);
    tapCircle(1);
    stack({"10S", "9H", "6D", "8C"});
    press(kDealButton, 2.5);
    ASSERT_EQ(balance(), 4900u);

    ASSERT_NO_FATAL_FAILURE(openSideMenu());
    engine::Node* home = sideMenuHome();
    ASSERT_NE(home, nullptr);
    tapAt(centreOf(home));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("uncomplete_games"), 1);
    // The exit sequence closes the running table's accounts before the lobby has taken over.
    EXPECT_EQ(table->collectCurrentTimeTableAmount(), 0u);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("uncomplete_games"), 1);
    EXPECT_EQ(balance(), 4900u);
}

// Every coin is accounted for: over many deals of random play, the balance after each settlement
// is the balance when the cards came out, less what the actions took, plus what the rules pay
// for each hand's result.
TEST_F(GameSceneTest, EveryCoinIsAccountedFor) {
    // A rich player, and a poor one whose doubles, splits, insurance and stakes keep running
    // into the end of the balance (topped up when it is gone, as a purchase would).
    for (uint64_t start : {uint64_t(100000), uint64_t(90)}) {
        SCOPED_TRACE(start);
        openTable(start);
        std::mt19937 choose(9);
        // A double is noted here by hand, because the hand's bet amount stays at the single stake.
        // The map is cleared before every new deal, as a mark left over would double a later
        // payout.
        std::map<UserHand*, bool> doubled;
        // atDeal is the balance after the stakes were taken; taken adds up what doubles, splits,
        // insurance and even money cost after that.
        uint64_t atDeal = 0, taken = 0;
        // What the rules return for one hand, stake included. A double is worked out from the map,
        // so 100 doubled and won gives 400. Even money is already inside the bet amount: 200 pays
        // 2 x 200. Multiplying before halving matters for odd stakes: a blackjack on 45 pays 45 +
        // 67 = 112.
        auto payoutOf = [this, &doubled](UserHand* hand) -> uint64_t {
            if (hand->getCardCount() == 0) return 0;
            const uint64_t stake = hand->getBetAmount(), laid = doubled[hand] ? 2 * stake : stake;
            switch (hand->getStatus()) {
                case kCardStatusWin:
                    return 2 * laid;
                case kCardStatusPush:
                    return laid;
                case kCardStatusSurrender:
                    return stake / 2;
                case kCardStatusBlackjack:
                    if (dealer()->getStatus() == kCardStatusBlackjack) return stake;
                    return hand->getInsuranceChoice() == 3 ? 2 * stake : stake + stake * 3 / 2;
                default:
                    return 0;
            }
        };
        int checked = 0;
        for (int step = 0; step < 12000 && checked < 80; ++step) {
            const Phase phase = table->getPhase();
            if (phase == Phase::Betting) {
                if (balance() < 10)
                    DataModel::sharedDataModel()->updateUserTotalAmount(90, DataModel::kAddAmount,
                                                                        BalanceReason::Purchase);
                for (int s = 0; s < 3; ++s)
                    if (choose() % 2) tapCircle(s, int(choose() % 3));
                doubled.clear();
                taken = 0;
                // Read after the chips left the balance and before the deal. If no circle got a
                // chip the table stays in betting, and the next pass reads the value afresh.
                atDeal = balance();
                press(kDealButton, 3);
                continue;
            }
            if (phase == Phase::Settled) {
                uint64_t paid = 0;
                for (int s = 0; s < 3; ++s) {
                    paid += payoutOf(first(s)) + payoutOf(second(s));
                    // Insurance is paid from its rounded cost, so the halving comes first: a stake
                    // of 45 costs 22 and pays 66, where 45 x 3 / 2 would give 67. It is added
                    // apart from the hand's own result.
                    if (first(s)->getInsuranceChoice() == 1 && dealer()->getStatus() == kCardStatusBlackjack)
                        paid += first(s)->getBetAmount() / 2 * 3;
                }
                ASSERT_EQ(balance(), atDeal - taken + paid) << "deal " << checked;
                ++checked;
                const int next = kAfterDeal[choose() % kAfterDeal.size()];
                doubled.clear();
                taken = 0;
                // The balance cannot simply be read after the press, since the deal may have paid
                // out by then. It is rebuilt from the sum before the press less the stakes of the
                // seats that hold cards; after new game no seat does, so nothing is subtracted.
                const uint64_t before = balance();
                press(next, 4);
                // A rebet stakes and deals at once (an all-blackjack deal may even be settled by now).
                atDeal = before;
                for (int s = 0; s < 3; ++s)
                    if (first(s)->getCardCount() > 0) atDeal -= first(s)->getBetAmount();
                continue;
            }
            std::vector<int> offered = shownButtons();
            offered.erase(std::remove(offered.begin(), offered.end(), int(kHintButton)),
                          offered.end());  // no money
            // The cost is booked before the button is pressed, so the press has to take effect.
            // Waiting until no action runs keeps the books and the table in step.
            if (offered.empty() || table->isActionRunning()) {
                runFor(0.5);
                continue;
            }
            const int tag = offered[choose() % offered.size()];
            UserHand* hand = table->getCurrentHand();
            // The seat the offer stands at is the first one in play that has not answered. It must
            // be found before the press, which records the answer.
            int undecided = -1;
            for (int s = 0; s < 3 && undecided < 0; ++s)
                if (first(s)->getIsWorking() && first(s)->getInsuranceChoice() == 0) undecided = s;
            if (tag == kDoubleButton || tag == kSplitButton) {
                // The first hand's bet serves for the second hand too, as a split gives both the
                // same stake. A cost above the balance is not booked: the table refuses it and
                // takes nothing.
                const uint64_t bet = first(table->getCurrentSeat())->getBetAmount();
                if (bet <= balance()) {
                    taken += bet;
                    if (tag == kDoubleButton) doubled[hand] = true;
                }
            } else if (tag == kInsuranceButton && undecided >= 0) {
                // Whole coins only: half of an odd stake is rounded down, the same amount the
                // payout check above multiplies by three.
                const uint64_t cost = first(undecided)->getBetAmount() / 2;
                if (cost <= balance()) taken += cost;
            } else if (tag == kEvenMoneyButton && undecided >= 0) {
                const uint64_t cost = first(undecided)->getBetAmount();
                if (cost <= balance()) taken += cost;
            }
            press(tag, 1.5);
        }
        // The step limit ends the loop even if deals stop finishing, so the number of settlements
        // really compared has to be checked as well.
        EXPECT_GE(checked, 80);
        // The poor player did meet the end of the balance: a stake, double or split was refused.
        if (start < 100) {
            EXPECT_GT(logged("openBuyCoinsLayer kind = 157"), 0u);
        }
        engine::Director::destroyInstance();
        DataModel::destroyInstance();
    }
}
