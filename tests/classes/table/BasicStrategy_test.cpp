#include "table/BasicStrategy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "table/StrategyEvaluator.h"

using Action = BasicStrategy::Action;

namespace {

struct ChartCase {
    std::vector<int> cards;
    int up;
    bool canDouble, canSplit, canSurrender;
    Action expected;
};

std::string describe(const ChartCase& c) {
    std::string text;
    for (int value : c.cards) text += std::to_string(value) + " ";
    return text + "vs " + std::to_string(c.up);
}

}  // namespace

TEST(BasicStrategy, ReadsTheChartAndFallsBackWhereTheTableDoesNotOffer) {
    const std::vector<ChartCase> cases = {
        // hard totals
        {{10, 2}, 3, true, false, true, Action::Hit},         // 12 vs 3
        {{10, 2}, 4, true, false, true, Action::Stand},       // 12 vs 4
        {{9, 7}, 12, true, false, true, Action::Surrender},   // 16 vs Queen
        {{9, 7}, 10, true, false, false, Action::Hit},        // no surrender offered
        {{5, 4, 7}, 9, false, false, false, Action::Hit},     // three-card 16 vs 9
        {{10, 5}, 1, true, false, true, Action::Hit},         // 15 vs Ace: hit (dealer stands on soft 17)
        {{10, 5}, 13, true, false, true, Action::Surrender},  // 15 vs King
        {{6, 5}, 1, true, false, true, Action::Hit},          // 11 vs Ace
        {{6, 5}, 10, true, false, true, Action::Double},      // 11 vs 10
        {{6, 3}, 2, true, false, true, Action::Hit},          // 9 vs 2
        {{6, 3}, 3, true, false, true, Action::Double},       // 9 vs 3
        {{3, 3, 4}, 6, false, false, false, Action::Hit},     // 10 after a hit: no double
        {{10, 7}, 1, true, false, true, Action::Stand},       // 17 vs Ace
        // soft totals
        {{1, 7}, 2, true, false, true, Action::Stand},       // soft 18 vs 2
        {{1, 7}, 6, true, false, true, Action::Double},      // soft 18 vs 6
        {{1, 7}, 6, false, false, true, Action::Stand},      // ... when double is not offered
        {{1, 7}, 9, true, false, true, Action::Hit},         // soft 18 vs 9
        {{1, 2}, 5, true, false, true, Action::Double},      // soft 13 vs 5
        {{1, 2}, 4, true, false, true, Action::Hit},         // soft 13 vs 4
        {{1, 6}, 2, true, false, true, Action::Hit},         // soft 17 vs 2
        {{1, 2, 5}, 6, false, false, false, Action::Stand},  // three-card soft 18 vs 6
        {{1, 8}, 6, true, false, true, Action::Stand},       // soft 19
        // pairs
        {{1, 1}, 1, true, true, true, Action::Split},
        {{1, 1}, 6, true, false, true, Action::Hit},  // two Aces after a split: soft 12
        {{8, 8}, 10, true, true, true, Action::Split},
        {{8, 8}, 10, true, false, true, Action::Surrender},  // 16 that may not split
        {{9, 9}, 7, true, true, true, Action::Stand},
        {{9, 9}, 8, true, true, true, Action::Split},
        {{12, 13}, 6, true, true, true, Action::Stand},  // Queen and King split here, but 20 stands
        {{5, 5}, 9, true, true, true, Action::Double},
        {{4, 4}, 5, true, true, true, Action::Split},
        {{4, 4}, 4, true, true, true, Action::Hit},
        {{2, 2}, 7, true, true, true, Action::Split},
        {{2, 2}, 8, true, true, true, Action::Hit},
        {{6, 6}, 7, true, true, true, Action::Hit},
        // nothing left to decide
        {{10, 9, 5}, 6, false, false, false, Action::Stand},
    };
    for (const ChartCase& c : cases) {
        const auto hand = BasicStrategy::Hand::fromCards(c.cards, c.canDouble, c.canSplit, c.canSurrender);
        EXPECT_EQ(BasicStrategy::name(BasicStrategy::bestAction(hand, c.up)),
                  std::string(BasicStrategy::name(c.expected)))
            << describe(c);
    }
}

TEST(BasicStrategy, HandsAreReadByTotalSoftnessAndPair) {
    const auto softSeventeen = BasicStrategy::Hand::fromCards({1, 6}, true, true, true);
    EXPECT_EQ(softSeventeen.total, 17);
    EXPECT_TRUE(softSeventeen.soft);
    EXPECT_FALSE(softSeventeen.canSplit);  // not a pair, whatever the table offers
    const auto hardSeventeen = BasicStrategy::Hand::fromCards({1, 6, 10}, false, false, false);
    EXPECT_EQ(hardSeventeen.total, 17);
    EXPECT_FALSE(hardSeventeen.soft);
    const auto tens = BasicStrategy::Hand::fromCards({10, 11}, true, true, true);
    EXPECT_EQ(tens.pairRank, 10);
    EXPECT_TRUE(tens.canSplit);
    EXPECT_EQ(BasicStrategy::Hand::fromCards({8, 8, 8}, false, true, false).pairRank, 0);
    EXPECT_EQ(BasicStrategy::hardCell(3, 5), 0);
    EXPECT_EQ(BasicStrategy::pairCell(1, 0), 0);
}

// The chart is the best total-dependent play: on every first decision it names the action the
// evaluator values most, or one within a hundredth of a bet of it (cells where the endless shoe
// and the eight packs part ways).
TEST(BasicStrategy, ChartAgreesWithTheEvaluatorOnEveryFirstDecision) {
    const StrategyEvaluator evaluator;
    int close = 0;
    for (int first = 1; first <= 10; ++first) {
        for (int second = first; second <= 10; ++second) {
            if (first == 1 && second == 10) continue;  // a blackjack is not played
            for (const bool canSplit : {true, false}) {
                const auto hand = BasicStrategy::Hand::fromCards({first, second}, true, canSplit, true);
                for (int up = 1; up <= 10; ++up) {
                    const StrategyEvaluator::Values values = evaluator.evaluate(hand, up);
                    const Action chart = BasicStrategy::bestAction(hand, up);
                    ASSERT_TRUE(values.possible[int(chart)]);
                    if (chart == values.best()) continue;
                    ++close;
                    EXPECT_LT(values.cost(chart), 0.01)
                        << first << "," << second << " vs " << up << ": chart " << BasicStrategy::name(chart)
                        << ", best " << BasicStrategy::name(values.best());
                }
            }
        }
    }
    EXPECT_LE(close, 4);
}

TEST(StrategyEvaluator, DealerBustsAndHandValuesMatchThePublishedOnes) {
    const StrategyEvaluator evaluator;
    // The dealer standing on soft 17 busts, before he looks for a blackjack: 2: 35.36 %,
    // 6: 42.32 %, 10: 21.21 %, Ace: 11.53 % (an endless shoe).
    EXPECT_NEAR(evaluator.dealerOutcome(2, false)[5], 0.3536, 0.0001);
    EXPECT_NEAR(evaluator.dealerOutcome(6, false)[5], 0.4232, 0.0001);
    EXPECT_NEAR(evaluator.dealerOutcome(13, false)[5], 0.2121, 0.0001);
    EXPECT_NEAR(evaluator.dealerOutcome(1, false)[5], 0.1153, 0.0001);
    double sum = 0;
    for (double share : evaluator.dealerOutcome(7, true)) sum += share;
    EXPECT_NEAR(sum, 1.0, 1e-12);

    // 16 against a ten: standing wins only on a dealer bust; hitting is a hair better, and
    // surrender (-0.5) better still, which costs a hitter 0.0398 bets.
    const auto sixteen = BasicStrategy::Hand::fromCards({10, 6}, true, false, true);
    const StrategyEvaluator::Values values = evaluator.evaluate(sixteen, 10);
    EXPECT_NEAR(values.of(Action::Stand), 2 * evaluator.dealerOutcome(10, true)[5] - 1, 1e-12);
    EXPECT_GT(values.of(Action::Hit), values.of(Action::Stand));
    EXPECT_EQ(values.best(), Action::Surrender);
    EXPECT_NEAR(values.cost(Action::Hit), 0.0398, 0.0005);
    EXPECT_FALSE(values.possible[int(Action::Split)]);
    // A bust hand is lost whatever it does.
    EXPECT_EQ(evaluator.evaluate(BasicStrategy::Hand::fromCards({10, 6, 9}, false, false, false), 5).best(),
              Action::Stand);
    EXPECT_EQ(evaluator.evaluate(BasicStrategy::Hand::fromCards({10, 6, 9}, false, false, false), 5)
                  .of(Action::Stand),
              -1);
}

// A standard casino's rules (split Aces take one card, no surrender after a split) with eight
// packs give -0.410 %; the endless shoe costs the player a few hundredths more. The game's own
// rules are better by about the worth of hitting split Aces (0.13-0.19 %) plus the surrender of
// split hands.
TEST(StrategyEvaluator, ReturnOfTheChartUnderBothRules) {
    StrategyEvaluator::Rules casinoRules;
    casinoRules.hitSplitAces = false;
    casinoRules.surrenderAfterSplit = false;
    const double casino = StrategyEvaluator(casinoRules).expectedReturn(true);
    const double game = StrategyEvaluator().expectedReturn(true);
    EXPECT_LT(casino, -0.00410);
    EXPECT_GT(casino, -0.00410 - 0.0010);
    EXPECT_GT(game - casino, 0.0013);
    EXPECT_LT(game - casino, 0.0025);
    // Playing the best action everywhere gains next to nothing over the chart.
    const double best = StrategyEvaluator().expectedReturn(false);
    EXPECT_GE(best, game);
    EXPECT_LT(best - game, 0.0001);
}
