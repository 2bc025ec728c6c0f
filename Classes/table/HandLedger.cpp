/*
 * Works out what a hand's result does to its stake and reports it as a Step for the caller to act
 * on. applyStatus sets a result once; payBlackjack is a separate payment step that reads the
 * insurance choice takeEvenMoney leaves behind.
 */
#include "table/HandLedger.h"

#include "table/HandRules.h"
#include "table/HandTypes.h"

HandLedger::Step HandLedger::applyStatus(int newStatus) {
    Step step;
    // A second status returns an empty step, so a hand cannot be credited twice here.
    if (status != kCardStatusNone) return step;
    status = newStatus;
    step.statusSet = true;
    switch (newStatus) {
        case kCardStatusBust:
        case kCardStatusLose:
            atStake = 0;
            break;
        case kCardStatusPush:
            step.credit = doubled ? HandRules::addCapped(stake, stake) : stake;
            break;
        case kCardStatusWin:
            step.winnings = atStake;
            // With 100 at stake, winnings are 100 and the credit is 200, stake included.
            atStake = HandRules::addCapped(atStake, atStake);
            step.credit = atStake;
            break;
        case kCardStatusSurrender:
            atStake /= 2;
            step.credit = atStake;
            break;
        default:
            break;
    }
    return step;
}

HandLedger::Step HandLedger::payBlackjack(int dealerStatus, int dealerTotal) {
    Step step;
    if (dealerTotal <= 0) return step;
    if (dealerStatus == kCardStatusBlackjack) {
        step.blackjackPush = true;
        step.credit = atStake;
        return step;
    }
    // A stake of 100 wins 150 and credits 250. After even money the stake is already 200, so it
    // wins 200 and credits 400.
    const uint64_t winnings = HandRules::blackjackWinnings(stake, insuranceChoice == 3);
    step.winnings = winnings;
    atStake = HandRules::addCapped(winnings, stake);
    step.credit = atStake;
    step.blackjackPaid = true;
    return step;
}

void HandLedger::takeEvenMoney() {
    insuranceChoice = 3;
    stake = HandRules::addCapped(stake, stake);
    atStake = stake;
}

void HandLedger::reset(bool keepStake) {
    if (!keepStake) stake = 0;
    atStake = 0;
    insuranceChoice = 0;
    doubled = false;
    status = 0;
}
