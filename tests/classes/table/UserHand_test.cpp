/*
 * Drives single hands of the table through stakes, side bets, results and resets, and compares the
 * balance, the amounts, the labels and the chip sprites after each step. A hand gets its stake
 * either directly through setters, which leave the balance alone, or through a chip laid on its
 * circle, which charges it. Results go through setPositionOfHandStatusBG, and the settlement table
 * runs one test per row over it. Balance, win counters and sound counts are shared by the hands of
 * a test, so several tests compare against a value read just before the step.
 */
#include "table/UserHand.h"

#include <climits>
#include <string>

#include "TableFixture.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;

namespace {

// Coins worth of a list of chip sprites, read from their images ("chips%d_s.png").
uint64_t worth(const std::vector<Sprite*>& chips) {
    // The sum starts at zero, so an empty list is worth 0, which is what the losing and push rows
    // expect of their winnings.
    uint64_t sum = 0;
    for (Sprite* chip : chips) {
        const std::string name = chip->getImageName();
        // The number starts right after "chips" and ends before "_s.png": in "chips100_s.png" it
        // starts at 5, the suffix is found at 8, and the 3 characters between give 100. A name
        // without digits there makes std::stoull throw and fails the test.
        const size_t from = name.find("chips") + 5;
        sum += std::stoull(name.substr(from, name.find("_s.png") - from));
    }
    return sum;
}

// Gives each test one hand on table 1 and a balance of 5000. Tests that need several hands, or one
// with no earlier result, create their own beside it.
class UserHandTest : public TableFixture {
protected:
    void SetUp() override {
        // The base comes first: the lines below already use its data and its table.
        TableFixture::SetUp();
        data()->setSelectedTable(1);
        setBalance(5000);
        // The flag matters at a reset: a hand created with true keeps its bet amount for a rebet,
        // one created with false drops to 0.
        hand = UserHand::create(true);
        table->addChild(hand, 10);
        // This circle lies on the right of the screen, and the insurance test relies on that when
        // it expects the chips shifted to the left.
        hand->setPositionOnBetBG(Vec2(870, 330));
    }
    // Puts a stake down without charging the balance: after stake(101) and an insurance of 50 the
    // balance is 5000 - 50. Both amounts are set because a settlement works on the total, while
    // the bet amount is the stake itself.
    void stake(uint64_t amount) {
        hand->setBetAmount(amount);
        hand->setTotalAmountOfBet(amount);
        hand->addBetChipsOnBard(amount, hand->getDrawChipsPosition());
    }
    std::string note() const { return hand->getNoteLabel()->getString(); }

    UserHand* hand = nullptr;
};

// What is laid on top of the stake before the result: nothing, a double of the same amount, or
// even money, which doubles the bet amount and charges the stake again.
enum class Laid { Plain, Doubled, EvenMoney };

// One row of the settlement table. The credit includes the returned stake, so a plain win of 100
// has credit 200 but winChips 100.
struct SettleCase {
    const char* name;
    uint64_t stake;
    Laid laid;
    int status;                     // first request; a BLACKJACK hand is then paid with (6, dealer...)
    int dealerStatus, dealerTotal;  // of the payment request
    uint64_t credit;                // balance change of the settlement
    uint64_t paidBack;              // amount at stake afterwards
    const char* label;
    bool boxShown;
    uint64_t winChips;  // worth of the winnings stacks
    int blackjackWins, doubleWins;
};

class UserHandSettlement : public UserHandTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(UserHandSettlement, CreditsTheResultOfOneHand) {
    const SettleCase& c = GetParam();
    setBalance(100000);
    stake(c.stake);
    if (c.laid == Laid::Doubled) {
        // The test sets the doubled total itself after laying the chips; with a stake of 100 the
        // settlement then works on 200.
        hand->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsDouble, c.stake, Vec2::ZERO);
        hand->setTotalAmountOfBet(2 * c.stake);
    } else if (c.laid == Laid::EvenMoney) {
        hand->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsEvenMoney, 0, Vec2::ZERO);
        // Unlike stake(), even money does charge: 100000 falls to 99900 for a stake of 100, and
        // the bet amount becomes 200.
        ASSERT_EQ(balance(), 100000 - c.stake) << "even money lays the stake again";
        ASSERT_EQ(hand->getBetAmount(), 2 * c.stake);
    }
    // Read after the extra chips are laid, so their cost stays out of the credit that is compared
    // below.
    const uint64_t before = balance();
    const int bjBefore = UserDefaultsClass::getInstance()->getBlackjackWins();
    const int doubleBefore = UserDefaultsClass::getInstance()->getDoubleWins();

    hand->setPositionOfHandStatusBG(c.status, 0, 0, false);
    // A blackjack is settled in two requests: the first only shows the status, the second pays
    // according to the dealer's status and total. The balance check between them catches a payment
    // made twice or too early.
    if (c.status == kCardStatusBlackjack) {
        EXPECT_EQ(balance(), before) << "a blackjack's status moves no money";
        hand->setPositionOfHandStatusBG(kCardStatusWin, c.dealerStatus, c.dealerTotal, false);
    }

    // The difference is unsigned, so a balance that fell would wrap to a huge number and fail here
    // too.
    EXPECT_EQ(balance() - before, c.credit);
    EXPECT_EQ(hand->getTotalAmountOfBet(), c.paidBack);
    // The status stays a blackjack even where the dealer's blackjack turns the label into "PUSH";
    // label and status are checked apart for that reason.
    EXPECT_EQ(hand->getStatus(), c.status);
    EXPECT_EQ(hand->getStatusLabel()->getString(), c.label);
    EXPECT_EQ(hand->getStatusBox()->isVisible(), c.boxShown);
    EXPECT_EQ(worth(hand->getWinChips()), c.winChips);
    EXPECT_EQ(UserDefaultsClass::getInstance()->getBlackjackWins() - bjBefore, c.blackjackWins);
    EXPECT_EQ(UserDefaultsClass::getInstance()->getDoubleWins() - doubleBefore, c.doubleWins);
}

// A blackjack pays three to two, rounded down: 37 wins 55 and credits 37 + 55 = 92. Even money's
// own chips lie among the winnings stacks, so 100 remain there in a push, and a win shows 300,
// which with the stake of 100 makes the credit of 400.
INSTANTIATE_TEST_SUITE_P(
    Results, UserHandSettlement,
    ::testing::Values(
        SettleCase{"Win", 100, Laid::Plain, kCardStatusWin, 0, 0, 200, 200, "WIN", true, 100, 0, 0},
        SettleCase{"WinAfterDouble", 100, Laid::Doubled, kCardStatusWin, 0, 0, 400, 400, "WIN", true, 200, 0,
                   1},
        SettleCase{"Push", 100, Laid::Plain, kCardStatusPush, 0, 0, 100, 100, "PUSH", true, 0, 0, 0},
        SettleCase{"PushAfterDouble", 100, Laid::Doubled, kCardStatusPush, 0, 0, 200, 200, "PUSH", true, 0, 0,
                   0},
        SettleCase{"Surrender", 100, Laid::Plain, kCardStatusSurrender, 0, 0, 50, 50, "SURRENDER", true, 0, 0,
                   0},
        SettleCase{"Lose", 100, Laid::Plain, kCardStatusLose, 0, 0, 0, 0, "LOSE", false, 0, 0, 0},
        SettleCase{"BustAfterDouble", 100, Laid::Doubled, kCardStatusBust, 0, 0, 0, 0, "BUST", true, 0, 0, 0},
        SettleCase{"Blackjack", 100, Laid::Plain, kCardStatusBlackjack, 0, 19, 250, 250, "BLACKJACK", true,
                   150, 1, 0},
        SettleCase{"BlackjackAgainstDealerBlackjack", 100, Laid::Plain, kCardStatusBlackjack,
                   kCardStatusBlackjack, 21, 100, 100, "PUSH", true, 0, 0, 0},
        SettleCase{"BlackjackWithEvenMoney", 100, Laid::EvenMoney, kCardStatusBlackjack, 0, 20, 400, 400,
                   "BLACKJACK", true, 300, 1, 0},
        SettleCase{"EvenMoneyAgainstDealerBlackjack", 100, Laid::EvenMoney, kCardStatusBlackjack,
                   kCardStatusBlackjack, 21, 200, 200, "PUSH", true, 100, 0, 0},
        SettleCase{"BlackjackOnAnOddStake", 37, Laid::Plain, kCardStatusBlackjack, 0, 18, 92, 92, "BLACKJACK",
                   true, 55, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserHandTest, AnInsuredHandThatWinsCountsAnInsuranceWin) {
    stake(100);
    hand->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsInsurance, 0, Vec2::ZERO);
    const int before = UserDefaultsClass::getInstance()->getInsuranceWins();
    hand->setPositionOfHandStatusBG(kCardStatusWin, 0, 0, false);
    EXPECT_EQ(UserDefaultsClass::getInstance()->getInsuranceWins(), before + 1);
    // The count must also reach the store, where it is read back as a double.
    EXPECT_EQ(store()->getDoubleForKey("i_insurance_wins"), before + 1);
}

TEST_F(UserHandTest, ASecondResultChangesNothing) {
    stake(100);
    hand->setPositionOfHandStatusBG(kCardStatusWin, 0, 0, false);
    const uint64_t afterWin = balance();
    // Both a different result and a repeat of the first are tried; a repeated win that got through
    // would credit the stake twice.
    hand->setPositionOfHandStatusBG(kCardStatusLose, 0, 0, false);
    hand->setPositionOfHandStatusBG(kCardStatusWin, 0, 0, false);
    EXPECT_EQ(balance(), afterWin);
    EXPECT_EQ(hand->getStatus(), kCardStatusWin);
    EXPECT_EQ(hand->getStatusLabel()->getString(), "WIN");
}

TEST_F(UserHandTest, BustAfterADoubleTakesBothStacksAndRefusesALaterDouble) {
    stake(100);
    hand->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsDouble, 100, Vec2::ZERO);
    ASSERT_EQ(worth(hand->getDoubleChips()), 100u);
    hand->setPositionOfHandStatusBG(kCardStatusBust, 0, 0, false);
    EXPECT_TRUE(hand->getBetChips().empty());
    EXPECT_TRUE(hand->getDoubleChips().empty());
    EXPECT_FALSE(hand->getBetBox()->isVisible());
    // The hand has already bust, so this double must lay no chips.
    hand->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsDouble, 100, Vec2::ZERO);
    EXPECT_TRUE(hand->getDoubleChips().empty());
}

TEST_F(UserHandTest, ResultsPlayTheirSounds) {
    const std::pair<int, const char*> results[] = {{kCardStatusBlackjack, "bkj_on_win.mp3"},
                                                   {kCardStatusBust, "bkj_on_bust.mp3"},
                                                   {kCardStatusPush, "bkj_on_push.mp3"},
                                                   {kCardStatusLose, "bkj_on_loss.mp3"}};
    for (const auto& [status, sound] : results) {
        // Each result needs a fresh hand, because a settled one ignores further results.
        UserHand* other = UserHand::create(false);
        table->addChild(other);
        other->setBetAmount(10);
        other->setTotalAmountOfBet(10);
        const size_t before = soundsPlayed(sound);
        other->setPositionOfHandStatusBG(status, 0, 0, false);
        EXPECT_EQ(soundsPlayed(sound), before + 1) << sound;
    }
}

// One chip laid on a circle: the state before it, then the stake, balance, note and store expected
// after it.
struct ChipCase {
    const char* name;
    int table;
    uint64_t stake, chip, balance;
    uint64_t stakeAfter, balanceAfter;
    const char* note;
    bool storeOpened;
};

TEST_F(UserHandTest, AChipOnTheCircleChecksBalanceAndLimit) {
    // The limit itself is allowed: 950 + 50 = 1000 passes while 950 + 100 = 1050 is refused. A
    // chip equal to the whole balance passes too and leaves 0. The last row is refused with
    // neither a note nor the store.
    const ChipCase cases[] = {
        {"over the limit", 1, 950, 100, 5000, 950, 5000, "Max limit", false},
        {"up to the limit", 1, 950, 50, 5000, 1000, 4950, "", false},
        {"dearer than the balance", 1, 0, 50, 40, 0, 40, "", true},
        {"the whole balance", 1, 0, 50, 50, 50, 0, "", false},
        {"no chip selected", 1, 0, 0, 5000, 0, 5000, "Plz select chip", false},
        {"no-limit table, silently", 3, 9223372036854ULL, 1, 100, 9223372036854ULL, 100, "", false},
    };
    for (const ChipCase& c : cases) {
        UserHand* seatHand = UserHand::create(true);
        table->addChild(seatHand);
        seatHand->setPositionOnBetBG(Vec2(512, 215));
        data()->setSelectedTable(c.table);
        setBalance(c.balance);
        seatHand->setBetAmount(c.stake);
        // The table is shared by all rows, so stores opened by an earlier row must not count for
        // this one.
        table->storesOpened.clear();

        seatHand->chipsAddOnBetAmountCallback(c.chip);

        EXPECT_EQ(seatHand->getBetAmount(), c.stakeAfter) << c.name;
        EXPECT_EQ(balance(), c.balanceAfter) << c.name;
        EXPECT_EQ(seatHand->getNoteLabel()->getString(), c.note) << c.name;
        EXPECT_EQ(table->storesOpened, c.storeOpened ? std::vector<int>{157} : std::vector<int>{}) << c.name;
        // Only accepted chips change the stacks. The 950 was set without any sprites, yet the
        // stacks must come out worth 1000, so the call has to lay the whole stake and not just the
        // new chip.
        if (c.stakeAfter != c.stake) {
            EXPECT_EQ(worth(seatHand->getBetChips()), c.stakeAfter) << c.name;
            EXPECT_EQ(seatHand->getBetLabel()->getString(), std::to_string(c.stakeAfter)) << c.name;
            EXPECT_TRUE(seatHand->getIsWorking()) << c.name;
        }
    }
}

TEST_F(UserHandTest, TappingTheCircleStakesTheSelectedChip) {
    data()->setSelectedChipValue(20);
    runFrames(1);
    touch(engine::TouchPhase::BEGAN, centreOf(hand->getBetCircle()));
    touch(engine::TouchPhase::ENDED, centreOf(hand->getBetCircle()));
    EXPECT_EQ(hand->getBetAmount(), 20u);
    EXPECT_EQ(balance(), 4980u);
    EXPECT_EQ(soundsPlayed("chips_place.mp3"), 1u);
}

TEST_F(UserHandTest, NotesFadeAwayInThreeSeconds) {
    hand->chipsAddOnBetAmountCallback(0);
    EXPECT_EQ(hand->getNoteBox()->getOpacity(), 255);
    runFor(1.5);
    EXPECT_GT(hand->getNoteBox()->getOpacity(), 0);
    EXPECT_LT(hand->getNoteBox()->getOpacity(), 255);
    // That makes 3.1 seconds in all, just past the end of the fade. The label's displayed opacity
    // is read here, so the text has to vanish along with its box.
    runFor(1.6);
    EXPECT_EQ(hand->getNoteLabel()->getDisplayedOpacity(), 0);
    // A new note starts opaque again.
    hand->chipsAddOnBetAmountCallback(0);
    EXPECT_EQ(hand->getNoteBox()->getOpacity(), 255);
}

TEST_F(UserHandTest, InsuranceCostsHalfTheStakeRoundedDown) {
    stake(101);
    hand->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsInsurance, 0, Vec2::ZERO);
    // The choice is 1 once insurance is taken, 2 when the balance refused it, and 0 after a reset.
    EXPECT_EQ(hand->getInsuranceChoice(), 1);
    // Half of 101 is 50 in whole coins; the stake itself was never charged.
    EXPECT_EQ(balance(), 5000u - 50);
    ASSERT_EQ(hand->getInsuranceChips().size(), 1u);
    EXPECT_EQ(worth(hand->getInsuranceChips()), 50u);
    // Above the circle and shifted towards the middle of the screen (the circle is on the right).
    EXPECT_GT(hand->getInsuranceChips()[0]->getPositionY(), hand->getBetCircle()->getPositionY());
    EXPECT_LT(hand->getInsuranceChips()[0]->getPositionX(), hand->getBetCircle()->getPositionX());
}

TEST_F(UserHandTest, InsuranceOrEvenMoneyWithoutTheBalanceTakesNothing) {
    for (int kind : {UserHand::kChipsInsurance, UserHand::kChipsEvenMoney}) {
        UserHand* other = UserHand::create(true);
        table->addChild(other);
        other->setBetAmount(100);
        other->setTotalAmountOfBet(100);
        // One coin short in both cases: insurance on 100 costs 50, even money costs the full 100.
        setBalance(kind == UserHand::kChipsInsurance ? 49 : 99);
        other->addChipsOnBoardDoubleSplitInsuranceWin(kind, 0, Vec2::ZERO);
        EXPECT_EQ(other->getInsuranceChoice(), 2) << kind;
        EXPECT_EQ(other->getNoteLabel()->getString(), "You don't have\nenough balance!") << kind;
        EXPECT_EQ(balance(), kind == UserHand::kChipsInsurance ? 49u : 99u) << kind;
        EXPECT_EQ(other->getBetAmount(), 100u) << kind;
        EXPECT_TRUE(other->getInsuranceChips().empty() && other->getWinChips().empty()) << kind;
    }
}

TEST_F(UserHandTest, ResetKeepsTheFirstHandsStakeForARebet) {
    UserHand* second = UserHand::create(false);
    table->addChild(second);
    // Both hands go through the same round and are settled before the reset, so there are cards,
    // winnings and a status box to clear. Only the bet amount may differ afterwards.
    for (UserHand* h : {hand, second}) {
        h->setBetAmount(100);
        h->setTotalAmountOfBet(100);
        h->addCard(card(10));
        h->setInsuranceChoice(1);
        h->setPositionOfHandStatusBG(kCardStatusWin, 0, 0, false);
        h->removeAllOnTable();
        EXPECT_EQ(h->getCardCount(), 0);
        EXPECT_EQ(h->getStatus(), 0);
        EXPECT_EQ(h->getTotalAmountOfBet(), 0u);
        EXPECT_EQ(h->getInsuranceChoice(), 0);
        EXPECT_TRUE(h->getWinChips().empty());
        EXPECT_FALSE(h->getStatusBox()->isVisible());
    }
    EXPECT_EQ(hand->getBetAmount(), 100u);
    EXPECT_EQ(second->getBetAmount(), 0u);
}

// Taking the stake's chips off while the hand's children are walked used to crash the table.
TEST_F(UserHandTest, StakeChipsCanBeRemovedWhileTheChildrenAreWalked) {
    stake(1535);
    ASSERT_EQ(hand->getBetChips().size(), 5u);
    int chipsSeen = 0;
    for (Node* child : hand->getChildren()) {
        if (child->getImageName().find("_s.png") == std::string::npos) continue;
        ++chipsSeen;
        // The first call already takes all the chips off, yet the loop must still meet all five.
        // The walk therefore has to keep the removed sprites valid, and the later calls must cope
        // with empty stacks.
        hand->removeOfBetChipsOnBard(UserHand::kRemoveChips);
    }
    EXPECT_EQ(chipsSeen, 5);
    EXPECT_TRUE(hand->getBetChips().empty());
    stake(1535);
    // The same removal through the other way of walking the children, this time dropping the stake
    // as well, which also ends the hand's working state.
    hand->forEachChild([this](Node* child) {
        if (child->getImageName().find("_s.png") != std::string::npos)
            hand->removeOfBetChipsOnBard(UserHand::kRemoveStakeAndChips);
    });
    int chipsLeft = 0;
    for (Node* child : hand->getChildren())
        if (child->getImageName().find("_s.png") != std::string::npos) ++chipsLeft;
    EXPECT_EQ(chipsLeft, 0);
    EXPECT_EQ(hand->getBetAmount(), 0u);
    EXPECT_FALSE(hand->getIsWorking());
    // Frames run after the removal, so a leftover use of a removed chip would show up here.
    runFrames(2);
}

TEST_F(UserHandTest, CoinCountersOfTheDayNeverWrap) {
    // Today's tasks include the coins-won task; the records load them afresh.
    UserDefaultsClass::destroyInstance();
    store()->setStringForKey("daily_Chanllenge_Points", "#14,#13,");
    setBalance(10000000000ULL);
    UserHand* rich = UserHand::create(true);
    // 3000000000 is more than an int holds, so the day's counter must stop at INT_MAX. The 64-bit
    // balance still gets the full credit of 6000000000.
    rich->setBetAmount(3000000000ULL);
    rich->setTotalAmountOfBet(3000000000ULL);
    rich->setPositionOfHandStatusBG(kCardStatusWin, 0, 0, false);
    EXPECT_EQ(UserDefaultsClass::getInstance()->getDailyCounters().coinsWon, INT_MAX);
    EXPECT_EQ(balance(), 10000000000ULL + 6000000000ULL);
}

}  // namespace
