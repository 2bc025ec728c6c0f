#pragma once
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}
class BlackJackChip;
class Card;
class Deck;

// What the table pieces (seats, dealer, chips, cards) ask of the table scene they sit on. The
// table scene implements it; the pieces find it by walking up from themselves to the first
// ancestor that is one (findFrom), so a test can seat the pieces on a small stand-in table.
class TableHost {
public:
    virtual ~TableHost() = default;

    // Deals the next card of the initial deal: seatIndex 0..2 a seat, 3 the dealer; pass 0 the
    // first cards, pass 1 the second cards.
    virtual void showCardsOnTable(int seatIndex, int pass) = 0;
    // Opens the coin store of that kind (157: out of credits).
    virtual void openBuyCoinsLayer(int kind) = 0;
    // A chip of the chip set is being dragged; location is the finger in world space.
    virtual void chipMovingCheckBetCirclePosition(const engine::Vec2& location) = 0;
    // A chip was tapped (location (0, 0)) or dropped at location (world space).
    virtual void chipSetMenuItemCallBack(BlackJackChip* chip, const engine::Vec2& location) = 0;
    // The table's shoe; the dealer draws from it during his turn.
    virtual Deck* getTableDeck() = 0;
    // The card back on the card holder that every dealt card flies from.
    virtual engine::Node* getShoeSprite() = 0;
    // The dealer took this card from the shoe in his turn.
    virtual void dealerCardDrawn(Card* card) { (void)card; }

    // node itself or its nearest ancestor that is a TableHost; nullptr when there is none.
    static TableHost* findFrom(engine::Node* node);
};
