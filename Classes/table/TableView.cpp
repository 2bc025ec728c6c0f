#include "table/TableView.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/Hand.h"

const TableView::HandView* TableView::current() const {
    if (currentSeat < 0 || currentSeat >= kSeatCount || currentHand < 0) return nullptr;
    const SeatView& seat = seats[size_t(currentSeat)];
    return size_t(currentHand) < seat.hands.size() ? &seat.hands[size_t(currentHand)] : nullptr;
}

bool TableView::offers(int tag) const {
    return std::find(offered.begin(), offered.end(), tag) != offered.end();
}

TableView::CardView TableView::cardOf(const Card* card) {
    CardView view;
    if (card) {
        view.value = card->getValue();
        view.suit = card->getSuit();
    }
    return view;
}

void TableView::fillCards(HandView& view, const Hand& hand) {
    int hard = 0;
    for (Card* card : hand.getCards()) {
        if (!card) continue;
        view.cards.push_back(cardOf(card));
        hard += card->getCardValueAccordingToCardoriaRules();
    }
    view.total = hand.getBlackjackTotal();
    // The one rule counts an Ace 11 when that keeps the total at most 21.
    view.soft = view.total != hard;
}
