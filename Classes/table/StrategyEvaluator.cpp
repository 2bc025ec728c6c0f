/*
 * Works out what each blackjack action is worth, in bets, by recursion over the ten card counts
 * with fixed draw chances. The dealer's final totals for an up card come first; PlayerDraws turns
 * them into values for stand, hit and double, and HandValuer combines these for a whole hand,
 * adding surrender and split. A split loops back through HandValuer for each new hand, with
 * further splits barred so that it ends. PlayerDraws remembers results that hold for one dealer
 * outcome and one chart setting, so callers make a new one for each up card.
 */
#include "table/StrategyEvaluator.h"

#include <algorithm>

namespace {

using Action = BasicStrategy::Action;
using Outcome = std::array<double, 6>;

// Share of a count (1 Ace .. 10 every ten-valued card) in the shoe.
double chance(int count) {
    // Nine counts at 1/13 and the tens at 4/13 add up to 1, so a sum over counts 1 to 10 is a full
    // average.
    return count == 10 ? 4.0 / 13.0 : 1.0 / 13.0;
}

// A total and whether an Ace counts 11 in it.
struct Total {
    int total;
    // One flag is enough: two Aces at 11 would make 22, so at most one ever counts 11.
    bool soft;
};

Total addCard(Total hand, int count) {
    // An Ace counts 11 only on a total of 10 or less. On 11 or more, which includes every soft
    // hand, it falls through and counts 1.
    if (count == 1 && hand.total + 11 <= 21) return {hand.total + 11, true};
    Total next{hand.total + count, hand.soft};
    // A soft hand that passes 21 turns its Ace back to 1: soft 17 and a 9 make 26, which becomes
    // hard 16. One step is enough, since soft 21 and a ten give 31, then 21.
    if (next.total > 21 && next.soft) next = {next.total - 10, false};
    return next;
}

// The dealer's draws from a total to the end: probabilities of 17..21 and a bust.
class DealerDraws {
public:
    // The recursion ends because a card either raises the total or turns a soft hand hard, and
    // that turn happens once.
    Outcome from(Total hand) {
        if (hand.total > 21) return {0, 0, 0, 0, 0, 1};
        // Soft 17 stops here as well as hard 17. Index 0 is 17 and index 4 is 21.
        if (hand.total >= 17) {
            Outcome done{};
            done[hand.total - 17] = 1;
            return done;
        }
        // Total and softness make one index: hard 16 is 32, soft 16 is 33.
        const int key = hand.total * 2 + (hand.soft ? 1 : 0);
        if (known_[key]) return memo_[key];
        Outcome sum{};
        for (int count = 1; count <= 10; ++count) {
            const Outcome next = from(addCard(hand, count));
            for (int i = 0; i < 6; ++i) sum[i] += chance(count) * next[i];
        }
        known_[key] = true;
        memo_[key] = sum;
        return sum;
    }

private:
    // The 64 slots also cover PlayerDraws, whose highest key is soft 21 at 43.
    std::array<bool, 64> known_{};
    std::array<Outcome, 64> memo_{};
};

// The player's values against one dealer outcome, for a hand that can only hit or stand (after a
// first hit, or a double's one card). chart: the hit-or-stand choice follows the chart; else the
// better of the two.
class PlayerDraws {
public:
    PlayerDraws(const Outcome& dealer, int upCard, bool chart)
        : dealer_(dealer), upCard_(upCard), chart_(chart) {}

    // A dealer total equal to the player's adds to neither side, so a push is worth 0. With 19 the
    // player beats 17, 18 and a bust and loses to 20 and 21; below 17 only a bust wins.
    double stand(int total) const {
        if (total > 21) return -1;
        double win = dealer_[5];
        double lose = 0;
        for (int i = 0; i < 5; ++i) {
            if (total > 17 + i) win += dealer_[i];
            if (total < 17 + i) lose += dealer_[i];
        }
        return win - lose;
    }

    // One card more, then hit or stand on.
    double hit(Total hand) {
        double sum = 0;
        for (int count = 1; count <= 10; ++count) sum += chance(count) * hitOrStand(addCard(hand, count));
        return sum;
    }

    // Exactly one card more, then stand (the double's card), per bet staked before the double.
    double doubleDown(Total hand) const {
        // The doubled stake is counted in the original bet, so the result runs from -2 to 2.
        double sum = 0;
        for (int count = 1; count <= 10; ++count) sum += chance(count) * stand(addCard(hand, count).total);
        return 2 * sum;
    }

    // Calls hit, which calls back here for each card; busts and 21 end the chain, and the memo
    // keeps it from valuing a hand twice.
    double hitOrStand(Total hand) {
        if (hand.total > 21) return -1;
        const int key = hand.total * 2 + (hand.soft ? 1 : 0);
        if (known_[key]) return memo_[key];
        const double standing = stand(hand.total);
        double value;
        if (hand.total == 21) {
            value = standing;
        } else if (chart_) {
            // The chart gets only the total and softness, as a drawn hand is no longer a pair. Any
            // answer but Hit is valued as standing.
            BasicStrategy::Hand chartHand;
            chartHand.total = hand.total;
            chartHand.soft = hand.soft;
            value = BasicStrategy::bestAction(chartHand, upCard_) == Action::Hit ? hit(hand) : standing;
        } else {
            value = std::max(standing, hit(hand));
        }
        known_[key] = true;
        memo_[key] = value;
        return value;
    }

private:
    Outcome dealer_;
    int upCard_;
    bool chart_;
    std::array<bool, 64> known_{};
    std::array<double, 64> memo_{};
};

BasicStrategy::Hand handOfCounts(int first, int second, bool canDouble, bool canSplit, bool canSurrender) {
    return BasicStrategy::Hand::fromCards({first, second}, canDouble, canSplit, canSurrender);
}

// Jack 11, Queen 12 and King 13 all become 10.
int countOf(int value) {
    return value > 10 ? 10 : value;
}

}  // namespace

BasicStrategy::Action StrategyEvaluator::Values::best() const {
    // values() marks Stand possible for every hand, so it is a valid start. The strict comparison
    // keeps the earlier choice on a tie.
    Action best = Action::Stand;
    for (int i = 0; i < 5; ++i)
        if (possible[i] && ev[i] > ev[int(best)]) best = Action(i);
    return best;
}

double StrategyEvaluator::Values::cost(Action action) const {
    return ev[int(best())] - ev[int(action)];
}

StrategyEvaluator::StrategyEvaluator(Rules rules) : rules_(rules) {}

std::array<double, 6> StrategyEvaluator::dealerOutcome(int dealerUpCard, bool peeked) const {
    const int up = countOf(dealerUpCard);
    const Total start = up == 1 ? Total{11, true} : Total{up, false};
    // Shared by all ten hole cards, so totals they have in common are worked out once.
    DealerDraws draws;
    Outcome sum{};
    double weight = 0;
    for (int hole = 1; hole <= 10; ++hole) {
        const bool natural = (up == 1 && hole == 10) || (up == 10 && hole == 1);
        // Leaving out the blackjack hole card lowers the weight to 9/13 under an Ace and 12/13
        // under a ten; the division below brings the shares back to a sum of 1.
        if (natural && peeked) continue;
        weight += chance(hole);
        const Outcome next = draws.from(addCard(start, hole));
        for (int i = 0; i < 6; ++i) sum[i] += chance(hole) * next[i];
    }
    for (double& share : sum) share /= weight;
    return sum;
}

namespace {

// Values of every action of a hand against one (peeked) dealer outcome.
struct HandValuer {
    // References only: the rules and draws must outlive the valuer.
    const StrategyEvaluator::Rules& rules;
    PlayerDraws& draws;
    int upCard;
    bool chart;

    StrategyEvaluator::Values values(const BasicStrategy::Hand& hand) {
        StrategyEvaluator::Values values;
        const Total total{hand.total, hand.soft};
        if (hand.total > 21) {
            values.ev.fill(-1);
            values.possible[int(Action::Stand)] = true;
            return values;
        }
        values.possible[int(Action::Stand)] = true;
        values.ev[int(Action::Stand)] = draws.stand(hand.total);
        values.possible[int(Action::Hit)] = true;
        values.ev[int(Action::Hit)] = draws.hit(total);
        if (hand.canDouble) {
            values.possible[int(Action::Double)] = true;
            values.ev[int(Action::Double)] = draws.doubleDown(total);
        }
        if (hand.canSurrender) {
            values.possible[int(Action::Surrender)] = true;
            values.ev[int(Action::Surrender)] = -0.5;
        }
        if (hand.canSplit && hand.pairRank != 0) {
            values.possible[int(Action::Split)] = true;
            // Two hands with a stake each, so the value of one is doubled to stay per original
            // bet.
            values.ev[int(Action::Split)] = 2 * splitHand(hand.pairRank);
        }
        return values;
    }

    // The value of an action chosen by the chart or the best one.
    double play(const BasicStrategy::Hand& hand) {
        const StrategyEvaluator::Values all = values(hand);
        return all.of(chart ? BasicStrategy::bestAction(hand, upCard) : all.best());
    }

    // One hand of a split pair, from its first card on; it cannot split again.
    double splitHand(int rank) {
        double sum = 0;
        for (int count = 1; count <= 10; ++count) {
            double value;
            // With this rule off, each split Ace takes one card and stands on it.
            if (rank == 1 && !rules.hitSplitAces) {
                value = draws.stand(addCard({11, true}, count).total);
            } else {
                const BasicStrategy::Hand next =
                    handOfCounts(rank, count, rules.doubleAfterSplit, false, rules.surrenderAfterSplit);
                // A split 21 stands at the ordinary even payout, without the 3:2 of a blackjack.
                value = next.total == 21 ? draws.stand(21) : play(next);
            }
            sum += chance(count) * value;
        }
        return sum;
    }
};

}  // namespace

StrategyEvaluator::Values StrategyEvaluator::evaluate(const BasicStrategy::Hand& hand,
                                                      int dealerUpCard) const {
    const Outcome dealer = dealerOutcome(dealerUpCard, true);
    PlayerDraws draws(dealer, dealerUpCard, false);
    HandValuer valuer{rules_, draws, dealerUpCard, false};
    return valuer.values(hand);
}

double StrategyEvaluator::expectedReturn(bool chart) const {
    // Ace then ten or ten then Ace: 2 x 1/13 x 4/13 = 8/169.
    const double natural = 2 * chance(1) * chance(10);
    double total = 0;
    for (int up = 1; up <= 10; ++up) {
        const int dealerNatural = up == 1 ? 10 : (up == 10 ? 1 : 0);
        // 4/13 under an Ace, 1/13 under a ten, 0 under any other card.
        const double dealerBlackjack = dealerNatural ? chance(dealerNatural) : 0;
        const Outcome dealer = dealerOutcome(up, true);
        PlayerDraws draws(dealer, up, chart);
        HandValuer valuer{rules_, draws, up, chart};
        double played = natural * 1.5;
        for (int first = 1; first <= 10; ++first) {
            for (int second = 1; second <= 10; ++second) {
                // Player blackjacks are already in played at 1.5 bets.
                if ((first == 1 && second == 10) || (first == 10 && second == 1)) continue;
                const BasicStrategy::Hand hand = handOfCounts(first, second, true, true, true);
                played += chance(first) * chance(second) * valuer.play(hand);
            }
        }
        // A dealer blackjack takes every stake but a player's blackjack, which pushes.
        total += chance(up) * (dealerBlackjack * -(1 - natural) + (1 - dealerBlackjack) * played);
    }
    return total;
}
