#pragma once
#include <cstdint>

// Why the player's coin balance changed. Every change of the balance names one, so the store, the
// hand history and an audit of the log can tell a payout from a purchase.
enum class BalanceReason {
    Stake,         // a stake laid on a bet circle, a split or a double
    Payout,        // what a settled hand pays back
    Refund,        // stakes given back (bets cleared, a table left before the deal)
    Insurance,     // insurance bought, or the insurance paid out
    EvenMoney,     // even money taken
    HourlyBonus,   // the lobby's hourly bonus
    Milestone,     // a daily-challenge milestone prize
    Arrears,       // arrears coins granted by the server
    InviteReward,  // coins for friends who accepted an invite
    Purchase,      // coins bought in the store
    NativeReward,  // coins the Java side grants ("assignrFromNative")
};

// The word a log line uses for a reason: "stake", "payout", "refund", "insurance", "even_money",
// "hourly_bonus", "milestone", "arrears", "invite_reward", "purchase", "native_reward".
const char* balanceReasonName(BalanceReason reason);

// What DataModel announces after the balance changed (engine custom event
// DataModel::kBalanceChangedEvent; the event's user data points at one of these).
struct BalanceChange {
    uint64_t before = 0;
    uint64_t after = 0;
    BalanceReason reason = BalanceReason::Payout;
    bool credit() const { return after > before; }
    uint64_t amount() const { return after > before ? after - before : before - after; }
};
