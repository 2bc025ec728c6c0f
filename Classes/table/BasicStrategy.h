#pragma once
#include <vector>

// The basic-strategy chart of this table: eight packs, the dealer stands on soft 17 and looks for
// a blackjack before anybody acts, double on any two cards and after a split, one split, late
// surrender where the table offers it, insurance and even money never taken. The chart is the
// public one for these rules; it is written out as a table in BasicStrategy.cpp.
class BasicStrategy {
public:
    enum class Action { Hit, Stand, Double, Split, Surrender };

    // A hand as the chart reads it.
    struct Hand {
        int total = 0;      // blackjack total (one Ace counted 11 where it fits)
        bool soft = false;  // an Ace counts 11 in the total
        int pairRank = 0;   // two cards of equal count: that count (1 for Aces, 10 for tens); else 0
        bool canDouble = false;
        bool canSplit = false;
        bool canSurrender = false;

        // The hand of these card values (Ace 1 .. King 13); the three flags say what the table offers.
        static Hand fromCards(const std::vector<int>& values, bool canDouble, bool canSplit,
                              bool canSurrender);
    };

    // The chart's action for the hand against the dealer's up card (Ace 1 .. King 13). An action
    // the hand cannot take falls back as the chart says: a double to a hit (a soft 18 to a
    // stand), a surrender to a hit, a pair that cannot split to its total's row. A total above
    // 21 or below 4 stands (nothing left to decide).
    static Action bestAction(const Hand& hand, int dealerUpCard);

    // The chart's code of one cell before any fallback: 'H' hit, 'S' stand, 'D' double else hit,
    // 'd' double else stand, 'P' split, 'R' surrender else hit. Rows: hard 4..21, soft 13..21,
    // pairs 1 (Aces) .. 10; up cards 1..13. 0 outside the chart.
    static char hardCell(int total, int dealerUpCard);
    static char softCell(int total, int dealerUpCard);
    static char pairCell(int rank, int dealerUpCard);

    // "hit", "stand", "double", "split", "surrender".
    static const char* name(Action action);
};
