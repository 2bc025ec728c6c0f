/*
 * Maps each balance reason to its fixed log word; the strings are literals, so callers never free
 * them.
 */
#include "player/BalanceChange.h"

const char* balanceReasonName(BalanceReason reason) {
    // Without a default label, a compiler can warn when a new reason has no case here.
    switch (reason) {
        case BalanceReason::Stake:
            return "stake";
        case BalanceReason::Payout:
            return "payout";
        case BalanceReason::Refund:
            return "refund";
        case BalanceReason::Insurance:
            return "insurance";
        case BalanceReason::EvenMoney:
            return "even_money";
        case BalanceReason::HourlyBonus:
            return "hourly_bonus";
        case BalanceReason::Milestone:
            return "milestone";
        case BalanceReason::Arrears:
            return "arrears";
        case BalanceReason::InviteReward:
            return "invite_reward";
        case BalanceReason::Purchase:
            return "purchase";
        case BalanceReason::NativeReward:
            return "native_reward";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}
