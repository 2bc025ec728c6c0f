#pragma once
#include <cstdint>

// The money of one player hand through one deal, without any sprite: the stake, the amount at
// stake, the insurance choice, whether a double was laid, and the result. UserHand keeps one and
// draws chips, labels and sounds around what it reports. Credits are returned, never paid here:
// the caller credits the balance.
class HandLedger {
public:
    uint64_t stake = 0;       // the hand's bet
    uint64_t atStake = 0;     // at stake during the deal; after settlement what was paid back
    int insuranceChoice = 0;  // 0 none, 1 insured, 2 declined or refused, 3 even money
    bool doubled = false;     // double chips lie beside the stake
    int status = 0;           // CardStatus, 0 while none

    // What one settlement step did.
    struct Step {
        bool statusSet = false;      // the status step gave the hand its result
        uint64_t credit = 0;         // to add to the balance
        uint64_t winnings = 0;       // winnings chips to draw (0: none)
        bool blackjackPaid = false;  // 3:2 or even money paid ("i_bj_wins")
        bool blackjackPush = false;  // blackjack against a dealer blackjack: relabel PUSH
    };

    // The status step: only when the hand has no result yet. BLACKJACK moves no money; BUST and
    // LOSE lose the amount at stake; PUSH returns the stake (twice it after a double); WIN pays
    // 1:1 on the amount at stake; SURRENDER returns half of it.
    Step applyStatus(int newStatus);
    // The blackjack payment step (dealerTotal > 0 only): against a dealer blackjack the amount at
    // stake comes back; otherwise 3:2 (or even money) plus the stake.
    Step payBlackjack(int dealerStatus, int dealerTotal);

    // Even money: the stake is laid again and doubled.
    void takeEvenMoney();
    // Back to a fresh deal; a first hand keeps its stake for a rebet.
    void reset(bool keepStake);
};
