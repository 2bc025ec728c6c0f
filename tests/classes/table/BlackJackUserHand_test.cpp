/*
 * Plays rounds at one seat, a first hand plus the second hand a split opens, and checks cards,
 * stakes, balance and stored records against each other. The helpers follow the order of play: a
 * stake is bet, cards are dealt, then the seat hits, splits or doubles, settles and is swept.
 * Moves that fly a card finish through a continuation, so the tests run the clock before they read
 * the outcome. Money moves between the hands' stakes and the shared balance, which is why many
 * tests note the balance first or set it by hand.
 */
#include "table/BlackJackUserHand.h"

#include "TableFixture.h"
#include "engine/nodes/Label.h"
#include "table/DrawCard.h"
#include "table/UserHand.h"

using engine::Vec2;

namespace {

class SeatTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        // This is only the starting table: bet() switches to table 3 and leaves it selected for
        // the rest of the test.
        data()->setSelectedTable(1);
        setBalance(5000);
        seat = BlackJackUserHand::create();
        table->addChild(seat, 10);
        first()->setPositionOnBetBG(Vec2(870, 330));
    }
    UserHand* first() const { return seat->getFirstHand(); }
    UserHand* second() const { return seat->getSecondHand(); }
    // A stake put on the circle chip by chip, as the player does.
    void bet(uint64_t amount) {
        data()->setSelectedTable(3);
        first()->chipsAddOnBetAmountCallback(amount);
    }
    // Cards of the initial deal to the first hand, each landed before the next.
    void deal(std::initializer_list<Card*> dealt) {
        for (Card* c : dealt) {
            // The hand has to hold the card before its sprite is sent off. The 3 and 1 passed with
            // the flight are what table->dealt records for it, and 0.4 s is long enough for the
            // landing.
            first()->addCard(c);
            seat->addCardOnCardoriaBoard(c, kCTypeFirstHand, 3, 1, table->shoe, 18, false);
            runFor(0.4);
        }
    }
    size_t cardsOnTable(UserHand* hand) const {
        // Counts the sprites in the node tree and not those in getCardSprites(), so a card that
        // left the list but still hangs on the table is noticed.
        size_t count = 0;
        for (engine::Node* child : hand->getChildren())
            if (dynamic_cast<DrawCard*>(child)) ++count;
        return count;
    }

    BlackJackUserHand* seat = nullptr;
};

TEST_F(SeatTest, CardsOfTheInitialDealHandTheTurnBackAndMarkABlackjack) {
    deal({card(1), card(13)});
    EXPECT_EQ(table->dealt, (std::vector<std::pair<int, int>>{{3, 1}, {3, 1}}));
    EXPECT_EQ(first()->getStatus(), kCardStatusBlackjack);
    // The ace counts eleven and the king ten, which makes 21 in two cards.
    EXPECT_EQ(first()->getScoreLabel()->getString(), "21");
    // The second card lands a quarter card right of the first's place; the first slid 0.2 left.
    const float w = GameManager::sharedGameManager()->getCardWidth();
    const auto sprites = first()->getCardSprites();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_NEAR(sprites[1]->getPositionX() - sprites[0]->getPositionX(), 0.45f * w, 0.5f);
}

TEST_F(SeatTest, AHitThatBustsReportsOnceForTheFirstHand) {
    bet(100);
    deal({card(10), card(6)});
    std::vector<std::pair<int, bool>> reports;
    // 10 + 6 + 9 = 25 is a bust. The 77 is handed through to the report unchanged, and false names
    // the first hand.
    seat->addNewCardOnUserHand(card(9), 77, table->shoe,
                               [&](int value, bool secondHand) { reports.emplace_back(value, secondHand); });
    runFor(1);
    EXPECT_EQ(reports, (std::vector<std::pair<int, bool>>{{77, false}}));
    EXPECT_EQ(first()->getStatus(), kCardStatusBust);
    // The bust empties the total stake at once, before any settlement with the dealer.
    EXPECT_EQ(first()->getTotalAmountOfBet(), 0u);
    EXPECT_EQ(first()->getCardCount(), 3);
}

TEST_F(SeatTest, SplitTakesTheSecondStakeWhenTheCardsHaveLanded) {
    bet(100);
    deal({card(8, 0), card(8, 1)});
    const uint64_t before = balance();
    // The counter lives in the store and may already hold a value, so the test compares with it
    // and does not expect exactly 1.
    const int splitsBefore = store()->getIntegerForKey("Split_game_count", 0);
    int continued = 0;
    // One of the two eights moves to the second hand straight away, but the second stake is taken
    // only when the flight ends, just as the continuation runs.
    seat->splitModeActiveForCurrentDeck(0, [&] { ++continued; });
    EXPECT_EQ(store()->getIntegerForKey("Split_game_count", 0), splitsBefore + 1);
    EXPECT_EQ(soundsPlayed("music_split.mp3"), 1u);
    EXPECT_EQ(balance(), before) << "nothing is taken before the cards land";
    EXPECT_EQ(first()->getCardCount(), 1);
    EXPECT_EQ(second()->getCardCount(), 1);
    runFor(0.4);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(balance(), before - 100);
    // The label sits on the first hand but shows the stakes of both, 100 + 100.
    EXPECT_EQ(first()->getBetLabel()->getString(), "200");
    EXPECT_TRUE(second()->getIsWorking());
    EXPECT_EQ(second()->getBetAmount(), 100u);
    EXPECT_EQ(cardsOnTable(first()), 1u);
    EXPECT_EQ(cardsOnTable(second()), 1u);
    EXPECT_EQ(second()->getCardSprites()[0]->getHandType(), kCTypeSecondHand);
    // The first hand now stands one card height above the second.
    const float h = GameManager::sharedGameManager()->getCardHeight();
    EXPECT_NEAR(first()->getCardPosition().y - second()->getCardPosition().y, 1.05f * h, 0.5f);

    // Each split hand gets its second card; then the second hand doubles.
    int landed = 0;
    // The first hand becomes 8 + 3 = 11 and the second 8 + 2 = 10; both cards fly at the same
    // time, each with its own continuation.
    seat->addCardObjectAccToHand(card(3), kCTypeFirstHand, table->shoe, [&] { ++landed; });
    seat->addCardObjectAccToHand(card(2), kCTypeSecondHand, table->shoe, [&] { ++landed; });
    runFor(0.4);
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(second()->getScoreLabel()->getString(), "10");
    // With the first hand no longer working, the double goes to the second one. Its total rises
    // from 100 to 200, the balance is down 200 in all (split and double), and the shared label
    // shows 100 + 200 = 300.
    first()->setIsWorking(false);
    int doubled = 0;
    seat->DoublingDownForCurrentDeck(card(9), table->shoe, [&] { ++doubled; });
    runFor(0.4);
    EXPECT_EQ(doubled, 1);
    EXPECT_EQ(balance(), before - 200);
    EXPECT_EQ(second()->getTotalAmountOfBet(), 200u);
    EXPECT_FALSE(second()->getDoubleChips().empty());
    EXPECT_EQ(first()->getBetLabel()->getString(), "300");
}

TEST_F(SeatTest, ADoubleTheBalanceCannotPayDoublesNothing) {
    bet(100);
    deal({card(5), card(6)});
    // Doubling needs another 100, more than the 60 left. The stake then stays as it is, yet the
    // card is dealt and the continuation runs, so the round cannot stall.
    setBalance(60);
    int continued = 0;
    seat->DoublingDownForCurrentDeck(card(9), table->shoe, [&] { ++continued; });
    runFor(0.4);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(balance(), 60u);
    EXPECT_EQ(first()->getTotalAmountOfBet(), 100u);
    EXPECT_TRUE(first()->getDoubleChips().empty());
    EXPECT_EQ(first()->getCardCount(), 3) << "the card is still dealt";
}

TEST_F(SeatTest, ASplitTheBalanceCannotPayStakesNothingOnTheSecondHand) {
    bet(100);
    deal({card(8, 0), card(8, 1)});
    // The split itself still happens with 60 left: the cards part and play goes on, but the second
    // hand carries no stake and no chips.
    setBalance(60);
    int continued = 0;
    seat->splitModeActiveForCurrentDeck(0, [&] { ++continued; });
    runFor(0.4);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(balance(), 60u);
    EXPECT_EQ(second()->getBetAmount(), 0u);
    EXPECT_EQ(second()->getTotalAmountOfBet(), 0u);
    EXPECT_TRUE(second()->getBetChips().empty());
    EXPECT_EQ(first()->getTotalAmountOfBet(), 100u);
    // Both hands beat the dealer: only the paid stake wins anything.
    seat->addCardObjectAccToHand(card(10), kCTypeFirstHand, table->shoe, nullptr);
    seat->addCardObjectAccToHand(card(10, 2), kCTypeSecondHand, table->shoe, nullptr);
    runFor(0.4);
    // Both hands hold 8 + 10 = 18 against 17. The first returns 2 x 100 = 200 and the second twice
    // nothing, so the balance goes from 60 to 260.
    EXPECT_EQ(seat->showResultOfHand(17, 0, 0, false), 200u);
    EXPECT_EQ(balance(), 260u);
}

// One settlement with a stake of 100. The first two values are dealt and any others are hits; paid
// includes the returned stake, so a win is 200, a push 100 and a blackjack 100 + 150 = 250.
struct ResultCase {
    const char* name;
    std::vector<int> values;  // first hand's cards
    // The status is passed beside the total because 21 alone does not tell a dealer blackjack from
    // a 21 of more cards; 0 means neither blackjack nor bust.
    int dealerTotal, dealerStatus;
    int status;     // of the first hand afterwards
    uint64_t paid;  // returned and credited
};

class SeatResults : public SeatTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(SeatResults, SettlesTheHandsAgainstTheDealer) {
    const ResultCase& c = GetParam();
    bet(100);
    deal({card(c.values[0]), card(c.values[1])});
    // Further cards are hits (with their bust check).
    for (size_t i = 2; i < c.values.size(); ++i) {
        // The bust check has to run before the settlement: 10 + 2 + 10 = 22 is already lost here
        // and is paid nothing although the dealer busts too.
        seat->addNewCardOnUserHand(card(c.values[i]), 0, table->shoe, nullptr);
        runFor(0.4);
    }
    // Read after the stake is placed, so the difference below is the payout alone.
    const uint64_t before = balance();
    EXPECT_EQ(seat->showResultOfHand(c.dealerTotal, c.dealerStatus, 0, false), c.paid);
    EXPECT_EQ(balance() - before, c.paid);
    EXPECT_EQ(first()->getStatus(), c.status);
    // After the settlement the bet label shows the payout in place of the stake.
    EXPECT_EQ(first()->getBetLabel()->getString(), std::to_string(c.paid));
}

INSTANTIATE_TEST_SUITE_P(
    Hands, SeatResults,
    ::testing::Values(
        ResultCase{"TwentyOneOfThreeCardsLosesToADealerBlackjack",
                   {7, 7, 7},
                   21,
                   kCardStatusBlackjack,
                   kCardStatusLose,
                   0},
        ResultCase{"BlackjackPushesWithADealerBlackjack",
                   {1, 12},
                   21,
                   kCardStatusBlackjack,
                   kCardStatusBlackjack,
                   100},
        ResultCase{"BlackjackPaysThreeToTwo", {1, 12}, 20, 0, kCardStatusBlackjack, 250},
        ResultCase{"TwelveWinsAgainstADealerBust", {10, 2}, 22, kCardStatusBust, kCardStatusWin, 200},
        ResultCase{"ABustedHandIsLeftAlone", {10, 2, 10}, 22, kCardStatusBust, kCardStatusBust, 0},
        ResultCase{"EqualTotalsPush", {10, 8}, 18, 0, kCardStatusPush, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeatTest, KeepsTheLargestStakeAndPayout) {
    bet(300);
    deal({card(10), card(9)});
    // 19 beats 18, so the stake of 300 pays 600, and both records are set from this one hand.
    seat->showResultOfHand(18, 0, 0, false);
    EXPECT_EQ(store()->getStringForKey("maximum_bet_amt"), "300");
    EXPECT_EQ(store()->getStringForKey("BJ_maximum_win"), "600");
    seat->checkBetAmountAndWinningAmount(200, true);
    // 500 is above the stake record but below the payout record. Since neither changes, the false
    // flag has the amount compared with payouts, and true with stakes.
    seat->checkBetAmountAndWinningAmount(500, false);
    EXPECT_EQ(store()->getStringForKey("maximum_bet_amt"), "300");
    EXPECT_EQ(store()->getStringForKey("BJ_maximum_win"), "600");
}

TEST_F(SeatTest, SurrenderReturnsHalfTheStake) {
    bet(100);
    deal({card(10), card(6)});
    const uint64_t before = balance();
    // The surrender status decides the result and the dealer's zero total plays no part: 100 / 2 =
    // 50 comes back.
    EXPECT_EQ(seat->showResultOfHand(0, 0, kCardStatusSurrender, false), 50u);
    EXPECT_EQ(balance(), before + 50);
    EXPECT_EQ(first()->getStatus(), kCardStatusSurrender);
}

TEST_F(SeatTest, AnEmptySeatReportsItsClearingAtOnce) {
    std::vector<int> reports;
    seat->setClearedCount(4);
    seat->setBiasFlag(true);
    // With no cards to sweep there is no flight to wait for, so the report comes inside the call.
    // It passes on the cleared count it was given plus one, 4 + 1 = 5, and the bias flag is reset.
    seat->removeAllCardFromTable(table->collector, [&](int count) { reports.push_back(count); });
    EXPECT_EQ(reports, std::vector<int>{5});
    EXPECT_FALSE(seat->getBiasFlag());
}

TEST_F(SeatTest, ASplitSeatWithSixCardsSweepsThemAllAndReportsOnce) {
    bet(100);
    deal({card(8, 0), card(8, 1)});
    seat->splitModeActiveForCurrentDeck(0, nullptr);
    runFor(0.4);
    // The split leaves one card in each hand, and two rounds of one card each make 1 + 1 + 4 = 6.
    for (int i = 0; i < 2; ++i) {
        seat->addCardObjectAccToHand(card(2), kCTypeFirstHand, table->shoe, nullptr);
        seat->addCardObjectAccToHand(card(3), kCTypeSecondHand, table->shoe, nullptr);
        runFor(0.4);
    }
    ASSERT_EQ(cardsOnTable(first()) + cardsOnTable(second()), 6u);
    std::vector<int> reports;
    // The count is of seats cleared and not of cards, so six arriving sprites must lead to a
    // single report of 1.
    seat->removeAllCardFromTable(table->collector, [&](int count) { reports.push_back(count); });
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(first()->getBetAmount(), 100u) << "the stake stays for a rebet";
    runFor(0.5);
    EXPECT_EQ(reports, std::vector<int>{1});
    EXPECT_EQ(cardsOnTable(first()) + cardsOnTable(second()), 0u);
    EXPECT_TRUE(first()->getCardSprites().empty());
    EXPECT_TRUE(second()->getCardSprites().empty());
    // Unlike the first hand's stake, the second hand's is dropped, as a new deal starts without a
    // split.
    EXPECT_EQ(second()->getBetAmount(), 0u);
    // Runs on so that a late second report from another card would be caught.
    runFor(1);
    EXPECT_EQ(reports.size(), 1u);
}

// One press of a button after a round: 17 repeats the last stake, 18 doubles it and 19 starts
// without one. For example, 600 x 2 = 1200 is cut to 1000 at table 1 and leaves 4000 of 5000,
// while with a balance of 700 all of it is bet.
struct NextDealCase {
    const char* name;
    int table, button;
    uint64_t lastStake, balance;
    bool placed;
    uint64_t stake, balanceAfter;
    const char* note;
};

TEST_F(SeatTest, PlacesTheStakeOfTheNextDeal) {
    const NextDealCase cases[] = {
        {"rebet x2 stops at the limit", 1, 18, 600, 5000, true, 1000, 4000, ""},
        {"rebet x2 bets a smaller balance", 1, 18, 600, 700, true, 700, 0, ""},
        {"rebet x2 at the no-limit table", 3, 18, 6000, 20000, true, 12000, 8000, ""},
        {"rebet of exactly the balance", 1, 17, 500, 500, true, 500, 0, ""},
        {"rebet with an empty balance", 1, 17, 500, 0, false, 0, 0, "You don't have\nenough balance!"},
        {"nothing to repeat", 1, 17, 0, 5000, false, 0, 5000, ""},
        {"new game", 1, 19, 500, 5000, true, 0, 5000, ""},
    };
    for (const NextDealCase& c : cases) {
        // A fresh seat for each case keeps the stake and note of the previous one out of the next.
        BlackJackUserHand* next = BlackJackUserHand::create();
        table->addChild(next);
        next->getFirstHand()->setPositionOnBetBG(Vec2(512, 215));
        // This is the stake the button repeats, so it has to be in place before setupforNewDeal.
        next->getFirstHand()->setBetAmount(c.lastStake);
        data()->setSelectedTable(c.table);
        setBalance(c.balance);
        EXPECT_EQ(next->setupforNewDeal(c.button), c.placed) << c.name;
        EXPECT_EQ(next->getFirstHand()->getBetAmount(), c.stake) << c.name;
        EXPECT_EQ(balance(), c.balanceAfter) << c.name;
        EXPECT_EQ(next->getFirstHand()->getNoteLabel()->getString(), c.note) << c.name;
        // Working follows the stake and not the return value: a new game returns true but has no
        // stake yet, so its hand is not working.
        EXPECT_EQ(next->getFirstHand()->getIsWorking(), c.stake > 0) << c.name;
        if (c.stake > 0) {
            EXPECT_EQ(next->getFirstHand()->getTotalAmountOfBet(), c.stake) << c.name;
        }
    }
}

}  // namespace
