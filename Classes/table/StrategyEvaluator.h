#pragma once
#include <array>

#include "table/BasicStrategy.h"

// What each action on a hand is worth, in bets, against a dealer's up card at this table: the
// dealer stands on soft 17 and has already looked for a blackjack (the values are those of a
// deal where the dealer has none), 3:2 for a blackjack, a split 21 is no blackjack, one split.
//
// The cards come from an endless shoe (every rank drawn with its share of eight packs, none
// removed), and a hand is valued by its total, its softness and whether it is a pair, as the chart
// reads it. Against the eight-pack shoe itself the values differ by a few thousandths of a bet
// (the cards already on the table are not taken out); the order of the actions differs only in
// cells that are that close. The coach names the costlier action and its cost from these values.
class StrategyEvaluator {
public:
    struct Rules {
        bool hitSplitAces = true;         // split Aces are played like any hand (the game's rule)
        bool surrenderAfterSplit = true;  // the table offers surrender on a fresh split hand
        bool doubleAfterSplit = true;
    };

    // Expected result of each action per bet staked; `possible` says which the hand may take.
    struct Values {
        std::array<double, 5> ev{};  // indexed by BasicStrategy::Action
        std::array<bool, 5> possible{};
        double of(BasicStrategy::Action action) const { return ev[int(action)]; }
        // The action worth most among the possible ones.
        BasicStrategy::Action best() const;
        // What taking `action` in place of the best one costs, in bets (0 for the best).
        double cost(BasicStrategy::Action action) const;
    };

    StrategyEvaluator() : StrategyEvaluator(Rules{}) {}
    explicit StrategyEvaluator(Rules rules);

    // Every action of the hand against the up card (Ace 1 .. King 13); impossible ones are 0 and
    // not possible. A hand of more than 21 is worth -1 whatever it does.
    Values evaluate(const BasicStrategy::Hand& hand, int dealerUpCard) const;

    // The dealer's final total against an up card, as probabilities of 17, 18, 19, 20, 21 and a
    // bust (index 5). peeked: the dealer is known to have no blackjack; otherwise a two-card 21
    // counts under 21.
    std::array<double, 6> dealerOutcome(int dealerUpCard, bool peeked) const;

    // The return of a whole deal from the top of the shoe, in bets, for a player that follows
    // the chart (bestAction) or the best action by these values (chart false), with insurance
    // and even money declined.
    double expectedReturn(bool chart) const;

private:
    Rules rules_;
};
