/*
 * Copies the running table into a plain snapshot. of() translates the phase, walks the seats and
 * their hands, finds whose turn it is, then adds the dealer's visible cards, the offered buttons
 * and the balance, with fillCards() and cardOf() turning cards into plain values. The view keeps
 * no pointer into the table, so it does not follow the game and must be taken again after a
 * change. current() and offers() answer from the snapshot alone.
 */
#include "table/TableView.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/Hand.h"
#include "player/DataModel.h"
#include "table/BlackJackUserHand.h"
#include "table/DealerHand.h"
#include "table/DrawCard.h"
#include "table/GameScene.h"
#include "table/UserHand.h"

const TableView::HandView* TableView::current() const {
    // The negative checks must come before the casts to size_t, which would turn -1 into a huge
    // index.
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
    // This sum takes an Ace as 1 and is compared with the real total below. Ace and 6 give 7
    // against 17, a soft hand; with a ten added both are 17 and the hand is hard.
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

TableView TableView::of(const GameScene& table) {
    using Phase = GameScene::Phase;
    TableView view;
    // There is no default case: a new table phase without its own case would show as Betting, the
    // view's initial value.
    switch (table.getPhase()) {
        case Phase::Betting:
            view.phase = TableView::Phase::Betting;
            break;
        case Phase::Dealing:
            view.phase = TableView::Phase::Dealing;
            break;
        case Phase::Insurance:
            view.phase = TableView::Phase::InsuranceOffer;
            break;
        case Phase::PlayerTurns:
            view.phase = TableView::Phase::HandTurn;
            break;
        case Phase::DealerTurn:
            view.phase = TableView::Phase::DealerTurn;
            break;
        case Phase::Settled:
            view.phase = TableView::Phase::Settled;
            break;
        case Phase::Clearing:
            view.phase = TableView::Phase::Clearing;
            break;
    }
    for (int i = 0; i < GameScene::kSeatCount; ++i) {
        TableView::SeatView& seatView = view.seats[size_t(i)];
        UserHand* first = table.getSeat(i)->getFirstHand();
        UserHand* second = table.getSeat(i)->getSecondHand();
        seatView.stake = first->getBetAmount();
        // During betting the seat counts as not dealt, whatever wasDealt() says.
        seatView.dealt = table.wasDealt(i) && table.getPhase() != Phase::Betting;
        for (UserHand* hand : {first, second}) {
            // A second hand without cards means no split. The first hand is added even when empty,
            // so hands[0] exists for every seat and positions in hands match currentHand.
            if (hand == second && hand->getCardCount() == 0) break;
            TableView::HandView handView;
            TableView::fillCards(handView, *hand);
            handView.status = hand->getStatus();
            handView.stake = hand->getBetAmount();
            handView.atStake = hand->getTotalAmountOfBet();
            handView.inPlay = hand->getIsWorking();
            handView.doubled = hand->hasDoubleChips();
            handView.insurance = hand->getInsuranceChoice();
            seatView.hands.push_back(std::move(handView));
        }
    }
    if (table.getPhase() == Phase::PlayerTurns) {
        view.currentSeat = table.getCurrentSeat();
        view.currentHand = table.handInPlay(view.currentSeat);
    } else if (table.getPhase() == Phase::Insurance) {
        // The offer goes seat by seat to the first hand still to answer.
        for (int i = 0; i < GameScene::kSeatCount && view.currentSeat < 0; ++i) {
            // This is the same test clickOnInsuranceBtn() uses, so the view names the very seat
            // that the next answer will go to.
            UserHand* first = table.getSeat(i)->getFirstHand();
            if (first->getIsWorking() && first->getInsuranceChoice() == 0) view.currentSeat = i;
        }
        if (view.currentSeat >= 0) view.currentHand = 0;
    }
    const std::vector<Card*>& dealerCards = table.getDealer()->getCards();
    const std::vector<DrawCard*> dealerSprites = table.getDealer()->getCardSprites();
    // The sprite tells which side is up. Cards and sprites are separate lists, so both need a
    // second entry before index 1 is read.
    view.holeCardShown =
        dealerCards.size() > 1 && dealerSprites.size() > 1 && dealerSprites[1]->isFaceShown();
    std::vector<Card*> shown;
    for (size_t i = 0; i < dealerCards.size(); ++i) {
        // The face-down card is kept out of both lists, so the total cannot give it away: a 10 up
        // with a hidden 7 counts 10, and 17 once turned.
        if (i == 1 && !view.holeCardShown) continue;
        shown.push_back(dealerCards[i]);
        view.dealerCards.push_back(TableView::cardOf(dealerCards[i]));
    }
    if (!dealerCards.empty()) view.dealerUpCard = TableView::cardOf(dealerCards[0]);
    if (view.holeCardShown) view.dealerHoleCard = TableView::cardOf(dealerCards[1]);
    view.dealerTotal = blackjackTotal(shown);
    view.offered = table.getShownActionButtons();
    view.busy = table.isActionRunning();
    view.balance = DataModel::sharedDataModel()->getUserTotalAmount();
    return view;
}
