/*
 * Pins down the pure money rules of a blackjack table by calling static functions with plain
 * numbers, so no table, scene or stored state is needed. A chip check runs through a parameterised
 * suite, one named test per row; hand comparison and the next stake use local tables looped inside
 * one test. The limits checked in TableLimits also decide chip and rebet rows: 1000, 5000 and
 * 9223372036854 for tables 1 to 3. The cases sit mostly on edges: exact limit, exact balance, odd
 * stakes, zero and integer overflow.
 */
#include "table/HandRules.h"

#include <gtest/gtest.h>

#include <climits>

#include "table/HandTypes.h"

namespace {

using Check = HandRules::ChipCheck;

// Rows are filled by position and table comes second here, while checkChip takes it last; a new
// row must follow this order. Example: stake 950 plus chip 100 is 1050, over 1000, so MaxLimit,
// but chip 50 lands on 1000 and is accepted.
struct ChipCase {
    const char* name;
    int table;
    uint64_t stake, chip, balance;
    Check expected;
};

class ChipChecks : public ::testing::TestWithParam<ChipCase> {};

TEST_P(ChipChecks, DecidesWhatAChipOnTheCircleDoes) {
    const ChipCase& c = GetParam();
    EXPECT_EQ(HandRules::checkChip(c.stake, c.chip, c.balance, c.table), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChipChecks,
    ::testing::Values(ChipCase{"no chip selected", 1, 0, 0, 5000, Check::NoChipSelected},
                      ChipCase{"over the low table limit", 1, 950, 100, 5000, Check::MaxLimit},
                      ChipCase{"exactly the low table limit", 1, 950, 50, 5000, Check::Accepted},
                      ChipCase{"medium table limit", 2, 4900, 500, 9000, Check::MaxLimit},
                      ChipCase{"chip dearer than the balance", 1, 0, 50, 40, Check::NeedMoreCoins},
                      ChipCase{"the whole balance", 1, 0, 50, 50, Check::Accepted},
                      ChipCase{"no-limit table refuses silently", 3, 9223372036854ULL, 1, 100,
                               Check::Ignored},
                      ChipCase{"unknown table", 0, 0, 10, 100, Check::MaxLimit},
                      // A stake near the top of the range must not wrap round under the limit.
                      ChipCase{"no wrap-round", 3, UINT64_MAX - 5, 10, 100, Check::Ignored}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique: "no chip selected" becomes "no_chip_selected". Two rows differing only in
        // punctuation would clash.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(HandRules, TableLimits) {
    EXPECT_EQ(HandRules::tableBetLimit(1), 1000u);
    EXPECT_EQ(HandRules::tableBetLimit(2), 5000u);
    EXPECT_EQ(HandRules::tableBetLimit(3), 9223372036854ULL);
    // An unknown table gets limit 0, which is why the chip check answers MaxLimit for table 0.
    EXPECT_EQ(HandRules::tableBetLimit(7), 0u);
}

TEST(HandRules, InsuranceOnAnOddStakePaysThreeTimesWhatItCost) {
    // Half of 101 rounds down to 50, and the payout is three times that cost, not one and a half
    // times the stake, which would give 151.
    EXPECT_EQ(HandRules::insuranceCost(101), 50u);
    EXPECT_EQ(HandRules::insurancePayout(101), 150u);
    EXPECT_EQ(HandRules::insurancePayout(100), 150u);
}

TEST(HandRules, BlackjackPaysThreeToTwoRoundedDownOrTheStakeAfterEvenMoney) {
    // 37 * 3 / 2 is 55.5, cut to 55. The true flag below pays 200 on 200 instead of 300.
    EXPECT_EQ(HandRules::blackjackWinnings(37, false), 55u);
    EXPECT_EQ(HandRules::blackjackWinnings(100, false), 150u);
    EXPECT_EQ(HandRules::blackjackWinnings(200, true), 200u);
    // Large stakes keep every coin (a double would round 2^60 + 1).
    EXPECT_EQ(HandRules::blackjackWinnings((1ULL << 60) + 1, false), (1ULL << 60) + 1 + (1ULL << 59));
}

struct CompareCase {
    int total, dealerTotal, dealerStatus, expected;
};

TEST(HandRules, ComparesAStandingHandWithTheDealer) {
    const CompareCase cases[] = {
        {12, 22, kCardStatusBust, kCardStatusWin},        // dealer bust: every standing hand wins
        {20, 19, 0, kCardStatusWin},                      // higher total
        {18, 18, 0, kCardStatusPush},                     // tie
        {21, 21, kCardStatusBlackjack, kCardStatusLose},  // 21 of three cards against a dealer blackjack
        {17, 20, 0, kCardStatusLose},                     // lower
        {22, 19, 0, kCardStatusLose},                     // over 21 without a status yet
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(HandRules::compareWithDealer(c.total, c.dealerTotal, c.dealerStatus), c.expected)
            << c.total << " against " << c.dealerTotal;
}

// In these rows amount is 0 whenever place is false; noBalance then tells an empty balance from
// having nothing to repeat.
struct NextCase {
    // amount is 0 whenever place is false; noBalance then tells an empty balance from having
    // nothing to repeat.
    const char* name;
    int button, table;
    uint64_t lastStake, balance;
    bool place;
    uint64_t amount;
    bool noBalance;
};

TEST(HandRules, StakeOfTheNextDeal) {
    const NextCase cases[] = {
        {"rebet x2 stops at the low table limit", 18, 1, 600, 5000, true, 1000, false},
        {"rebet x2 with a smaller balance bets it all", 18, 1, 600, 700, true, 700, false},
        {"rebet x2 at the no-limit table", 18, 3, 6000, 20000, true, 12000, false},
        {"rebet of exactly the balance", 17, 1, 500, 500, true, 500, false},
        {"rebet with a smaller balance bets it all", 17, 2, 800, 300, true, 300, false},
        {"rebet with an empty balance", 17, 1, 500, 0, false, 0, true},
        {"rebet x2 with an empty balance", 18, 1, 500, 0, false, 0, true},
        {"nothing to repeat", 17, 1, 0, 5000, false, 0, false},
        {"new game places nothing", 19, 1, 500, 5000, false, 0, false},
    };
    for (const NextCase& c : cases) {
        // Button 17 repeats the last stake and 18 doubles it, then limit and balance cap it: 600
        // doubled is 1200, cut to 1000 by table 1, or to 700 by a balance of 700.
        const HandRules::NextStake next =
            HandRules::stakeForNextDeal(c.button, c.lastStake, c.balance, c.table);
        EXPECT_EQ(next.place, c.place) << c.name;
        EXPECT_EQ(next.amount, c.amount) << c.name;
        EXPECT_EQ(next.noBalance, c.noBalance) << c.name;
    }
}

TEST(HandRules, DailyCounterAmountsStayInTheIntRange) {
    // 3000000000 is above INT_MAX (2147483647), so it is capped; a plain cast could turn negative.
    EXPECT_EQ(HandRules::dailyCounterAmount(3000000000ULL), INT_MAX);
    EXPECT_EQ(HandRules::dailyCounterAmount(UINT64_MAX), INT_MAX);
    EXPECT_EQ(HandRules::dailyCounterAmount(1500), 1500);
    EXPECT_EQ(HandRules::dailyCounterAmount(0), 0);
}

}  // namespace
