/*
 * Runs the insurance round over the first hands of the seats. A hand in play whose insurance
 * choice is 0 still has to answer, so the progress lives in the hands and no seat index is kept
 * here. offerInsurance() shows one seat's offer, clickOnInsuranceBtn() applies an answer to the
 * first open seat, reports it and passes the offer on, and declineUnanswered() reports a refusal
 * for the seats left over.
 */
#include "table/TableInsurance.h"

#include <string>

#include "engine/nodes/Label.h"
#include "table/BlackJackUserHand.h"
#include "table/GameScene.h"
#include "table/HandRules.h"
#include "table/TableBalancePanel.h"
#include "table/TableButtons.h"
#include "table/TableDealRecord.h"
#include "table/UserHand.h"

using namespace engine;

namespace {
bool isInPlay(const UserHand* hand) {
    return hand && hand->getIsWorking();
}
}  // namespace

void TableInsurance::offerInsurance(int seatIndex) {
    BlackJackUserHand* seat = table_.getSeat(seatIndex);
    if (!seat) return;
    UserHand* first = seat->getFirstHand();
    table_.setPositionOfArrow(first->getCardPosition());
    table_.showMenuItemAfterAddBetOnBoard(
        first->getBlackjackValue() == 21 ? kEvenMoneyOfferSet : kInsuranceOfferSet, false);
}

bool TableInsurance::clickOnInsuranceBtn(int type) {
    int seatIndex = -1;
    for (int i = 0; i < GameScene::kSeatCount; ++i) {
        UserHand* first = seats_[i]->getFirstHand();
        if (isInPlay(first) && first->getInsuranceChoice() == 0) {
            seatIndex = i;
            break;
        }
    }
    if (seatIndex < 0) return true;
    UserHand* first = seats_[seatIndex]->getFirstHand();
    const uint64_t stake = first->getBetAmount();
    // Declining is type 2 for both offers, so the hand tells which one was refused: type 2 on 21
    // is recorded as EvenMoney, on 18 as Insurance.
    const DealObserver::Offer offer = type == 3 || (type == 2 && first->getBlackjackValue() == 21)
                                          ? DealObserver::Offer::EvenMoney
                                          : DealObserver::Offer::Insurance;
    if (type == 1) {
        first->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsInsurance, 0,
                                                      first->getDrawChipsPosition());
    } else if (type == 3) {
        first->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsEvenMoney, 0,
                                                      first->getDrawChipsPosition());
        if (Label* label = first->getBetLabel())
            label->setString(std::to_string(first->getTotalAmountOfBet()));
    } else {
        first->setInsuranceChoice(2);
    }
    // The choice is read back from the hand, so the record follows what the hand holds and not the
    // button. With a stake of 100, choice 3 costs 100 and choice 2 costs 0.
    const int choice = first->getInsuranceChoice();
    const uint64_t cost = choice == 1 ? HandRules::insuranceCost(stake) : choice == 3 ? stake : 0;
    record_.insuranceAnswered(seatIndex, offer, choice == 1 || choice == 3, cost);
    balancePanel_.refresh();
    int lastInPlay = -1;
    for (int i = 0; i < GameScene::kSeatCount; ++i)
        if (isInPlay(seats_[i]->getFirstHand())) lastInPlay = i;
    // Answers go in seat order, so the last seat in play having answered means all have. With
    // seats 0 and 2 in play, seat 0's answer leaves seat 2 at 0 and the offer moves there.
    if (lastInPlay < 0 || seats_[lastInPlay]->getFirstHand()->getInsuranceChoice() != 0) return true;
    for (int i = 0; i < GameScene::kSeatCount; ++i) {
        UserHand* hand = seats_[i]->getFirstHand();
        if (isInPlay(hand) && hand->getInsuranceChoice() == 0) {
            offerInsurance(i);
            break;
        }
    }
    return false;
}

void TableInsurance::declineUnanswered() {
    for (int i = 0; i < GameScene::kSeatCount; ++i) {
        UserHand* first = seats_[i]->getFirstHand();
        if (!isInPlay(first) || first->getInsuranceChoice() != 0) continue;
        const auto offer = first->getBlackjackValue() == 21 ? DealObserver::Offer::EvenMoney
                                                            : DealObserver::Offer::Insurance;
        // The hand's choice stays 0 here, so call this once per offer or the record hears the
        // refusal twice.
        record_.insuranceAnswered(i, offer, false, 0);
    }
}
