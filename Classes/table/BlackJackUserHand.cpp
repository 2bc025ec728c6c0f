/*
 * Runs the two hands of one seat through a deal: it places the stake, deals, splits and doubles,
 * settles against the dealer and sweeps the cards away. The two UserHand children hold cards,
 * stakes and status, and each card on screen is a DrawCard whose callback carries the flow on, so
 * much of the work happens after the called method has returned. The second hand takes part once a
 * split gives it a card. Stakes are debited through DataModel, and bets and wins are reported to
 * SeatAnalytics.
 */
#include "table/BlackJackUserHand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "cards/Card.h"
#include "common/GameManager.h"
#include "common/StoredKeys.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "table/DrawCard.h"
#include "table/HandRules.h"
#include "table/PieceLayout.h"
#include "table/SeatAnalytics.h"
#include "table/TableHost.h"
#include "table/UserHand.h"

using namespace engine;
using piece_layout::heightOf;
using piece_layout::widthOf;

namespace {

constexpr float kSpreadTime = 0.3f;

// The first hand's label speaks for both hands: two split stakes of 100 show as 200.
void showSumOfStakes(UserHand* first, UserHand* second) {
    if (first->getBetLabel())
        first->getBetLabel()->setString(std::to_string(
            HandRules::addCapped(first->getTotalAmountOfBet(), second->getTotalAmountOfBet())));
}

}  // namespace

BlackJackUserHand* BlackJackUserHand::create() {
    return finishCreate(new BlackJackUserHand());
}

bool BlackJackUserHand::init() {
    if (!Layer::init()) return false;
    firstHand_ = UserHand::create(true);
    secondHand_ = UserHand::create(false);
    // Both hands must exist, because the methods below use them without a null test.
    if (firstHand_ == nullptr || secondHand_ == nullptr) return false;
    addChild(firstHand_, kHandZOrder);
    addChild(secondHand_, kHandZOrder);
    return true;
}

UserHand* BlackJackUserHand::getHand(int hand) const {
    if (hand == kCTypeFirstHand) return firstHand_;
    if (hand == kCTypeSecondHand) return secondHand_;
    return nullptr;
}

// Makes room for a card as well as finding its place, so call it once for each card dealt. With a
// card width of 100 and a start at x 200, the first card goes to 200. The second goes to 225 while
// the first slides to 180; the third goes to 250 while the others slide to 160 and 205.
Vec2 BlackJackUserHand::getNewCardPosition(int hand) {
    UserHand* target = getHand(hand);
    if (target == nullptr) return Vec2::ZERO;
    const std::vector<DrawCard*> shown = target->getCardSprites();
    if (shown.empty()) return target->getCardPosition();
    const float w = GameManager::sharedGameManager()->getCardWidth();
    Vec2 position = target->getCardPosition();
    position.x += w / 4;
    target->setCardPosition(position);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Vec2 moved(shown[i]->getPositionX() - 0.2f * w, shown[i]->getPositionY());
        shown[i]->runAction(MoveTo::create(kSpreadTime, moved));
        // The score travels with the first card and is given the end of the slide, because the
        // card itself has only begun to move.
        if (i == 0) setPositionOfUserHandScore(hand, Vec2(moved.x - widthOf(shown[i]) / 2, moved.y), true);
    }
    return position;
}

// Only shows the card. The hand's own data is not changed here, so the card has to be added to it
// separately before the score is read.
void BlackJackUserHand::addCardOnCardoriaBoard(Card* card, int hand, int nextSeat, int pass, Node* shoeSprite,
                                               int marker, bool faceDown) {
    UserHand* target = getHand(hand);
    if (card == nullptr || target == nullptr) return;
    const Vec2 position = getNewCardPosition(hand);
    DrawCard* sprite = DrawCard::create(card->getImgName(), hand, position, faceDown, shoeSprite);
    if (sprite == nullptr) {
        log("BlackJackUserHand: no face image %s", card->getImgName().c_str());
        return;
    }
    // Only a card with marker 18 gets a callback. It lets the table go on with nextSeat and pass,
    // then shows the first hand's score and marks a total of 21 as blackjack.
    if (marker == 18) {
        sprite->setResponseCallBack([this, nextSeat, pass] {
            // The table may release this seat during the call, and the lines after it still use
            // members; the reference holds the seat until the callback ends.
            const RefPtr<Ref> keepAlive(this);
            if (TableHost* table = TableHost::findFrom(this)) table->showCardsOnTable(nextSeat, pass);
            setPositionOfUserHandScore(kCTypeFirstHand, Vec2::ZERO, false);
            if (firstHand_->getBlackjackValue() == 21)
                firstHand_->setPositionOfHandStatusBG(kCardStatusBlackjack, 0, 0, false);
        });
    }
    target->addChild(sprite, kHandZOrder);
    target->appendCardSprite(sprite);
}

// Shows a card without adding it to the hand's data; callers do that first. A face image that
// cannot be loaded runs the continuation at once so that the deal goes on, but a null card or an
// unknown hand returns without running it.
void BlackJackUserHand::addCardObjectOnDeck(Card* card, int hand, Node* shoeSprite,
                                            Continuation continuation) {
    UserHand* target = getHand(hand);
    if (card == nullptr || target == nullptr) return;
    const Vec2 position = getNewCardPosition(hand);
    DrawCard* sprite = DrawCard::create(card->getImgName(), hand, position, false, shoeSprite);
    if (sprite == nullptr) {
        log("BlackJackUserHand: no face image %s", card->getImgName().c_str());
        if (continuation) continuation();
        return;
    }
    sprite->setResponseCallBack(std::move(continuation));
    target->addChild(sprite, kHandZOrder);
    target->appendCardSprite(sprite);
}

// The first hand is served as long as it is working, and the second only after that. The
// continuation gets value back unchanged, with true when the card went to the second hand. If
// neither hand is working, nothing is dealt and the continuation is not called.
void BlackJackUserHand::addNewCardOnUserHand(Card* card, int value, Node* shoeSprite,
                                             HitContinuation continuation) {
    if (firstHand_->getIsWorking()) {
        // The data goes in before the sprite is sent, so the total read in the callback already
        // counts this card.
        firstHand_->addCard(card);
        addCardObjectOnDeck(card, kCTypeFirstHand, shoeSprite, [this, value, continuation] {
            const RefPtr<Ref> keepAlive(this);
            setPositionOfUserHandScore(kCTypeFirstHand, Vec2::ZERO, false);
            if (firstHand_->getBlackjackValue() > 21)
                firstHand_->setPositionOfHandStatusBG(kCardStatusBust, 0, 0, false);
            if (secondHand_->getIsWorking() && firstHand_->getBetBox())
                firstHand_->getBetBox()->setVisible(true);
            if (continuation) continuation(value, false);
        });
    } else if (secondHand_->getIsWorking()) {
        secondHand_->addCard(card);
        addCardObjectOnDeck(card, kCTypeSecondHand, shoeSprite, [this, value, continuation] {
            const RefPtr<Ref> keepAlive(this);
            setPositionOfUserHandScore(kCTypeSecondHand, Vec2::ZERO, false);
            if (secondHand_->getBlackjackValue() > 21)
                secondHand_->setPositionOfHandStatusBG(kCardStatusBust, 0, 0, false);
            if (firstHand_->getStatus() == kCardStatusBust && firstHand_->getBetBox())
                firstHand_->getBetBox()->setVisible(false);
            if (continuation) continuation(value, true);
        });
    }
}

void BlackJackUserHand::addCardObjectAccToHand(Card* card, int hand, Node* shoeSprite,
                                               Continuation continuation) {
    UserHand* target = getHand(hand);
    if (card == nullptr || target == nullptr) return;
    target->addCard(card);
    addCardObjectOnDeck(card, hand, shoeSprite, [this, hand, continuation] {
        const RefPtr<Ref> keepAlive(this);
        // The continuation comes before the score, so the total shown includes whatever it changed
        // in the hand.
        if (continuation) continuation();
        setPositionOfUserHandScore(hand, Vec2::ZERO, false);
    });
}

// With move set, only the given position is used and the value passed on is 0. Otherwise the
// position argument is ignored and the score is placed from the first card: one at (200, 300), 100
// wide and 140 high, gives (150, 370). A hand without sprites shows no score.
void BlackJackUserHand::setPositionOfUserHandScore(int hand, const Vec2& position, bool move) {
    UserHand* target = getHand(hand);
    if (target == nullptr) return;
    if (move) {
        target->setScoreString(0, position, true);
        return;
    }
    const std::vector<DrawCard*> shown = target->getCardSprites();
    if (shown.empty()) return;
    const DrawCard* first = shown.front();
    target->setScoreString(
        target->getBlackjackValue(),
        Vec2(first->getPositionX() - widthOf(first) / 2, first->getPositionY() + heightOf(first) / 2), false);
}

// Card data and stakes are divided at once, the two sprites then move apart, and the split stake
// is debited when the staying card has landed. The first hand must hold its pair on entry, since
// its last card is taken without a check.
void BlackJackUserHand::splitModeActiveForCurrentDeck(int seatIndex, Continuation continuation) {
    (void)seatIndex;
    GameManager* manager = GameManager::sharedGameManager();
    const uint64_t stake = firstHand_->getBetAmount();
    secondHand_->setBetAmount(stake);
    secondHand_->setTotalAmountOfBet(stake);

    // The card is copied to the second hand before the first one gives it up, while its index is
    // still valid.
    secondHand_->addCard(firstHand_->getCard(firstHand_->getCardCount() - 1));
    firstHand_->removeCard(1);
    SeatAnalytics::getInstance()->updateTotalBetAmount(stake);

    std::vector<DrawCard*> firstCards = firstHand_->getCardSprites();
    DrawCard* moved = firstCards.size() > 1 ? firstCards[1] : nullptr;
    DrawCard* staying = firstCards.empty() ? nullptr : firstCards[0];
    if (moved) {
        // Between its two parents the sprite has no owner, and this reference keeps it alive until
        // the second hand has taken it.
        const RefPtr<DrawCard> keep(moved);
        moved->removeFromParentAndCleanup(false);
        secondHand_->addChild(moved, kHandZOrder);
        secondHand_->appendCardSprite(moved);
        moved->setHandType(kCTypeSecondHand);
    }
    // The moved sprite leaves this list too; otherwise both hands would slide and sweep it.
    firstHand_->setCardSprites(staying ? std::vector<DrawCard*>{staying} : std::vector<DrawCard*>{});

    const float cardHeight = manager->getCardHeight();
    const float cardWidth = manager->getCardWidth();
    const float chip = piece_layout::chipSize().height;
    ui::Button* circle = firstHand_->getBetCircle();
    const Vec2 centre = circle ? circle->getPosition() : firstHand_->getDrawChipsPosition();
    const float circleHeight = heightOf(circle);
    // The second card's lower edge meets that of the bet circle, and the first card sits just
    // above it. With the circle at y 200 and 120 high and cards 140 high, the second card goes to
    // 210 and the first to 357, which leaves a gap of 7.
    const Vec2 secondCard(centre.x, centre.y - circleHeight / 2 + cardHeight / 2);
    secondHand_->setCardPosition(secondCard);
    secondHand_->setDrawChipsPosition(Vec2(secondCard.x, secondCard.y - cardHeight / 2 + 0.4f * chip));
    const Vec2 firstCard(centre.x, secondCard.y + 1.05f * cardHeight);
    firstHand_->setCardPosition(firstCard);
    firstHand_->setDrawChipsPosition(Vec2(firstCard.x, firstCard.y - cardHeight / 2 + 0.4f * chip));

    if (moved) {
        moved->splitCardMoveAnimation(secondCard, [this, cardWidth] {
            // The shift changes only where the next card will go, not the sprite just moved. A
            // card dealt before this callback would be placed without it.
            Vec2 position = secondHand_->getCardPosition();
            position.x -= cardWidth / 2;
            secondHand_->setCardPosition(position);
        });
    }
    // Called when the staying card lands, or directly if there is no such sprite, so the
    // continuation runs in both cases. The second hand starts working here, which lets
    // addNewCardOnUserHand deal to it once the first has finished.
    auto firstLanded = [this, stake, cardWidth, continuation] {
        const RefPtr<Ref> keepAlive(this);
        Vec2 position = firstHand_->getCardPosition();
        position.x -= cardWidth / 2;
        firstHand_->setCardPosition(position);
        firstHand_->addBetChipsOnBard(stake, firstHand_->getDrawChipsPosition());
        setPositionOfUserHandScore(kCTypeFirstHand, Vec2::ZERO, false);
        setPositionOfUserHandScore(kCTypeSecondHand, Vec2::ZERO, false);
        secondHand_->setIsWorking(true);
        // The split stake is paid first; only a paid stake shows its chips on the second hand.
        if (DataModel::sharedDataModel()->updateUserTotalAmount(stake, DataModel::kSubtractAmount,
                                                                BalanceReason::Stake)) {
            secondHand_->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsSplit, stake,
                                                                secondHand_->getDrawChipsPosition());
        } else {
            // The split stake could not be paid: the second hand plays for nothing.
            log("BlackJackUserHand: split stake %llu refused by the balance",
                static_cast<unsigned long long>(stake));
            secondHand_->setBetAmount(0);
            secondHand_->setTotalAmountOfBet(0);
        }
        // The label needs both totals settled: a paid split of 100 shows 200, a refused one 100.
        firstHand_->setTotalAmountOfBet(stake);
        showSumOfStakes(firstHand_, secondHand_);
        if (continuation) continuation();
    };
    if (staying)
        staying->splitCardMoveAnimation(firstCard, firstLanded);
    else
        firstLanded();

    manager->playEffectSound("music_split.mp3");
    SeatAnalytics::getInstance()->updateTotalGamesPlayed();
    UserDefault* store = UserDefault::getInstance();
    const int splits = AnalyticsKeys::kSplitGames.read(store);
    // The stored count stays at the largest int instead of overflowing.
    if (splits < INT32_MAX) AnalyticsKeys::kSplitGames.write(splits + 1, store);
}

// Deals the card first and takes the extra stake when it has landed. The callback looks for the
// doubling hand in the same order as addNewCardOnUserHand, so the working flags must not change
// while the card is on its way.
void BlackJackUserHand::DoublingDownForCurrentDeck(Card* card, Node* shoeSprite, Continuation continuation) {
    addNewCardOnUserHand(card, 0, shoeSprite, [this, continuation](int, bool) {
        const RefPtr<Ref> keepAlive(this);
        UserHand* doubling = firstHand_->getIsWorking()    ? firstHand_
                             : secondHand_->getIsWorking() ? secondHand_
                                                           : nullptr;
        const uint64_t extra = firstHand_->getBetAmount();
        // The second stake is paid first: a refused debit doubles nothing.
        if (doubling && DataModel::sharedDataModel()->updateUserTotalAmount(extra, DataModel::kSubtractAmount,
                                                                            BalanceReason::Stake)) {
            // The total still holds the single stake here, so a double of 100 adds 100 to the
            // analytics before the next statement raises the total to 200.
            SeatAnalytics::getInstance()->updateTotalBetAmount(doubling->getTotalAmountOfBet());
            // Only the total grows. The bet amount keeps the original stake, which a rebet later
            // repeats.
            doubling->setTotalAmountOfBet(
                HandRules::addCapped(doubling->getTotalAmountOfBet(), doubling->getTotalAmountOfBet()));
            doubling->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsDouble, doubling->getBetAmount(),
                                                             doubling->getDrawChipsPosition());
        } else if (doubling) {
            log("BlackJackUserHand: double of %llu refused by the balance",
                static_cast<unsigned long long>(extra));
        }
        showSumOfStakes(firstHand_, secondHand_);
        if (continuation) continuation();
    });
}

// Reads the hands' totals twice. Before the loop they are the stakes and count towards the largest
// bet; after setPositionOfHandStatusBG has settled each hand they are taken as the amount paid,
// which is returned and counts towards the largest win.
uint64_t BlackJackUserHand::showResultOfHand(int dealerTotal, int dealerStatus, int action, bool flag) {
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    const uint64_t stake = firstHand_->getBetAmount();
    if (stake > 0) records->updateUserDailyChallgesRecord(13, HandRules::dailyCounterAmount(stake));
    records->updateUserDailyChallgesRecord(2, DataModel::sharedDataModel()->getSelectedTable());
    checkBetAmountAndWinningAmount(
        HandRules::addCapped(firstHand_->getTotalAmountOfBet(), secondHand_->getTotalAmountOfBet()), true);

    for (UserHand* hand : {firstHand_, secondHand_}) {
        const int total = hand->getBlackjackValue();
        // An empty second hand has a total of 0 and is passed over, and a bust hand keeps the
        // status it got when its card landed.
        if (total >= 1 && hand->getStatus() == kCardStatusNone) {
            if (action == kCardStatusSurrender) {
                hand->setPositionOfHandStatusBG(kCardStatusSurrender, 0, 0, false);
                checkBetAmountAndWinningAmount(firstHand_->getTotalAmountOfBet(), false);
                // A surrender ends the settlement at the first open hand, so the box and label
                // updates below are not reached.
                return hand->getTotalAmountOfBet();
            }
            hand->setPositionOfHandStatusBG(HandRules::compareWithDealer(total, dealerTotal, dealerStatus), 0,
                                            0, false);
        } else if (hand->getStatus() == kCardStatusBlackjack) {
            // Blackjack was set while dealing and becomes a win only here. This call also hands
            // over the dealer's status and total, which the other calls leave at zero.
            hand->setPositionOfHandStatusBG(kCardStatusWin, dealerStatus, dealerTotal, flag);
        }
    }
    const int secondStatus = secondHand_->getStatus();
    // Without a split the second status is still kCardStatusNone, and the box is left as it is; a
    // loss on either hand does the same.
    if (firstHand_->getStatus() != kCardStatusLose && secondStatus != kCardStatusNone &&
        secondStatus != kCardStatusLose)
        firstHand_->getStatusBox()->setVisible(true);
    if (firstHand_->getTotalAmountOfBet() == 0 && secondHand_->getTotalAmountOfBet() == 0 &&
        firstHand_->getBetBox())
        firstHand_->getBetBox()->setVisible(false);
    const uint64_t paid =
        HandRules::addCapped(firstHand_->getTotalAmountOfBet(), secondHand_->getTotalAmountOfBet());
    checkBetAmountAndWinningAmount(paid, false);
    if (firstHand_->getBetLabel()) firstHand_->getBetLabel()->setString(std::to_string(paid));
    return paid;
}

// The maxima only rise: with 500 stored, an amount of 300 changes nothing.
void BlackJackUserHand::checkBetAmountAndWinningAmount(uint64_t amount, bool isBet) {
    SeatAnalytics* analytics = SeatAnalytics::getInstance();
    if (isBet) {
        if (amount > analytics->getMaximumBetAmount()) analytics->setMaximumBetAmount(amount);
    } else {
        if (amount > analytics->getMaximumWinAmount()) analytics->setMaximumWinAmount(amount);
    }
}

// Compares rule values and not ranks, so two different cards of equal value count as a pair. Cards
// after the second are not looked at.
bool BlackJackUserHand::hasPair() const {
    if (firstHand_->getCardCount() < 2) return false;
    return firstHand_->getCard(0)->getCardValueAccordingToCardoriaRules() ==
           firstHand_->getCard(1)->getCardValueAccordingToCardoriaRules();
}

bool BlackJackUserHand::getcurrentHandWorking() const {
    return secondHand_->getIsWorking() || firstHand_->getIsWorking();
}

void BlackJackUserHand::setTouchEnabledForBetAmountBG(bool enabled) {
    if (firstHand_->getBetCircle()) firstHand_->getBetCircle()->setTouchEnabled(enabled);
}

// Sends the hand's sprites to the collector and removes them together when the last one arrives.
// The shared list keeps the sprites alive until then. A hand without sprites calls landed at once,
// so the caller's chain does not stop.
void BlackJackUserHand::sweepHand(UserHand* hand, Node* collectorSprite, Continuation landed) {
    const std::vector<DrawCard*> cards = hand->getCardSprites();
    auto swept = std::make_shared<std::vector<RefPtr<DrawCard>>>(cards.begin(), cards.end());
    if (swept->empty()) {
        if (landed) landed();
        return;
    }
    auto arrived = std::make_shared<size_t>(0);
    for (DrawCard* card : cards) {
        card->cardCollectMoveAnimation(collectorSprite, [hand, swept, arrived, landed] {
            // With three cards the first two arrivals return here and the third clears them all.
            if (++*arrived < swept->size()) return;
            // Only the swept cards leave: the next deal may already have dealt new ones.
            std::vector<DrawCard*> left = hand->getCardSprites();
            for (const RefPtr<DrawCard>& gone : *swept) {
                left.erase(std::remove(left.begin(), left.end(), gone.get()), left.end());
                gone->removeObjectFromParentLayer();
            }
            hand->setCardSprites(left);
            if (landed) landed();
        });
    }
}

void BlackJackUserHand::removeAllCardFromTable(Node* collectorSprite, ClearedContinuation continuation) {
    biasFlag_ = false;
    // The first hand stands for the whole seat: if it shows no cards, the seat counts as cleared
    // without any animation.
    if (firstHand_->getCardSprites().empty()) {
        ++clearedCount_;
        if (continuation) continuation(static_cast<int>(clearedCount_));
        return;
    }
    // sweepHand reads the sprites after this, so removeAllOnTable has to leave them in the hands.
    firstHand_->removeAllOnTable();
    secondHand_->removeAllOnTable();
    // Only the first hand's sweep reports back, so a seat with two hands is still counted once.
    sweepHand(secondHand_, collectorSprite, nullptr);
    sweepHand(firstHand_, collectorSprite, [this, continuation] {
        const RefPtr<Ref> keepAlive(this);
        ++clearedCount_;
        if (continuation) continuation(static_cast<int>(clearedCount_));
    });
}

// Returns whether the seat can go on to the next deal. A rebet does so only if its stake is
// placed; other buttons return true, and only a new game clears the old stake.
bool BlackJackUserHand::setupforNewDeal(int button) {
    clearedCount_ = 0;
    for (UserHand* hand : {firstHand_, secondHand_}) {
        hand->setScale(1.0f);
        hand->setPosition(Vec2::ZERO);
    }
    DataModel* data = DataModel::sharedDataModel();
    if (button == kRebetButton || button == kRebetTwiceButton) {
        const HandRules::NextStake next = HandRules::stakeForNextDeal(
            button, firstHand_->getBetAmount(), data->getUserTotalAmount(), data->getSelectedTable());
        if (next.place) return setChipsAndAmountForNextDeal(next.amount);
        if (next.noBalance) {
            firstHand_->showNoteBox(UserHand::kNoBalanceNote);
            // The stake is forgotten, so a later rebet has no amount to repeat.
            firstHand_->setBetAmount(0);
        }
        return false;
    }
    if (button == kNewGameButton) {
        firstHand_->setBetAmount(0);
        setTouchEnabledForBetAmountBG(true);
    }
    return true;
}

bool BlackJackUserHand::setChipsAndAmountForNextDeal(uint64_t amount) {
    // The debit comes first, so a refusal leaves the hand's amounts and chips unchanged.
    if (!DataModel::sharedDataModel()->updateUserTotalAmount(amount, DataModel::kSubtractAmount,
                                                             BalanceReason::Stake))
        return false;
    firstHand_->setTotalAmountOfBet(amount);
    firstHand_->setBetAmount(amount);
    ui::Button* circle = firstHand_->getBetCircle();
    firstHand_->addBetChipsOnBard(amount,
                                  circle ? circle->getPosition() : firstHand_->getDrawChipsPosition());
    return true;
}

// Applies only before the first card: after that it returns 0 and changes nothing. The stake is
// read before it is cleared because the caller gets it back as the result.
uint64_t BlackJackUserHand::takeBackUndealtStake() {
    if (firstHand_->getCardCount() != 0) return 0;
    const uint64_t stake = firstHand_->getTotalAmountOfBet();
    firstHand_->setTotalAmountOfBet(0);
    firstHand_->removeOfBetChipsOnBard(UserHand::kRemoveStakeAndChips);
    return stake;
}

// Returns 0 to 2. A blackjack counts as unfinished because it is settled only in showResultOfHand,
// while bust and surrendered hands do not count. After a split with the first hand bust and the
// second still open the result is 1, or 0 if the second stake was refused.
int BlackJackUserHand::unfinishedHands(bool dealInPlay) const {
    if (!dealInPlay || firstHand_->getCardCount() == 0 || firstHand_->getBetAmount() == 0) return 0;
    auto unfinished = [](const UserHand* hand) {
        const int status = hand->getStatus();
        return status == kCardStatusNone || status == kCardStatusBlackjack;
    };
    int count = unfinished(firstHand_) ? 1 : 0;
    if (secondHand_->getCardCount() > 0 && secondHand_->getBetAmount() != 0 && unfinished(secondHand_))
        ++count;
    return count;
}
