#pragma once
#include <cstdint>
#include <string>

#include "table/BasicStrategy.h"
#include "table/StrategyEvaluator.h"

// The coach's judgement of one decision, without any sprite: the chart's action for the hand
// against the up card, whether the player's action differs from it, and what the player's action
// costs against the chart's in bets (the evaluator's values; never below 0).
class Coach {
public:
    struct Advice {
        BasicStrategy::Action best = BasicStrategy::Action::Stand;
        BasicStrategy::Action taken = BasicStrategy::Action::Stand;
        bool differs = false;
        double cost = 0;  // in bets
    };

    explicit Coach(const StrategyEvaluator& evaluator) : evaluator_(evaluator) {}

    Advice judge(const BasicStrategy::Hand& hand, int dealerUpCard, BasicStrategy::Action taken) const;

    // What taking insurance (or even money) costs on average, in bets of the hand's stake: the
    // insurance pays 2:1 on half the stake and wins when the hole card is a ten (4 in 13).
    static double insuranceCost(bool evenMoney);

    // "Coach: STAND was the better play\nhit costs about 4.6 coins"
    static std::string note(const Advice& advice, uint64_t stake);
    static std::string insuranceNote(bool evenMoney, uint64_t stake);
    // The action of a button tag (hit, stand, double, split, surrender); false for another tag.
    static bool actionOf(int tag, BasicStrategy::Action& action);

private:
    const StrategyEvaluator& evaluator_;
};
