/*
 * Keeps the cards of one hand as borrowed pointers and scores them, counting an Ace high where
 * that does not bust.
 */
#include "cards/Hand.h"

#include "cards/Card.h"

int blackjackTotal(const std::vector<Card*>& cards) {
    int total = 0;
    bool hasAce = false;
    for (const Card* card : cards) {
        if (card == nullptr) continue;
        int count = card->getCardValueAccordingToCardoriaRules();
        if (count == 1) hasAce = true;
        total += count;
    }
    // Two Aces at 11 would already make 22, so at most one is raised. Ace, Ace, 9 is 11 and
    // becomes 21; Ace, 6, King stays 17, since 27 busts.
    if (hasAce && total + 10 <= 21) total += 10;
    return total;
}

Hand::Hand() = default;
Hand::~Hand() = default;

void Hand::addCard(Card* card) {
    if (card != nullptr) cards_.push_back(card);
}

void Hand::removeCard(int index) {
    if (index >= 0 && index < getCardCount()) cards_.erase(cards_.begin() + index);
}

Card* Hand::getCard(int index) const {
    if (index < 0 || index >= getCardCount()) return nullptr;
    return cards_[index];
}

int Hand::getCardCount() const {
    return static_cast<int>(cards_.size());
}

void Hand::clear() {
    cards_.clear();
}

// The cached getters show the hand as of the last call here, not later cards.
int Hand::getBlackjackValue() {
    cardCount_ = getCardCount();
    hasAce_ = false;
    for (const Card* card : cards_)
        if (card && card->getValue() == 1) hasAce_ = true;
    handValue_ = getBlackjackTotal();
    return handValue_;
}
