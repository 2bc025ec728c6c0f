#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One deal of the table as the hand history keeps it: the cards of every hand and of the dealer,
// the actions taken on each hand, the stakes and what came back, the insurance or even-money
// answers and the balance after. Plain data; the table's recorder fills it, the history stores it
// as one line of JSON text and the history screen reads it.
struct DealRecord {
    static constexpr int kSeatCount = 3;

    // How the deal ended. An open deal is one still in play; one found open when the game starts
    // again was cut off (the game was killed or lost power) and is listed as Cut.
    enum class End { Open, Finished, Home, ChangeTable, BackKey, Exit, Cut };

    struct CardCode {
        int value = 0;  // 1 Ace .. 13 King
        int suit = 0;   // 0 Spades, 1 Hearts, 2 Diamonds, 3 Clubs
        bool operator==(const CardCode& other) const { return value == other.value && suit == other.suit; }
    };

    struct HandRecord {
        std::vector<CardCode> cards;
        std::string
            actions;         // one letter per action in order: H hit, S stand, D double, P split, R surrender
        int status = 0;      // CardStatus; 0 while the hand has no result
        uint64_t stake = 0;  // at stake when the result came (doubled after a double)
        uint64_t payout = 0;  // credited for the result
        bool operator==(const HandRecord& other) const;
    };

    struct SeatRecord {
        uint64_t stake = 0;             // 0: the seat was not dealt in
        std::vector<HandRecord> hands;  // the first hand; the split hand too after a split
        // The insurance offer: 0 none, 1 insurance taken, 2 insurance declined, 3 even money taken,
        // 4 even money declined.
        int insurance = 0;
        uint64_t insuranceCost = 0;    // what taking it took from the balance
        uint64_t insurancePayout = 0;  // what the insurance paid back (dealer blackjack)
        bool operator==(const SeatRecord& other) const;
    };

    uint64_t sequence = 0;  // counts the deals of this player, from 0
    int table = 0;          // the table kind (1, 2, 3)
    End end = End::Open;
    std::array<SeatRecord, kSeatCount> seats;
    std::vector<CardCode> dealer;  // the dealer's cards in the order they came (the hole card second)
    bool holeCardShown = false;
    uint64_t balanceAtStart = 0;  // right after the stakes were taken
    uint64_t balanceAfter = 0;    // after the deal (or its interruption)
    uint64_t refund = 0;          // what an interruption gave back (stakes on circles never dealt)

    bool operator==(const DealRecord& other) const;

    // Stakes, doubles, splits and insurance put on the table, and all that came back.
    uint64_t totalStaked() const;
    uint64_t totalReturned() const;
    bool isFinished() const { return end == End::Finished; }

    // One line of JSON text; coin amounts are decimal text so that no amount loses a digit.
    std::string encode() const;
    // False, with the reason, for text that is not a record this game wrote (damaged, cut short,
    // of another version, values out of range).
    static bool decode(const std::string& text, DealRecord& out, std::string* why = nullptr);

    // "AS", "10H", "KD".
    static std::string cardText(const CardCode& card);
    // "home", "change table", ...; the word the history screen shows for an unfinished deal.
    static const char* endName(End end);
};
