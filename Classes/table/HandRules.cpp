/*
 * Pure arithmetic on coin amounts, with no state kept between calls. Sums that could pass the
 * 64-bit range go through addCapped, so they stop at the largest amount instead of wrapping round
 * to a small one.
 */
#include "table/HandRules.h"

#include <climits>

#include "table/HandTypes.h"

uint64_t HandRules::tableBetLimit(int table) {
    switch (table) {
        case 1:
            return 1000;
        case 2:
            return 5000;
        case 3:
            return 9223372036854ULL;
        default:
            return 0;
    }
}

// The balance is tested before the limit, so a chip that fails both reports NeedMoreCoins. At
// table 1, a stake of 950 and a chip of 100 exceed the limit, since 950 is above 1000 - 100.
HandRules::ChipCheck HandRules::checkChip(uint64_t stake, uint64_t chip, uint64_t balance, int table) {
    if (chip == 0) return ChipCheck::NoChipSelected;
    if (balance < chip) return ChipCheck::NeedMoreCoins;
    const uint64_t limit = tableBetLimit(table);
    // A stake near the top of the range must not wrap round below the limit.
    const bool withinLimit = chip <= limit && stake <= limit - chip;
    if ((table == 1 || table == 2 || table == 3) && withinLimit) return ChipCheck::Accepted;
    if (table == 3) return ChipCheck::Ignored;
    return ChipCheck::MaxLimit;
}

// A stake of 25 costs 12 to insure and pays 36.
uint64_t HandRules::insurancePayout(uint64_t stake) {
    const uint64_t cost = insuranceCost(stake);
    return addCapped(addCapped(cost, cost), cost);
}

uint64_t HandRules::blackjackWinnings(uint64_t stake, bool evenMoney) {
    if (evenMoney) return stake;
    // 1.5 x stake rounded down, in whole numbers so that no stake loses precision.
    return addCapped(stake, stake / 2);
}

int HandRules::compareWithDealer(int total, int dealerTotal, int dealerStatus) {
    // Tested before the player's own total, so a busted hand must not be passed in: it would win
    // here.
    if (dealerTotal > 21) return kCardStatusWin;
    if (total <= 21 && dealerTotal < total) return kCardStatusWin;
    if (total <= 21 && dealerTotal == total && dealerStatus != kCardStatusBlackjack) return kCardStatusPush;
    return kCardStatusLose;
}

HandRules::NextStake HandRules::stakeForNextDeal(int button, uint64_t lastStake, uint64_t balance,
                                                 int table) {
    NextStake next;
    if ((button != 17 && button != 18) || lastStake == 0) return next;
    uint64_t wanted = lastStake;
    if (button == 18) {
        const uint64_t limit = tableBetLimit(table);
        // At table 1 a last stake of 800 doubles to 1600 and is cut to 1000; with a balance of
        // 600, only 600 is placed.
        wanted = addCapped(lastStake, lastStake);
        if (wanted > limit) wanted = limit;
    }
    if (balance >= wanted) {
        next.place = true;
        next.amount = wanted;
    } else if (balance != 0) {
        next.place = true;
        next.amount = balance;
    } else {
        next.noBalance = true;
    }
    return next;
}

int HandRules::dailyCounterAmount(uint64_t amount) {
    return amount > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(amount);
}

uint64_t HandRules::addCapped(uint64_t a, uint64_t b) {
    // Compares before adding, because an unsigned sum that overflows would already have wrapped.
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}
