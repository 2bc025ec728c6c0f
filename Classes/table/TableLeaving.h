#pragma once
#include <cstdint>
#include <vector>

#include "table/DealObserver.h"

namespace engine {
class Node;
}
class BlackJackUserHand;
class TableDealRecord;

// The ways off the table: home, another table and the back key leave it, and the game may exit
// while it is open. Each closes the table's accounts first: a stake on a circle that was never
// dealt goes back (once), the hands left without a result are counted, and the deal record hears
// of the interruption.
class TableLeaving {
public:
    TableLeaving(const std::vector<BlackJackUserHand*>& seats, TableDealRecord& record)
        : seats_(seats), record_(record) {}

    // The game's exit announcement closes the accounts of the table while it runs.
    void listenForExit(engine::Node* table);
    // Refunds the stakes standing on circles that were never dealt (once) and counts the hands
    // left without a result; returns the refund. The deal record hears of the interruption (why)
    // when a deal was in play or stakes went back. Nothing once the accounts closed for leaving.
    uint64_t collect(DealObserver::Interruption why);
    // Closes the accounts for good: the table is being left.
    void closeAccounts(DealObserver::Interruption why);
    // Closes the accounts and runs the scene of that type (GameManager::runScene).
    void leave(DealObserver::Interruption why, int scene);

private:
    const std::vector<BlackJackUserHand*>& seats_;
    TableDealRecord& record_;
    bool accountsClosed_ = false;
};
