// The coach's advice against the chart, for every hand total (hard, soft and pairs) and every up
// card: the chart's play brings no note, every other play the table offers names the chart's play
// and costs what the evaluator says it costs.
#include "table/Coach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "table/BasicStrategy.h"
#include "table/StrategyEvaluator.h"
#include "table/TableButtons.h"

namespace {

using Action = BasicStrategy::Action;
const Action kActions[] = {Action::Hit, Action::Stand, Action::Double, Action::Split, Action::Surrender};

// Two cards of every hard total 5..19 (none a pair), every soft total 13..21 and every pair, plus
// three-card hands of hard 12..21 where only hit and stand are offered.
std::vector<std::vector<int>> everyHand() {
    std::vector<std::vector<int>> hands;
    for (int total = 5; total <= 19; ++total) {
        const int high = std::min(10, total - 2);
        hands.push_back({high, total - high});
    }
    for (int other = 2; other <= 10; ++other) hands.push_back({1, other});
    for (int rank = 1; rank <= 10; ++rank) hands.push_back({rank, rank});
    hands.push_back({5, 4, 3});
    for (int total = 13; total <= 21; ++total) hands.push_back({10, 2, total - 12});
    return hands;
}

TEST(Coach, TheAdviceIsTheChartsForEveryHandAndUpCard) {
    const StrategyEvaluator evaluator;
    const Coach coach(evaluator);
    int notes = 0;
    for (const std::vector<int>& cards : everyHand()) {
        const bool fresh = cards.size() == 2;
        const BasicStrategy::Hand hand = BasicStrategy::Hand::fromCards(cards, fresh, fresh, fresh);
        for (int up = 1; up <= 13; ++up) {
            const Action chart = BasicStrategy::bestAction(hand, up);
            const StrategyEvaluator::Values values = evaluator.evaluate(hand, up);
            const std::string where = "hand " + std::to_string(hand.total) + (hand.soft ? " soft" : "") +
                                      (hand.pairRank ? " pair" : "") + " against " + std::to_string(up);
            EXPECT_FALSE(coach.judge(hand, up, chart).differs) << where;
            for (Action taken : kActions) {
                if (taken == chart || !values.possible[size_t(taken)]) continue;
                const Coach::Advice advice = coach.judge(hand, up, taken);
                EXPECT_TRUE(advice.differs) << where;
                EXPECT_EQ(advice.best, chart) << where;
                EXPECT_GE(advice.cost, 0.0) << where;
                EXPECT_NEAR(advice.cost, std::max(0.0, values.of(chart) - values.of(taken)), 1e-12) << where;
                const std::string note = Coach::note(advice, 100);
                EXPECT_EQ(note.find("Coach: "), 0u);
                EXPECT_NE(note.find(BasicStrategy::name(taken)), std::string::npos) << note;
                ++notes;
            }
        }
    }
    EXPECT_GT(notes, 1000);
}

TEST(Coach, SaysTheCostInCoinsAndDeclinesInsurance) {
    const StrategyEvaluator evaluator;
    const Coach coach(evaluator);
    // Hard 16 against a 10 surrenders at this table; a stand loses more.
    const BasicStrategy::Hand sixteen = BasicStrategy::Hand::fromCards({10, 6}, true, false, true);
    const Coach::Advice stand = coach.judge(sixteen, 10, Action::Stand);
    ASSERT_EQ(stand.best, Action::Surrender);
    const StrategyEvaluator::Values values = evaluator.evaluate(sixteen, 10);
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "Coach: SURRENDER was the better play\nyour stand costs about %.1f coins",
                  (values.of(Action::Surrender) - values.of(Action::Stand)) * 200);
    EXPECT_EQ(Coach::note(stand, 200), expected);

    // Both give up 1/26 of the stake on average.
    EXPECT_NEAR(Coach::insuranceCost(false), 1.0 / 26, 1e-12);
    EXPECT_NEAR(Coach::insuranceCost(true), 1.0 / 26, 1e-12);
    EXPECT_EQ(Coach::insuranceNote(false, 260), "Coach: better to DECLINE\ninsurance costs about 10.0 coins");
    EXPECT_EQ(Coach::insuranceNote(true, 520), "Coach: better to DECLINE\neven money costs about 20.0 coins");

    Action action;
    EXPECT_TRUE(Coach::actionOf(kSurrenderButton, action));
    EXPECT_EQ(action, Action::Surrender);
    EXPECT_FALSE(Coach::actionOf(kDealButton, action));
}

}  // namespace
