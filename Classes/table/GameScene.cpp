/*
 * Runs a blackjack table as a sequence of phases: betting, dealing, an insurance offer when the
 * dealer shows an ace, the players' turns, the dealer's turn, settlement and clearing. Most steps
 * are asynchronous: a card or chip animation is started with a callback, and the callback takes
 * the next step. Whose turn it is is not stored but found by scanning for the first hand still
 * marked as working, so ending a hand means clearing that mark. Button taps pass through one gate
 * that refuses hidden buttons and taps made while an action's cards are flying. The deal is
 * reported to a record as it goes along, and stakes are remembered per seat for settlement and
 * rebets.
 */
#include "table/GameScene.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <optional>

#include "cards/Card.h"
#include "cards/Deck.h"
#include "common/GameManager.h"
#include "common/StoredKeys.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "player/DataModel.h"
#include "services/AppAnalyticsHandler.h"
#include "services/ServerData.h"
#include "table/BlackJackUserHand.h"
#include "table/DealerHand.h"
#include "table/HandRules.h"
#include "table/HandTypes.h"
#include "table/PieceLayout.h"
#include "table/SeatAnalytics.h"
#include "table/TableActions.h"
#include "table/TableExtras.h"
#include "table/UserHand.h"

using namespace engine;

namespace {
constexpr int kCardMarker = 18;  // the seats and the dealer continue the deal on landing

GameManager* manager() {
    return GameManager::sharedGameManager();
}

DataModel* dataModel() {
    return DataModel::sharedDataModel();
}

uint64_t balance() {
    return dataModel()->getUserTotalAmount();
}

void playSound(const char* file) {
    manager()->playEffectSound(file);
}

std::string decimal(uint64_t amount) {
    // The largest 64-bit value has 20 digits, so 24 characters hold it with its terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%" PRIu64, amount);
    return text;
}

bool isInPlay(const UserHand* hand) {
    // A missing hand counts as not in play, so callers need no null test of their own.
    return hand && hand->getIsWorking();
}

}  // namespace

// --- creation ---

Scene* GameScene::createScene() {
    Scene* scene = Scene::create();
    scene->setTag(kTag);
    // The scene and its layer share one tag. If the layer cannot be made, the scene is still
    // returned, without a table in it.
    if (GameScene* layer = GameScene::create()) scene->addChild(layer, 0, kTag);
    return scene;
}

GameScene* GameScene::create() {
    return finishCreate(new GameScene());
}

GameScene::GameScene() : hint_([](int min, int max) { return manager()->getRandomNumber(min, max); }) {}

GameScene::~GameScene() {
    // extras_ is empty when init stopped early; in that case no observer was added and there is
    // none to remove.
    if (extras_) removeDealObserver(extras_->observer());
    // The table's sprite sheets are not needed once it closes.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    setTag(kTag);
    // The components must exist before the HUD, balance panel and extras are hooked up below. The
    // extras come last, so they begin observing deals on a finished table.
    if (!initializeComponents()) return false;

    hud_.claimTouchesOnTheFelt(this);
    // The table counts up prizes collected from the shared popups and closes its accounts when the
    // game exits, both on announcements.
    balancePanel_.countUpCollectedPrizes();
    leaving_.listenForExit(this);
    setKeyBackEnable(true);
    extras_ = std::make_unique<TableExtras>(*this);
    addDealObserver(extras_->observer());
    return true;
}

// Builds the table in dependency order: dealer and seats before their cards are positioned, and
// the felt before the chips, which are placed using its bottom panel. A false return makes init
// fail.
bool GameScene::initializeComponents() {
    shoe_ = std::make_unique<Deck>();
    // Without its dealer and seats (their pictures missing) there is no table to play at.
    dealer_ = DealerHand::create();
    if (!dealer_) return false;
    addChild(dealer_, 11);
    for (int i = 0; i < kSeatCount; ++i) {
        BlackJackUserHand* seat = BlackJackUserHand::create();
        if (!seat) return false;
        addChild(seat, 10);
        seats_.push_back(seat);
    }
    shoe_->shuffle();
    resetPositionOfCardAfterPlayedGame();

    const int table = dataModel()->getSelectedTable();
    AppAnalyticsHandler::getInstance()->updateLastPlayTable(table);
    furniture_.buildFelt(this, table);
    auto hudTapped = [this](Ref* sender) { menuCloseCallback(sender); };
    hud_.build(this, table, hudTapped);
    if (ZRVDeal::getInstance()->getCanSetDeal()) popups_.startDealTimer();
    chipSet_.build(this, furniture_.bottomPanel);
    buttons_.build(this, [this](Ref* sender) { menuItemTapCallBack(sender); });
    hideplayingMenuItems(false);
    showMenuItemAfterAddBetOnBoard(kBetsOnTableSet, false);
    balancePanel_.build(this, kBuyChipsTag, hudTapped);
    furniture_.buildTrays(this);
    balancePanel_.startRefresh();
    AdvertKeys::kCurrentScene.write(kTag);
    return true;
}

// --- seats and geometry ---

void GameScene::resetPositionOfCardAfterPlayedGame() {
    dealer_->setCardPosition(TableFurniture::dealerHome());
    for (int i = 0; i < kSeatCount; ++i)
        seats_[i]->getFirstHand()->setPositionOnBetBG(TableFurniture::seatHome(i));
}

// Finds whose turn it is by scanning from seat 0 each time, so the turn passes on when a seat's
// hands stop working. Returns -1 when no seat has a hand left to play.
int GameScene::firstSeatInPlay() const {
    for (int i = 0; i < kSeatCount; ++i)
        if (seats_[i]->getcurrentHandWorking()) return i;
    return -1;
}

// The first seat after `after` whose first hand is in play; 3 (the dealer) when none is.
int GameScene::firstSeatWithFirstHandInPlay(int after) const {
    // Passing -1 searches from the first seat. With seats 0 and 2 in play, -1 gives 0, 0 gives 2
    // and 2 gives the dealer.
    for (int i = after + 1; i < kSeatCount; ++i)
        if (isInPlay(seats_[i]->getFirstHand())) return i;
    return kDealerIndex;
}

UserHand* GameScene::getCurrentHand() const {
    const int seat = firstSeatInPlay();
    if (seat < 0) return nullptr;
    UserHand* first = seats_[seat]->getFirstHand();
    // The first hand is played before the second, so the second is current only once the first has
    // stopped working.
    return isInPlay(first) ? first : seats_[seat]->getSecondHand();
}

Card* GameScene::dealFromShoe() {
    return shoe_->dealCard();
}

// Draws and records the card in one step, so the record has it before its flight to the hand
// begins.
Card* GameScene::dealToHand(int seatIndex, int hand) {
    Card* card = dealFromShoe();
    record_.cardDealt(seatIndex, hand, card, true);
    return card;
}

UserHand* GameScene::handOf(int seatIndex, int hand) const {
    BlackJackUserHand* seat = getSeat(seatIndex);
    if (!seat) return nullptr;
    // Only 0 and 1 name a hand; another index gives nullptr, as does a missing seat.
    return hand == 0 ? seat->getFirstHand() : hand == 1 ? seat->getSecondHand() : nullptr;
}

int GameScene::handInPlay(int seatIndex) const {
    BlackJackUserHand* seat = getSeat(seatIndex);
    if (!seat) return -1;
    if (seat->getFirstHand()->getIsWorking()) return 0;
    return seat->getSecondHand()->getIsWorking() ? 1 : -1;
}

void GameScene::turnHoleCard(const std::function<void(int)>& continuation, bool play) {
    // Card 1, the dealer's second, is the hole card. It is recorded before the turn starts, so the
    // record precedes anything the continuation does.
    record_.holeCardTurned(dealer_->getCard(1));
    dealer_->openflipCardinDealerHand(continuation, play);
}

Card* GameScene::biasedCard(BlackJackUserHand* seat, int pass) {
    // The card a normal draw would give is used up unseen; scripted cards stay for the cards shown.
    shoe_->discardCard();
    // The suit is drawn anew on each pass and, on pass 0, also serves as the first argument. A
    // draw of 2 asks for (2, 2); pass 1 then asks for 1 to 3 if that card's value is 1, and for 0
    // otherwise, so that the second card complements the first.
    const int suit = manager()->getRandomNumber(0, 3);
    if (pass == 0) return shoe_->dealCardUsed(suit, suit);
    Card* first = seat->getFirstHand()->getCard(0);
    if (first != nullptr && first->getValue() == 1)
        return shoe_->dealCardUsed(manager()->getRandomNumber(1, 3), suit);
    return shoe_->dealCardUsed(0, suit);
}

// --- action buttons ---

void GameScene::menuItemTapCallBack(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item) return;
    // Taps that came while this one waited are spent with it, on this button and on every other
    // action button: they were aimed at the hand this tap acts on, not at whatever comes next.
    buttons_.spendWaitingTaps();
    act(item->getTag());
}

// The one gate for action buttons. It refuses in order: a tag that is no action, a button no
// longer shown, and an action still running. Only an accepted tap spends the waiting taps, hides
// the hint and runs the action.
GameScene::ActResult GameScene::act(int tag) {
    if (!TableButtons::isActionTag(tag)) return ActResult::NotAButton;
    // A tap's handler runs 0.3 s after the tap: by then an earlier handler may have hidden this
    // button, or an action's cards may still be flying. Either way this tap is spent.
    if (!buttons_.isShown(tag)) return ActResult::Hidden;
    if (actionRunning_) return ActResult::Busy;
    // A direct call spends the taps still waiting as a tap's handler does.
    buttons_.spendWaitingTaps();
    buttons_.hideHint();
    // Deal and clear play sounds of their own, so the button sound is left out for them.
    if (tag != kDealButton && tag != kClearBetsButton) playSound("button_tap.mp3");
    TableActions::run(*this, tag);
    // A picked hint lasts across taps of the hint button; another action changes the situation it
    // was meant for, so it is dropped.
    if (tag != kHintButton) hint_.clear();
    return ActResult::Acted;
}

void GameScene::standByPlayer() {
    // The player's own stand is recorded here and not in clickOnStandBtn, because hit, double,
    // split and surrender also call that method to pass the turn on. It must come first: standing
    // clears the working mark that identifies the seat and hand.
    if (phase_ == Phase::PlayerTurns && firstSeatInPlay() >= 0) {
        const int seatIndex = firstSeatInPlay();
        record_.actionTaken(seatIndex, handInPlay(seatIndex), kStandButton, 0);
    }
    clickOnStandBtn();
}

void GameScene::declineAllInsurance() {
    // endInsuranceOffer tests the phase again, so nothing happens twice if the offer has already
    // been closed by the time it is called.
    if (phase_ == Phase::Insurance) insurance_.declineUnanswered();
    endInsuranceOffer();
}

void GameScene::hintForCurrentHand() {
    if (UserHand* hand = getCurrentHand()) clickOnHintHelpBtn(hand->getBlackjackValue());
}

// --- betting ---

void GameScene::chipSetMenuItemCallBack(BlackJackChip* chip, const Vec2& location) {
    if (!chip || phase_ != Phase::Betting) return;
    // A zero location stands for a tap on the chip, which selects it; another location is where a
    // dragged chip was let go, to be matched against the seats.
    if (location == Vec2::ZERO)
        chipSet_.select(chip);  // the chip then pulses itself
    else
        chipSet_.drop(chip, location, seats_);
}

// Works in two passes. The first looks for a bet, so that a tap with no stake shows a note and
// leaves the phase, buttons and remembered stakes untouched. The second closes betting, remembers
// the stakes and starts the deal.
void GameScene::clickOnDealBtn(bool playSoundOfDeal) {
    if (phase_ != Phase::Betting) return;
    UserDefault* store = UserDefault::getInstance();
    SeatAnalytics* analytics = SeatAnalytics::getInstance();
    bool anyBet = false;
    for (BlackJackUserHand* seat : seats_) {
        const uint64_t bet = seat->getFirstHand()->getBetAmount();
        if (bet == 0) continue;
        anyBet = true;
        if (bet >= uint64_t(dataModel()->getChipTag(4))) dataModel()->setMaxChipBetPlaced(true);
        if (bet > analytics->getMaximumBetAmount()) analytics->setMaximumBetAmount(bet);
        AppAnalyticsHandler::getInstance()->setlast_bet_amt(bet);
    }
    if (!anyBet) {
        seats_[1]->getFirstHand()->showNoteBox(kNoStakeNote);
        return;
    }
    uint64_t sum = 0;
    int firstSeat = -1;
    const bool hideTapHints = AnalyticsKeys::kTapHereShown.read(store) <= 6;
    for (int i = 0; i < kSeatCount; ++i) {
        BlackJackUserHand* seat = seats_[i];
        UserHand* first = seat->getFirstHand();
        seat->setTouchEnabledForBetAmountBG(false);
        const uint64_t bet = first->getBetAmount();
        sum += bet;
        if (hideTapHints && first->getTapHint()) first->getTapHint()->setVisible(false);
        // The stake is remembered apart from the hand because the hand's own amount can change
        // during play. Settlement uses the flag to pick the seats, and a rebet uses the amount.
        dealtSeat_[i] = bet != 0;
        placedStake_[i] = bet;
        if (bet == 0) continue;
        analytics->updateTotalGamesPlayed();
        if (firstSeat < 0) firstSeat = i;
    }
    hideplayingMenuItems(false);
    allChipSetIconStatus(false);
    if (sum != 0) analytics->updateTotalBetAmount(sum);
    if (playSoundOfDeal) playSound("card_deal.mp3");
    lastPayout_ = 0;
    phase_ = Phase::Dealing;
    record_.began(placedStake_, balance());
    // firstSeat is a real seat here, since at least one bet was found above.
    showCardsOnTable(firstSeat, 0);
}

void GameScene::clickOnclearDealBtn() {
    if (phase_ != Phase::Betting) return;
    for (BlackJackUserHand* seat : seats_) {
        UserHand* first = seat->getFirstHand();
        const uint64_t bet = first->getBetAmount();
        // A seat without a bet makes no balance entry, but its chips and amounts are still reset
        // below.
        if (bet != 0) dataModel()->updateUserTotalAmount(bet, DataModel::kAddAmount, BalanceReason::Refund);
        first->removeOfBetChipsOnBard(UserHand::kRemoveStakeAndChips);
        first->setBetAmount(0);
        first->setTotalAmountOfBet(0);
    }
    refreshBalanceLabel();
    playSound("card_clear.mp3");
}

// Opens betting again: the phase is set first, because chips and the deal button are refused in
// any other one.
void GameScene::enterBetting() {
    phase_ = Phase::Betting;
    allChipSetIconStatus(true);
    showMenuItemAfterAddBetOnBoard(kBetsOnTableSet, false);
    for (BlackJackUserHand* seat : seats_) seat->setTouchEnabledForBetAmountBG(true);
}

// Sweeps the table, lays the remembered stakes again and deals. During the sweep the phase is
// Clearing, so chips, deal and clear are ignored until the continuation runs.
void GameScene::rebet(int button) {
    hideplayingMenuItems(false);
    phase_ = Phase::Clearing;
    loadNewStateOfGame([this, button] {
        // A rebet repeats the stake the player placed, within the table's limit: even money
        // doubled the stake on the hand, and repeating that would stake past the maximum.
        const uint64_t limit = HandRules::tableBetLimit(dataModel()->getSelectedTable());
        // With a limit of 500, a seat that placed 400 and ended the deal at 800 goes back to 400,
        // while a placed stake of 600 is cut to 500.
        for (int i = 0; i < kSeatCount; ++i)
            if (dealtSeat_[i]) seats_[i]->getFirstHand()->setBetAmount(std::min(placedStake_[i], limit));
        bool placed = false;
        // The call stands before the || so that it runs for each seat; the other way round, the
        // first success would skip the seats after it.
        for (BlackJackUserHand* seat : seats_) placed = seat->setupforNewDeal(button) || placed;
        refreshBalanceLabel();
        // clickOnDealBtn returns at once outside Betting, so the phase has to change before it is
        // called. If no seat could place a stake, the table opens for normal betting instead.
        phase_ = Phase::Betting;
        if (!placed) {
            enterBetting();
            return;
        }
        clickOnDealBtn(false);
    });
}

void GameScene::clickOnRepeatDealBtn() {
    rebet(BlackJackUserHand::kRebetButton);
}

void GameScene::clickOnRebetDoubleBtn() {
    rebet(BlackJackUserHand::kRebetTwiceButton);
}

void GameScene::clickOnNewGameBtn() {
    hideplayingMenuItems(false);
    phase_ = Phase::Clearing;
    // Unlike a rebet, this puts back no remembered stakes and does not deal; the player starts
    // from open betting.
    loadNewStateOfGame([this] {
        for (BlackJackUserHand* seat : seats_) seat->setupforNewDeal(BlackJackUserHand::kNewGameButton);
        enterBetting();
    });
}

// --- the deal ---

void GameScene::showCardsOnTable(int seatIndex, int pass) {
    if (seatIndex == kDealerIndex) {
        Card* card = dealFromShoe();
        dealer_->addCard(card);
        // The last argument is true for the dealer's first card and false for the second, which is
        // dealt face down.
        record_.cardDealt(kDealerIndex, 0, card, pass == 0);
        if (pass == 0) {
            dealer_->addCardOnCardoriaBoard(
                card, kCTypeDealer, furniture_.shoeSprite, kCardMarker,
                [this] {
                    const int seat = firstSeatWithFirstHandInPlay(-1);
                    if (seat != kDealerIndex) showCardsOnTable(seat, 1);
                },
                false);
        } else {
            dealer_->addCardOnCardoriaBoard(
                card, kCTypeDealer, furniture_.shoeSprite, kCardMarker, [this] { showAllHandStatus(); },
                true);
        }
        return;
    }
    BlackJackUserHand* seat = getSeat(seatIndex);
    if (!seat) return;
    // The next stop is worked out before the card flies and handed to the seat, which continues
    // the deal from there; after the last seat in play it is the dealer.
    const int nextSeat = firstSeatWithFirstHandInPlay(seatIndex);
    // Deal biasing decides at a seat's first card whether its two cards are picked to make a
    // natural.
    if (pass == 0) seat->setBiasFlag(ServerData::getInstance()->doBiasing());
    Card* card = seat->getBiasFlag() && pass <= 1 ? biasedCard(seat, pass) : dealFromShoe();
    record_.cardDealt(seatIndex, 0, card, true);
    seat->getFirstHand()->addCard(card);
    seat->addCardOnCardoriaBoard(card, kCTypeFirstHand, nextSeat, pass, furniture_.shoeSprite, kCardMarker,
                                 false);
}

// Decides how the round goes on once all cards have landed. If some hand is below 21, an ace
// offers insurance, a dealer 21 settles at once, and anything else starts the players' turns. If
// every hand in play has 21, the deal goes straight to settlement.
void GameScene::showAllHandStatus() {
    bool decisionNeeded = false;
    for (BlackJackUserHand* seat : seats_) {
        UserHand* first = seat->getFirstHand();
        if (isInPlay(first) && first->getBlackjackValue() != 21) decisionNeeded = true;
    }
    const int dealerTotal = dealer_->getBlackjackValue();
    Card* upCard = dealer_->getCard(0);
    if (decisionNeeded) {
        // The ace is tested before the dealer's total, so a dealer blackjack under an ace is not
        // given away before the insurance offer ends.
        if (upCard && upCard->getValue() == 1) {
            phase_ = Phase::Insurance;
            insurance_.offerInsurance(firstSeatWithFirstHandInPlay(-1));
        } else if (dealerTotal != 21) {
            beginPlayerTurns();
        } else {
            // A dealer blackjack under a ten-valued card ends the deal before anybody acts.
            hideplayingMenuItems(false);
            if (furniture_.arrow) furniture_.arrow->setVisible(false);
            // Clearing the marks leaves no current hand, so no player action can find a seat while
            // the hole card turns.
            for (BlackJackUserHand* seat : seats_) seat->getFirstHand()->setIsWorking(false);
            phase_ = Phase::DealerTurn;
            turnHoleCard([this](int total) { settleSeats(total, false, false); }, false);
        }
        return;
    }
    // Every seat in play holds a blackjack: nobody acts.
    hideplayingMenuItems(false);
    for (BlackJackUserHand* seat : seats_) seat->getFirstHand()->setIsWorking(false);
    if (furniture_.arrow) furniture_.arrow->setVisible(false);
    phase_ = Phase::DealerTurn;
    const int upValue = upCard ? upCard->getValue() : 0;
    // The hole card is turned only for a dealer 21 or an up card of value 11 or more. With a 7 up
    // and a total of 15, the seats are settled against 15 straight away with the hole card still
    // down.
    if (dealerTotal == 21 || upValue >= 11) {
        turnHoleCard([this](int total) { settleSeats(total, false, false); }, false);
    } else {
        settleSeats(dealerTotal, false, false);
    }
}

// Takes every 21 out of play and gives the turn to the first remaining hand, pointing the arrow at
// it and showing its buttons. If none remains, the round moves on to finishAllHands.
void GameScene::beginPlayerTurns() {
    phase_ = Phase::PlayerTurns;
    int current = -1;
    for (int i = 0; i < kSeatCount; ++i) {
        UserHand* first = seats_[i]->getFirstHand();
        if (!isInPlay(first)) continue;
        if (first->getBlackjackValue() == 21) {
            first->setIsWorking(false);  // its blackjack waits for the settlement
        } else if (current < 0) {
            current = i;
        }
    }
    if (current < 0) {
        finishAllHands();
        return;
    }
    setPositionOfArrow(seats_[current]->getFirstHand()->getCardPosition());
    showMenuItemAfterAddBetOnBoard(kFirstDecisionSet, false);
    if (seats_[current]->hasPair()) showMenuItemAfterAddBetOnBoard(kSplitAllowedSet, false);
}

// --- insurance ---

void GameScene::endInsuranceOffer() {
    // Both outcomes below leave the Insurance phase, so a repeated call cannot pay or start the
    // turns a second time.
    if (phase_ != Phase::Insurance) return;
    hideplayingMenuItems(false);
    // The insurance stake is gone either way; a win is paid beside the hand.
    scheduleOnce(
        [this](float) {
            for (BlackJackUserHand* seat : seats_)
                if (seat->getFirstHand()->getInsuranceChoice() == 1)
                    seat->getFirstHand()->removeAllInsuranceChipDeck(false);
        },
        0.5f, "insurance_chips");
    if (dealer_->getBlackjackValue() == 21) {
        for (BlackJackUserHand* seat : seats_) seat->getFirstHand()->setIsWorking(false);
        if (furniture_.arrow) furniture_.arrow->setVisible(false);
        phase_ = Phase::DealerTurn;
        // This is the one settlement that pays insurance: the dealer has 21 after an offer was
        // made.
        turnHoleCard([this](int total) { settleSeats(total, false, true); }, false);
        return;
    }
    beginPlayerTurns();
}

// --- the turn ---

void GameScene::showDoubleAndSplitBtnAccToHand(int seatIndex, bool checkSplit) {
    BlackJackUserHand* seat = getSeat(seatIndex);
    // A missing seat is accepted because clickOnStandBtn passes seatIndex + 1 even from the last
    // seat. A seat with no working hand also leaves the buttons and arrow alone.
    if (!seat || !seat->getcurrentHandWorking()) return;
    showMenuItemAfterAddBetOnBoard(kFreshHandSet, false);
    UserHand* first = seat->getFirstHand();
    UserHand* second = seat->getSecondHand();
    if (isInPlay(first))
        setPositionOfArrow(first->getCardPosition());
    else if (isInPlay(second))
        setPositionOfArrow(second->getCardPosition());
    else if (furniture_.arrow)
        furniture_.arrow->setVisible(false);
    if (checkSplit && seat->hasPair()) showMenuItemAfterAddBetOnBoard(kSplitAllowedSet, false);
}

// Returns true when it closed a hand of 21, telling the caller to look again. False means either
// that no hand is left or that the buttons and arrow now stand ready for a hand needing a
// decision.
bool GameScene::checkNextUserHandIsBlackJack() {
    const int seatIndex = firstSeatInPlay();
    if (seatIndex < 0) return false;
    BlackJackUserHand* seat = seats_[seatIndex];
    UserHand* first = seat->getFirstHand();
    UserHand* second = seat->getSecondHand();
    if (isInPlay(first)) {
        if (first->getBlackjackValue() == 21) {
            first->setIsWorking(false);
            return true;
        }
        showDoubleAndSplitBtnAccToHand(seatIndex, true);
        return false;
    }
    if (second->getBlackjackValue() == 21) {
        second->setIsWorking(false);
        return true;
    }
    showDoubleAndSplitBtnAccToHand(seatIndex, false);
    return false;
}

// Ends the current hand and moves on to the next one, or to the dealer when none is left. It
// serves the stand button and also the other actions, once a hand is finished.
void GameScene::clickOnStandBtn() {
    if (phase_ != Phase::PlayerTurns) return;
    hideMenuItemWithIndex(kSplitButton);
    const int seatIndex = firstSeatInPlay();
    if (seatIndex >= 0) {
        BlackJackUserHand* seat = seats_[seatIndex];
        UserHand* first = seat->getFirstHand();
        UserHand* second = seat->getSecondHand();
        if (isInPlay(first)) {
            first->setIsWorking(false);
            if (isInPlay(second))
                showDoubleAndSplitBtnAccToHand(seatIndex, false);
            else
                showDoubleAndSplitBtnAccToHand(seatIndex + 1, true);
        } else if (isInPlay(second)) {
            second->setIsWorking(false);
            showDoubleAndSplitBtnAccToHand(seatIndex + 1, true);
        }
    }
    // Each pass closes at most one hand of 21. Three are enough: at most a split's second hand and
    // two later seats can follow, as a seat can split only in its own turn.
    for (int i = 0; i < 3; ++i)
        if (!checkNextUserHandIsBlackJack()) break;
    if (firstSeatInPlay() >= 0) return;
    finishAllHands();
}

// Chooses between a dealer's turn and an immediate settlement. One hand that neither busted nor
// surrendered is enough to make the dealer play.
void GameScene::finishAllHands() {
    if (furniture_.arrow) furniture_.arrow->setVisible(false);
    hideplayingMenuItems(false);
    bool dealerPlays = false;
    for (BlackJackUserHand* seat : seats_)
        for (UserHand* hand : {seat->getFirstHand(), seat->getSecondHand()}) {
            const int status = hand->getStatus();
            // The card count leaves out the empty second hand of a seat that did not split, so
            // that its status cannot bring the dealer in.
            if (hand->getCardCount() > 0 && (status == kCardStatusNone || status == kCardStatusBlackjack))
                dealerPlays = true;
        }
    phase_ = Phase::DealerTurn;
    if (dealerPlays) {
        manageAllHandToastAndPosition(
            [this] { turnHoleCard([this](int total) { settleSeats(total, true, false); }, true); });
        return;
    }
    // Every hand busted or surrendered: the hole card stays down and nothing is left to pay.
    manageAllHandToastAndPosition(nullptr);
    settleSeats(0, false, false);
    setupBribePopup();
}

void GameScene::manageAllHandToastAndPosition(const std::function<void()>& continuation) {
    TableFurniture::gatherHands(seats_, dealer_, continuation);
}

// --- player actions ---

int GameScene::seatForAction() {
    if (phase_ != Phase::PlayerTurns) return -1;
    const int seatIndex = firstSeatInPlay();
    if (seatIndex < 0) return -1;
    showMenuItemAfterAddBetOnBoard(kActionRunningSet, true);
    return seatIndex;
}

bool GameScene::refusedForBalance(BlackJackUserHand* seat) {
    // A balance equal to the stake is enough: a stake of 100 passes with 100 and is refused with
    // 99. On refusal the caller must stop, since the buttons have already been set back for hit
    // and stand.
    if (seat->getFirstHand()->getBetAmount() <= balance()) return false;
    showMenuItemAfterAddBetOnBoard(kHideSurrenderSet, true);
    showMenuItemAfterAddBetOnBoard(kHitAndStandSet, false);
    seat->getFirstHand()->showNoteBox(kNoBalanceNote);
    openBuyCoinsLayer(kStoreNotEnoughCoins);
    return true;
}

void GameScene::clickOnHitBtn() {
    const int seatIndex = seatForAction();
    if (seatIndex < 0) return;
    BlackJackUserHand* seat = seats_[seatIndex];
    // The hand index is taken before the card is dealt and is used for both the record and the
    // draw.
    const int handIndex = handInPlay(seatIndex);
    record_.actionTaken(seatIndex, handIndex, kHitButton, 0);
    // While this is set, act refuses taps as Busy. The landing callback clears it before anything
    // else, so the hand can be played on.
    actionRunning_ = true;
    Card* card = dealToHand(seatIndex, handIndex);
    seat->addNewCardOnUserHand(
        card, seatIndex, furniture_.shoeSprite, [this, seat, seatIndex](int, bool secondHand) {
            actionRunning_ = false;
            record_.settledIfBust(seatIndex, secondHand ? 1 : 0,
                                  secondHand ? *seat->getSecondHand() : *seat->getFirstHand());
            showMenuItemAfterAddBetOnBoard(kHitAndStandSet, false);
            UserHand* hand = secondHand ? seat->getSecondHand() : seat->getFirstHand();
            // A total of 21 and a bust both end the hand. This passes the turn without recording a
            // stand, because the player did not choose one.
            if (hand->getBlackjackValue() > 20) clickOnStandBtn();
        });
}

void GameScene::clickOnDoublingDownBtn() {
    const int seatIndex = seatForAction();
    if (seatIndex < 0) return;
    BlackJackUserHand* seat = seats_[seatIndex];
    if (refusedForBalance(seat)) return;
    const int handIndex = handInPlay(seatIndex);
    // The double lays the first hand's stake again; the balance was just found to cover it.
    const uint64_t extra = seat->getFirstHand()->getBetAmount();
    record_.actionTaken(seatIndex, handIndex, kDoubleButton, extra);
    actionRunning_ = true;
    Card* card = dealToHand(seatIndex, handIndex);
    // A doubled hand gets exactly one card, so the turn passes on after it whatever the total is.
    seat->DoublingDownForCurrentDeck(card, furniture_.shoeSprite, [this, seatIndex, handIndex] {
        actionRunning_ = false;
        // The bust is recorded before clickOnStandBtn, which may go on to settle the whole deal.
        if (handIndex >= 0) record_.settledIfBust(seatIndex, handIndex, *handOf(seatIndex, handIndex));
        refreshBalanceLabel();
        clickOnStandBtn();
    });
}

void GameScene::clickOnSplitBtn() {
    const int seatIndex = seatForAction();
    if (seatIndex < 0) return;
    BlackJackUserHand* seat = seats_[seatIndex];
    if (refusedForBalance(seat)) return;
    // The split hand is staked with the first hand's stake; the balance was just found to cover it.
    const uint64_t stake = seat->getFirstHand()->getBetAmount();
    record_.actionTaken(seatIndex, 0, kSplitButton, stake);
    // Stays set through the split move and both card flights, and is cleared when the first hand's
    // card has landed. Until then the two hands are incomplete and no tap may act on them.
    actionRunning_ = true;
    seat->splitModeActiveForCurrentDeck(seatIndex, [this, seat, seatIndex] {
        refreshBalanceLabel();
        // The second hand takes its card first, then the first hand; the first is played first.
        seat->addCardObjectAccToHand(
            dealToHand(seatIndex, 1), kCTypeSecondHand, furniture_.shoeSprite, [this, seat, seatIndex] {
                seat->addCardObjectAccToHand(dealToHand(seatIndex, 0), kCTypeFirstHand, furniture_.shoeSprite,
                                             [this, seat] {
                                                 actionRunning_ = false;
                                                 // A first hand of 21 needs no decision, so the turn
                                                 // goes directly to the second hand.
                                                 if (seat->getFirstHand()->getBlackjackValue() == 21) {
                                                     clickOnStandBtn();
                                                     return;
                                                 }
                                                 showMenuItemAfterAddBetOnBoard(kFreshHandSet, false);
                                                 setPositionOfArrow(seat->getFirstHand()->getCardPosition());
                                             });
            });
    });
}

// Gives back half the stake of the hand in play and ends that hand. The credit is made now, during
// the turn, so settleSeats does not count it in its payout.
void GameScene::clickOnSurrenderBtn() {
    const int seatIndex = seatForAction();
    if (seatIndex < 0) return;
    BlackJackUserHand* seat = seats_[seatIndex];
    UserHand* first = seat->getFirstHand();
    UserHand* second = seat->getSecondHand();
    // The hand in play surrenders, and only it: after a split the first hand already stood.
    UserHand* hand = isInPlay(first) ? first : second;
    const int handIndex = hand == first ? 0 : 1;
    record_.actionTaken(seatIndex, handIndex, kSurrenderButton, 0);
    // Whole-number division rounds down: a stake of 25 returns 12.
    const uint64_t returned = hand->getBetAmount() / 2;
    // Half the stake comes back first; the dealer then pushes its chips to the hand.
    hand->setPositionOfHandStatusBG(kCardStatusSurrender, 0, 0, false);
    // The chips move in the dealer's coordinates, so the hand's chip position goes through world
    // space to reach them.
    const Vec2 target = dealer_->convertToNodeSpace(hand->convertToWorldSpace(hand->getDrawChipsPosition()));
    dealer_->chipMoveAfterSurrenderTap(returned, target);
    record_.handSettled(seatIndex, handIndex, *hand, 0);
    seat->checkBetAmountAndWinningAmount(hand->getTotalAmountOfBet(), false);
    // The label belongs to the first hand but shows the whole seat, so both hands' totals are
    // added.
    if (Label* label = first->getBetLabel())
        label->setString(decimal(first->getTotalAmountOfBet() + second->getTotalAmountOfBet()));
    refreshBalanceLabel();
    clickOnStandBtn();
}

void GameScene::clickOnHintHelpBtn(int total) {
    // The double button's visibility is passed along with the total, so the choice can take
    // account of whether doubling is on offer.
    const int choice = hint_.suggest(total, getPlayingMenuItemVisible(kDoubleButton));
    engine::log("pickRandHintIndex  %d ", hint_.getChoice());
    showHintSignAnimation(HintAdvisor::buttonOf(choice));
}

// --- settlement ---

void GameScene::settleSeats(int dealerTotal, bool dealerPlayed, bool payInsurance) {
    const uint64_t before = balance();
    const int dealerStatus = dealer_->getStatus();
    // Each seat dealt in this deal settles once, which also records its stake for the day's
    // challenges once; seats whose every hand busted or surrendered have nothing left to pay.
    for (int i = 0; i < kSeatCount; ++i)
        if (dealtSeat_[i]) seats_[i]->showResultOfHand(dealerTotal, dealerStatus, 0, dealerPlayed);
    // Starts at zero for each seat, so an uninsured seat is recorded with no insurance.
    std::array<uint64_t, kSeatCount> insured{};
    if (payInsurance) {
        uint64_t insurance = 0;
        for (int i = 0; i < kSeatCount; ++i) {
            UserHand* first = seats_[i]->getFirstHand();
            if (first->getInsuranceChoice() != 1) continue;
            // Insurance cost half the stake (rounded down) and pays 2:1 on it: three times its cost.
            insured[i] = HandRules::insurancePayout(first->getBetAmount());
            insurance += insured[i];
        }
        // The insurance is paid in one credit; the chips beside each insured hand show its part.
        dataModel()->updateUserTotalAmount(insurance, DataModel::kAddAmount, BalanceReason::Insurance);
        for (int i = 0; i < kSeatCount; ++i)
            if (insured[i] != 0)
                seats_[i]->getFirstHand()->addChipsOnBoardDoubleSplitInsuranceWin(
                    UserHand::kChipsWin, insured[i], seats_[i]->getFirstHand()->getDrawChipsPosition());
        dealer_->showStatusOfHand(kCardStatusBlackjack);
    }
    for (int i = 0; i < kSeatCount; ++i) {
        if (!dealtSeat_[i]) continue;
        // Recorded after all payments, so each hand's entry has its final state. A second hand is
        // recorded only if it holds cards, which means the seat split.
        record_.handSettled(i, 0, *seats_[i]->getFirstHand(), insured[i]);
        if (seats_[i]->getSecondHand()->getCardCount() > 0)
            record_.handSettled(i, 1, *seats_[i]->getSecondHand(), 0);
    }
    const uint64_t after = balance();
    // What this settlement credited; a surrender paid earlier is not counted again.
    lastPayout_ = after > before ? after - before : 0;
    ++finishedDeals_;
    phase_ = Phase::Settled;
    // A total of 0 without dealer play comes from finishAllHands when every hand is out; there is
    // no win to present, so only the label is refreshed.
    if (dealerPlayed || dealerTotal > 0)
        popups_.setUpforByMoreCreditPop(lastPayout_);
    else
        refreshBalanceLabel();
    showMenuItemAfterAddBetOnBoard(kAfterDealSet, false);
    record_.ended(after);
}

// --- clearing ---

void GameScene::loadNewStateOfGame(const std::function<void()>& continuation) {
    dealer_->removeAllCardFromTable(furniture_.collectorSprite, [this] {
        // Puts the dealer back to normal size and place for the next deal, once its cards are
        // gone.
        dealer_->setScale(1);
        dealer_->setPosition(Vec2::ZERO);
    });
    // Each clearing gets its own number, and reports carrying an older one are ignored, so a late
    // seat from an earlier sweep cannot complete this one. The counter is reset before the loop
    // because a seat could report from inside its own call.
    const int generation = ++clearingGeneration_;
    clearingReports_ = 0;
    for (BlackJackUserHand* seat : seats_) {
        seat->removeAllCardFromTable(furniture_.collectorSprite, [this, generation, continuation](int) {
            if (generation != clearingGeneration_) return;
            if (++clearingReports_ != kSeatCount) return;
            playSound("bkj_on_card_fold.mp3");
            // The home positions are restored before the continuation, which may deal at once and
            // needs the hands in place.
            resetPositionOfCardAfterPlayedGame();
            if (continuation) continuation();
        });
    }
    refreshBalanceLabel();
}

// --- HUD ---

Node* GameScene::getDealButton() const {
    // This is the HUD's deal timer button, not the action button that starts a deal.
    return hud_.dealTimerButton();
}
