#pragma once
#include <cstdint>

// The table's money rules that need no sprites: stake limits, the check of a chip put on a bet
// circle, insurance, the comparison with the dealer, the stake of the next deal and the amounts
// handed to the daily coin counters. Every amount is an unsigned 64-bit coin amount.
class HandRules {
public:
    // Largest stake of one hand: table 1 -> 1000, 2 -> 5000, 3 -> 9223372036854, other -> 0.
    static uint64_t tableBetLimit(int table);

    // What happens to a chip of value chip put on a stake.
    enum class ChipCheck {
        NoChipSelected,  // chip is 0: note "Plz select chip"
        NeedMoreCoins,   // the balance is below the chip: the out-of-credits store opens
        Accepted,        // stake + chip within the limit
        MaxLimit,        // above the limit at table 1 or 2 (or any unknown table): note "Max limit"
        Ignored,         // above the limit at table 3: silently refused
    };
    static ChipCheck checkChip(uint64_t stake, uint64_t chip, uint64_t balance, int table);

    // Insurance costs half the stake (rounded down) and pays three times what it cost.
    static uint64_t insuranceCost(uint64_t stake) { return stake / 2; }
    static uint64_t insurancePayout(uint64_t stake);

    // Winnings of a blackjack on top of the returned stake: 3:2 rounded down, or the (already
    // doubled) stake itself when even money was taken.
    static uint64_t blackjackWinnings(uint64_t stake, bool evenMoney);

    // Result of a standing hand of total (at least 1) against the dealer: kCardStatusWin,
    // kCardStatusPush or kCardStatusLose. A dealer total above 21 makes every standing hand win;
    // a total equal to a dealer blackjack (dealerStatus 3) loses.
    static int compareWithDealer(int total, int dealerTotal, int dealerStatus);

    // The stake the rebet (17), rebet x2 (18) buttons place from the last stake and the balance.
    struct NextStake {
        bool place = false;  // a stake of amount is placed
        uint64_t amount = 0;
        bool noBalance = false;  // note "You don't have\nenough balance!" and the stake becomes 0
    };
    static NextStake stakeForNextDeal(int button, uint64_t lastStake, uint64_t balance, int table);

    // Amount for the daily coin counters (ints): clamped to the int range, never negative.
    static int dailyCounterAmount(uint64_t amount);

    // a + b, or the largest amount when the sum does not fit.
    static uint64_t addCapped(uint64_t a, uint64_t b);
};
