/*
 * Compares a player's decision with the strategy chart, prices the difference in bets and words
 * the result for display. A button tag becomes an action through actionOf, judge builds an Advice
 * from it, and note turns that Advice and the stake into text. Insurance has its own fixed price
 * and needs no evaluator.
 */
#include "table/Coach.h"

#include <cctype>
#include <cstdio>

#include "table/TableButtons.h"

namespace {
std::string upper(const char* word) {
    std::string text(word);
    // The cast matters because toupper is undefined for a negative char other than EOF.
    for (char& letter : text) letter = char(std::toupper(static_cast<unsigned char>(letter)));
    return text;
}

std::string coinsText(double coins) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", coins);
    return text;
}
}  // namespace

Coach::Advice Coach::judge(const BasicStrategy::Hand& hand, int dealerUpCard,
                           BasicStrategy::Action taken) const {
    Advice advice;
    advice.best = BasicStrategy::bestAction(hand, dealerUpCard);
    advice.taken = taken;
    advice.differs = advice.best != taken;
    // The evaluator runs only for a deviation; a decision that matches the chart keeps the default
    // cost of 0.
    if (advice.differs) {
        const StrategyEvaluator::Values values = evaluator_.evaluate(hand, dealerUpCard);
        const double cost = values.of(advice.best) - values.of(taken);
        // The chart and the evaluator are separate sources, so the evaluator may rate the player's
        // action higher; the cost is then 0, not negative.
        advice.cost = cost > 0 ? cost : 0;
    }
    return advice;
}

// Both cases come to 1/26, about 0.038 bets: 13.5/13 - 1 for even money and 0.5 - 6/13 for
// insurance. On a stake of 100 the note says 3.8 coins.
double Coach::insuranceCost(bool evenMoney) {
    // Insurance of half the stake: +1 stake with a ten under the Ace (4/13), -1/2 otherwise.
    // Even money gives 1 stake for sure against 3/2 when the dealer has no ten (9/13).
    return evenMoney ? 1.5 * 9.0 / 13.0 - 1.0 : 0.5 - 4.0 / 13.0 * 1.5;
}

std::string Coach::note(const Advice& advice, uint64_t stake) {
    return "Coach: " + upper(BasicStrategy::name(advice.best)) + " was the better play\nyour " +
           BasicStrategy::name(advice.taken) + " costs about " + coinsText(advice.cost * double(stake)) +
           " coins";
}

std::string Coach::insuranceNote(bool evenMoney, uint64_t stake) {
    return std::string("Coach: better to DECLINE\n") + (evenMoney ? "even money" : "insurance") +
           " costs about " + coinsText(insuranceCost(evenMoney) * double(stake)) + " coins";
}

bool Coach::actionOf(int tag, BasicStrategy::Action& action) {
    switch (tag) {
        case kHitButton:
            action = BasicStrategy::Action::Hit;
            return true;
        case kStandButton:
            action = BasicStrategy::Action::Stand;
            return true;
        case kDoubleButton:
            action = BasicStrategy::Action::Double;
            return true;
        case kSplitButton:
            action = BasicStrategy::Action::Split;
            return true;
        case kSurrenderButton:
            action = BasicStrategy::Action::Surrender;
            return true;
        // An unknown tag leaves action as the caller set it, so the result must be checked first.
        default:
            return false;
    }
}
