#include "cards/Deck.h"

#include "cards/Card.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {
std::vector<std::pair<int, int>>& scriptedCards() {
    static std::vector<std::pair<int, int>> cards;
    return cards;
}

int valueForRankCode(int rankCode) {
    switch (rankCode) {
        case 0:
            return 1;
        case 1:
            return 11;
        case 2:
            return 12;
        case 3:
            return 13;
        default:
            return rankCode;
    }
}
}  // namespace

Deck::Deck() {
    cards_.reserve(kCardCount);
    for (int pack = 0; pack < kPacks; ++pack) addDealerCardOnDeck();
    nextCard_ = 0;
}

Deck::~Deck() = default;

void Deck::addDealerCardOnDeck() {
    for (int suit = 0; suit < 4; ++suit) {
        for (int value = 1; value <= 13; ++value) cards_.push_back(std::make_unique<Card>(value, suit));
    }
}

void Deck::shuffle() {
    for (int i = getCardCount() - 1; i >= 1; --i) {
        int r = engine::random::randomInt(0, 2147483647);
        int j = r % (i + 1);
        std::swap(cards_[i], cards_[j]);
    }
    // The first shuffle of a new shoe readies it; only a reshuffle drops the scripted cards.
    if (shuffled_ || nextCard_ > 0) scriptedCards().clear();
    shuffled_ = true;
    nextCard_ = 0;
}

Card* Deck::dealCard() {
    if (nextCard_ >= kReshufflePoint) shuffle();
    if (nextCard_ >= getCardCount()) return nullptr;  // only a shoe with no packs gets here
    bringScriptedCardForward();
    return cards_[nextCard_++].get();
}

Card* Deck::dealCardUsed(int rankCode, int suit) {
    const int value = valueForRankCode(rankCode);
    // A shoe used up to its very end has nothing left to look at: start a fresh one rather than
    // hand out no card at all.
    bool freshShoe = false;
    if (nextCard_ >= getCardCount()) {
        shuffle();
        freshShoe = true;
    }
    Card* examined = nullptr;
    while (nextCard_ < getCardCount()) {
        examined = cards_[nextCard_++].get();
        if (examined->getValue() == value && examined->getSuit() == suit) return examined;
        if (nextCard_ == kLastCardIndex) {
            // A whole fresh shoe without the card: the shoe does not hold it (a suit outside 0-3,
            // a value outside 1-13). Give up instead of reshuffling forever.
            if (freshShoe) {
                engine::log("Deck::dealCardUsed: no card of rank code %d and suit %d in the shoe; dealt %s",
                            rankCode, suit, examined->toString().c_str());
                return examined;
            }
            shuffle();
            freshShoe = true;
        }
    }
    return examined;
}

Card* Deck::discardCard() {
    if (nextCard_ >= kReshufflePoint) shuffle();
    if (nextCard_ >= getCardCount()) return nullptr;
    // No scripted card is brought forward: those stay for the cards the table shows.
    return cards_[nextCard_++].get();
}

int Deck::cardsLeft() const {
    return getCardCount() - nextCard_;
}

Card* Deck::getCardAt(int index) const {
    if (index < 0 || index >= getCardCount()) return nullptr;
    return cards_[index].get();
}

void Deck::setScriptedCards(const std::vector<std::pair<int, int>>& valueSuit) {
    scriptedCards() = valueSuit;
}

const std::vector<std::pair<int, int>>& Deck::getScriptedCards() {
    return scriptedCards();
}

void Deck::bringScriptedCardForward() {
    auto& queue = scriptedCards();
    while (!queue.empty()) {
        const auto wanted = queue.front();
        queue.erase(queue.begin());
        for (int i = nextCard_; i < getCardCount(); ++i) {
            if (cards_[i]->getValue() == wanted.first && cards_[i]->getSuit() == wanted.second) {
                std::swap(cards_[i], cards_[nextCard_]);
                return;
            }
        }
    }
}
