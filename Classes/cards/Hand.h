#pragma once
#include <vector>

class Card;

// Blackjack total of a list of cards: Jack, Queen, King count 10, Aces 1, and one Ace counts 11
// when the total stays at most 21. Every player hand and the dealer score through this one rule.
// Null entries count nothing.
int blackjackTotal(const std::vector<Card*>& cards);

// Cards held by one player hand or the dealer, in the order they came. The cards belong to the
// shoe; the hand only refers to them.
class Hand {
public:
    Hand();
    virtual ~Hand();

    // A null card is ignored.
    void addCard(Card* card);
    // Out-of-range indices do nothing.
    void removeCard(int index);
    // Null when the index is negative or not below the count.
    Card* getCard(int index) const;
    int getCardCount() const;
    // Empties the hand; the cards stay in the shoe.
    void clear();

    const std::vector<Card*>& getCards() const { return cards_; }
    int getBlackjackTotal() const { return blackjackTotal(cards_); }
    // The blackjack total; also refreshes the cached total, Ace flag and card count below.
    int getBlackjackValue();
    int getHandValue() const { return handValue_; }
    bool getHasAce() const { return hasAce_; }
    int getCachedCardCount() const { return cardCount_; }

private:
    std::vector<Card*> cards_;
    int handValue_ = 0;
    bool hasAce_ = false;
    int cardCount_ = 0;
};
