#include "table/BasicStrategy.h"

namespace {

// Columns: the dealer's up card 2 3 4 5 6 7 8 9 10 Ace.
// H hit, S stand, D double (else hit), d double (else stand), P split, R surrender (else hit).
// clang-format off
constexpr const char* kHard[] = {
    //          2345678910A
    /*  4 */   "HHHHHHHHHH",
    /*  5 */   "HHHHHHHHHH",
    /*  6 */   "HHHHHHHHHH",
    /*  7 */   "HHHHHHHHHH",
    /*  8 */   "HHHHHHHHHH",
    /*  9 */   "HDDDDHHHHH",
    /* 10 */   "DDDDDDDDHH",
    /* 11 */   "DDDDDDDDDH",
    /* 12 */   "HHSSSHHHHH",
    /* 13 */   "SSSSSHHHHH",
    /* 14 */   "SSSSSHHHHH",
    /* 15 */   "SSSSSHHHRH",
    /* 16 */   "SSSSSHHRRR",
    /* 17 */   "SSSSSSSSSS",
    /* 18 */   "SSSSSSSSSS",
    /* 19 */   "SSSSSSSSSS",
    /* 20 */   "SSSSSSSSSS",
    /* 21 */   "SSSSSSSSSS",
};
constexpr const char* kSoft[] = {
    //          2345678910A
    /* 13 */   "HHHDDHHHHH",
    /* 14 */   "HHHDDHHHHH",
    /* 15 */   "HHDDDHHHHH",
    /* 16 */   "HHDDDHHHHH",
    /* 17 */   "HDDDDHHHHH",
    /* 18 */   "SddddSSHHH",
    /* 19 */   "SSSSSSSSSS",
    /* 20 */   "SSSSSSSSSS",
    /* 21 */   "SSSSSSSSSS",
};
constexpr const char* kPairs[] = {
    //          2345678910A
    /*  A */   "PPPPPPPPPP",
    /*  2 */   "PPPPPPHHHH",
    /*  3 */   "PPPPPPHHHH",
    /*  4 */   "HHHPPHHHHH",
    /*  5 */   "DDDDDDDDHH",
    /*  6 */   "PPPPPHHHHH",
    /*  7 */   "PPPPPPHHHH",
    /*  8 */   "PPPPPPPPPP",
    /*  9 */   "PPPPPSPPSS",
    /* 10 */   "SSSSSSSSSS",
};
// clang-format on

// Column of an up card: 2..9 -> 0..7, ten-valued -> 8, Ace -> 9; -1 for no card.
int column(int upCard) {
    if (upCard == 1) return 9;
    if (upCard >= 10 && upCard <= 13) return 8;
    if (upCard >= 2 && upCard <= 9) return upCard - 2;
    return -1;
}

int countOf(int value) {
    return value > 10 ? 10 : value;
}

}  // namespace

BasicStrategy::Hand BasicStrategy::Hand::fromCards(const std::vector<int>& values, bool canDouble,
                                                   bool canSplit, bool canSurrender) {
    Hand hand;
    bool ace = false;
    for (int value : values) {
        hand.total += countOf(value);
        ace = ace || value == 1;
    }
    if (ace && hand.total + 10 <= 21) {
        hand.total += 10;
        hand.soft = true;
    }
    if (values.size() == 2 && countOf(values[0]) == countOf(values[1])) hand.pairRank = countOf(values[0]);
    hand.canDouble = canDouble;
    hand.canSplit = canSplit && hand.pairRank != 0;
    hand.canSurrender = canSurrender;
    return hand;
}

char BasicStrategy::hardCell(int total, int dealerUpCard) {
    const int col = column(dealerUpCard);
    if (col < 0 || total < 4 || total > 21) return 0;
    return kHard[total - 4][col];
}

char BasicStrategy::softCell(int total, int dealerUpCard) {
    const int col = column(dealerUpCard);
    if (col < 0 || total < 13 || total > 21) return 0;
    return kSoft[total - 13][col];
}

char BasicStrategy::pairCell(int rank, int dealerUpCard) {
    const int col = column(dealerUpCard);
    if (col < 0 || rank < 1 || rank > 10) return 0;
    return kPairs[rank - 1][col];
}

BasicStrategy::Action BasicStrategy::bestAction(const Hand& hand, int dealerUpCard) {
    char cell = 0;
    if (hand.canSplit && hand.pairRank != 0) {
        cell = pairCell(hand.pairRank, dealerUpCard);
        if (cell == 'P') return Action::Split;
        // The other cells of the pair rows (5-5 doubles, 10-10 stands, small pairs hit) are those
        // of the hand's total; reading the total's row gives the same answer.
    }
    // Two Aces that may not split are a soft 12: the soft rows start at 13, the hard row of 12
    // would stand against 4 to 6, so a soft 12 always hits (it cannot bust).
    if (hand.soft && hand.total == 12) return Action::Hit;
    cell = hand.soft ? softCell(hand.total, dealerUpCard) : hardCell(hand.total, dealerUpCard);
    switch (cell) {
        case 'H':
            return Action::Hit;
        case 'D':
            return hand.canDouble ? Action::Double : Action::Hit;
        case 'd':
            return hand.canDouble ? Action::Double : Action::Stand;
        case 'R':
            return hand.canSurrender ? Action::Surrender : Action::Hit;
        case 'P':
            return Action::Split;
        default:
            return Action::Stand;
    }
}

const char* BasicStrategy::name(Action action) {
    switch (action) {
        case Action::Hit:
            return "hit";
        case Action::Stand:
            return "stand";
        case Action::Double:
            return "double";
        case Action::Split:
            return "split";
        case Action::Surrender:
            return "surrender";
    }
    return "";
}
