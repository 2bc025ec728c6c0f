#pragma once
#include <array>
#include <cstdint>
#include <vector>

class Card;
class GameScene;
class Hand;

// What a player sitting at the table sees, without any sprite: the phase, each seat's stake and
// hands, the hand under the arrow, the dealer's cards shown, the buttons offered and the balance.
// GameScene::view() fills one (TableView::of); a benchmark's player, keyboard play or a coach read it and
// answer through GameScene::act().
struct TableView {
    static constexpr int kSeatCount = 3;

    enum class Phase {
        Betting,         // stakes are placed; deal and clear bets are offered once one stands
        Dealing,         // the cards of the initial deal are flying
        InsuranceOffer,  // the dealer shows an Ace: insurance or even money, seat by seat
        HandTurn,        // a hand is played: the one under the arrow
        DealerTurn,      // the hole card is turned and the dealer draws
        Settled,         // results shown: rebet, rebet x2 or new game
        Clearing,        // the cards fly to the collector before the next deal
    };

    struct CardView {
        int value = 0;  // 1 Ace .. 13 King; 0 for no card
        int suit = 0;   // 0 Spades, 1 Hearts, 2 Diamonds, 3 Clubs
    };

    struct HandView {
        std::vector<CardView> cards;
        int total = 0;         // blackjack total
        bool soft = false;     // an Ace counts 11 in the total
        int status = 0;        // CardStatus: 0 while the hand has no result
        uint64_t stake = 0;    // the hand's bet
        uint64_t atStake = 0;  // at stake now (doubled after a double); after the result, what came back
        bool inPlay = false;   // still to be played or waiting for the dealer
        bool doubled = false;
        int insurance = 0;  // 0 none, 1 insured, 2 declined, 3 even money
    };

    struct SeatView {
        uint64_t stake = 0;           // on the circle; what the seat was dealt in with
        bool dealt = false;           // dealt in the deal in play (or the last one)
        std::vector<HandView> hands;  // the first hand; the second too after a split
    };

    Phase phase = Phase::Betting;
    std::array<SeatView, kSeatCount> seats;
    int currentSeat = -1;  // the seat of the hand under the arrow, -1 when none
    int currentHand = -1;  // 0 its first hand, 1 its split hand
    CardView dealerUpCard;
    bool holeCardShown = false;
    CardView dealerHoleCard;            // value 0 while face down
    std::vector<CardView> dealerCards;  // the dealer's cards shown (the hole card once turned)
    int dealerTotal = 0;                // total of the cards shown
    std::vector<int> offered;           // tags of the action buttons shown, in tag order
    bool busy = false;                  // an action's cards are still flying: act() refuses
    uint64_t balance = 0;

    // The hand under the arrow, or nullptr.
    const HandView* current() const;
    bool offers(int tag) const;

    // The table as it stands now.
    static TableView of(const GameScene& table);
    static CardView cardOf(const Card* card);
    // Cards, total and softness of a hand.
    static void fillCards(HandView& view, const Hand& hand);
};
