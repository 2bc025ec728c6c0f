#pragma once
#include <memory>
#include <utility>
#include <vector>

class Card;

// The shoe: eight 52-card packs. The deck creates its 416 cards once and owns them for its whole
// life; shuffling only reorders them, so a card handed out stays valid as long as the deck.
class Deck {
public:
    static constexpr int kPacks = 8;
    static constexpr int kCardCount = 416;
    static constexpr int kLastCardIndex = 415;
    // dealCard reshuffles once this many cards have been used since the last shuffle.
    static constexpr int kReshufflePoint = 208;

    // Eight packs in pack order, next card the first; not shuffled (the owner shuffles).
    Deck();
    virtual ~Deck();
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;

    // Appends one pack: suits 0 to 3 in turn, values 1 to 13 within each suit.
    void addDealerCardOnDeck();
    // Fisher-Yates over the whole shoe, then the next card is the first.
    void shuffle();
    // The next card; reshuffles first when half the shoe has been used.
    Card* dealCard();
    // Draws forward until the wanted card turns up; every card looked at is used up.
    // rankCode 0 Ace, 1 Jack, 2 Queen, 3 King, other numbers are the value itself. The scan
    // reshuffles at the shoe's last card at most once; a card the shoe does not hold gives up after
    // that fresh shoe and returns the last card looked at.
    Card* dealCardUsed(int rankCode, int suit);
    // The next card, used up without being shown (a biased seat's normal draw): like dealCard,
    // but the scripted cards are left for the cards shown.
    Card* discardCard();
    int cardsLeft() const;

    int getNextCardIndex() const { return nextCard_; }
    // The card at a shoe position, null outside the shoe.
    Card* getCardAt(int index) const;
    int getCardCount() const { return static_cast<int>(cards_.size()); }

    // Scripted sessions fix the next cards that dealCard hands out, as (value, suit) pairs, for
    // whichever shoe deals next. Each one is moved up from further down the shoe, so the shoe
    // still holds every card eight times. The first shuffle of a new shoe keeps them; a reshuffle
    // drops whatever is left of them, and a card no longer in the unused part of the shoe is skipped.
    static void setScriptedCards(const std::vector<std::pair<int, int>>& valueSuit);
    static const std::vector<std::pair<int, int>>& getScriptedCards();

private:
    void bringScriptedCardForward();

    std::vector<std::unique_ptr<Card>> cards_;
    int nextCard_ = 0;
    bool shuffled_ = false;
};
