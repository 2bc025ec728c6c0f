/*
 * Runs one blackjack hand's chips, coins and result, with ledger_ holding the numbers and the
 * sprites only picturing them. A tap on the bet circle is checked by HandRules, debited through
 * DataModel, added to the stake and redrawn as a chip stack. A result enters through
 * setPositionOfHandStatusBG: the ledger works out a Step, settleStatus or settleBlackjack moves
 * its coins and records, and only then do the box, chips and sounds follow. The status box's tag
 * carries the result between calls, so removeAllOnTable has to reset it before the next deal.
 * Position the hand first, since the stacks and the status box are placed from drawChipsPosition_.
 */
#include "table/UserHand.h"

#include "cards/Card.h"
#include "commerce/BuyPageTags.h"
#include "common/GameManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "table/DrawCard.h"
#include "table/HandRules.h"
#include "table/PieceLayout.h"
#include "table/SeatAnalytics.h"
#include "table/TableHost.h"

using namespace engine;
using piece_layout::heightOf;
using piece_layout::removeChips;
using piece_layout::widthOf;

namespace {

constexpr const char* kFont = "fonts/gadugib.ttf";
constexpr int kNoScale = 3;
constexpr int kBoxZOrder = 11;
constexpr int kNoteZOrder = 45;
constexpr float kSlideTime = 0.3f;
constexpr float kSurrenderChipTime = 0.2f;
constexpr float kNoteFadeTime = 3.0f;
// Lets showNoteBox stop an earlier fade without touching other actions on the box.
constexpr int kNoteFadeTag = 7401;

// A hand's status box just shown, moved clear of the status boxes of the table's other hands (two
// long split hands of neighbouring seats would put theirs on one another).
void keepStatusBoxClear(UserHand* hand) {
    // A hand that is not under a table gives null here, and its box stays where showStatus put it.
    auto* table = dynamic_cast<Node*>(TableHost::findFrom(hand));
    if (table == nullptr) return;
    std::vector<Node*> nodes;
    table->collectNodesInDrawOrder(nodes, true);
    std::vector<const Node*> others;
    for (Node* node : nodes)
        if (auto* other = dynamic_cast<UserHand*>(node); other && other != hand)
            others.push_back(other->getStatusBox());
    piece_layout::moveClearOf(hand->getStatusBox(), others);
}

// An image that cannot be made is replaced by an empty sprite, so callers use the result without a
// null check.
Sprite* makeSprite(const std::string& image) {
    Sprite* sprite = GameManager::sharedGameManager()->createSpriteAndSetPosition(image, GameManager::kScaleX,
                                                                                  Vec2::ZERO, 0);
    return sprite ? sprite : Sprite::create();
}

// May return null, so members filled from it are tested where the label is optional. The label
// becomes a child of parent, and the caller keeps only a plain pointer.
Label* makeLabel(Node* parent, const std::string& text, float size, const Vec2& at) {
    Label* label = GameManager::sharedGameManager()->createLabelAndSetPosition(
        text, kFont, size, Color3B::WHITE, at, kNoScale, 0);
    if (label && parent) parent->addChild(label);
    return label;
}

// The centre in the node's own coordinates, for placing children: a 100 by 40 box gives (50, 20).
Vec2 centreOf(const Node* node) {
    return Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

void recordDaily(int task, uint64_t amount) {
    UserDefaultsClass::getInstance()->updateUserDailyChallgesRecord(task,
                                                                    HandRules::dailyCounterAmount(amount));
}

}  // namespace

UserHand* UserHand::create(bool withBetArea) {
    return finishCreate(new UserHand(withBetArea));
}

// Both kinds of hand get the score bar and status box, so later code uses statusBox_ unchecked.
// Without a betting area init stops halfway and the bet circle, bet box, glow and note box stay
// null, which is why other methods test those.
bool UserHand::init() {
    if (!Layer::init()) return false;
    scoreBar_ = makeSprite("scorebar.png");
    scoreLabel_ = makeLabel(scoreBar_, "0", 35, centreOf(scoreBar_));
    scoreBar_->setVisible(false);
    addChild(scoreBar_, kBoxZOrder);

    statusBox_ = makeSprite("valuebox.png");
    statusLabel_ = makeLabel(statusBox_, "", 35, centreOf(statusBox_));
    statusBox_->setVisible(false);
    statusBox_->setTag(0);
    addChild(statusBox_, kBoxZOrder);

    if (!withBetArea_) return true;

    betBox_ = makeSprite("valuebox.png");
    betLabel_ = makeLabel(betBox_, "0", 45, centreOf(betBox_));
    betBox_->setVisible(false);
    addChild(betBox_);

    betCircle_ = ui::Button::create("circle.png", "circle.png");
    // The circle is the one picture without a fallback: a seat's first hand cannot take taps
    // without it, so creation fails.
    if (betCircle_ == nullptr) return false;
    betCircle_->setScale(GameManager::sharedGameManager()->getScaleFactorX());
    betCircle_->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
        // Only the release counts, so one press and release lays one chip.
        if (type != ui::Widget::TouchEventType::ENDED) return;
        // A negative chip value is raised to 0 before the cast; -1 would otherwise become
        // 18446744073709551615.
        chipsAddOnBetAmountCallback(
            static_cast<uint64_t>(std::max(0, DataModel::sharedDataModel()->getSelectedChipValue())));
    });
    addChild(betCircle_);

    SeatAnalytics* analytics = SeatAnalytics::getInstance();
    const int hints = analytics->getTapHereHintCount();
    // The counter grows with each betting area created. Starting from 0, the test passes for 0 to
    // 5, so six areas get the hint, and from 6 on tapHint_ stays null.
    if (hints <= kMaxTapHints) {
        analytics->setTapHereHintCount(hints + 1);
        if ((tapHint_ = Sprite::create("tapcircle.png")) != nullptr) {
            tapHint_->setPosition(centreOf(betCircle_));
            betCircle_->addChild(tapHint_);
        }
    }

    circleGlow_ = makeSprite("circle_glow.png");
    circleGlow_->setVisible(false);
    // The negative order puts the glow behind the circle.
    addChild(circleGlow_, -1);

    noteBox_ = makeSprite("note_base.png");
    noteLabel_ =
        makeLabel(noteBox_, "", 42,
                  Vec2(noteBox_->getContentSize().width / 2, noteBox_->getContentSize().height * 0.55f));
    // The note is hidden by opacity, not by visibility, because showNoteBox fades it.
    noteBox_->setOpacity(0);
    addChild(noteBox_, kNoteZOrder);
    return true;
}

// 0 means no result yet: init and removeAllOnTable set it, and showStatus writes the result.
int UserHand::getStatus() const {
    return statusBox_ ? statusBox_->getTag() : 0;
}

bool UserHand::hasDoubleChips() const {
    return !doubleChips_.empty();
}

// The pointers are borrowed; the hand's own references keep the cards alive.
std::vector<DrawCard*> UserHand::getCardSprites() const {
    return {cardSprites_.begin(), cardSprites_.end()};
}

void UserHand::appendCardSprite(DrawCard* card) {
    // Null is dropped because showStatus reads the first and last card without a check.
    if (card != nullptr) cardSprites_.emplace_back(card);
}

void UserHand::setCardSprites(const std::vector<DrawCard*>& cards) {
    // Cards missing from the new list lose this hand's reference.
    cardSprites_.assign(cards.begin(), cards.end());
}

std::vector<Sprite*> UserHand::getBetChips() const {
    return pointers(betChips_);
}
std::vector<Sprite*> UserHand::getDoubleChips() const {
    return pointers(doubleChips_);
}
std::vector<Sprite*> UserHand::getWinChips() const {
    return pointers(winChips_);
}
std::vector<Sprite*> UserHand::getInsuranceChips() const {
    return pointers(insuranceChips_);
}

bool UserHand::payInsurance() {
    const uint64_t cost = HandRules::insuranceCost(ledger_.stake);
    // The debit comes before any change to the ledger, so the choice becomes 1 only once the coins
    // are taken.
    if (!DataModel::sharedDataModel()->updateUserTotalAmount(cost, DataModel::kSubtractAmount,
                                                             BalanceReason::Insurance)) {
        refuseInsurance();
        return false;
    }
    // settleStatus reads this 1 on a win and then updates record 9.
    ledger_.insuranceChoice = 1;
    return true;
}

bool UserHand::payEvenMoney() {
    if (!DataModel::sharedDataModel()->updateUserTotalAmount(ledger_.stake, DataModel::kSubtractAmount,
                                                             BalanceReason::EvenMoney)) {
        refuseInsurance();
        return false;
    }
    // Reached only after the second stake has been debited.
    ledger_.takeEvenMoney();
    return true;
}

void UserHand::refuseInsurance() {
    // Set even on a hand without a note box, where showNoteBox does nothing.
    ledger_.insuranceChoice = 2;
    showNoteBox(kNoBalanceNote);
}

void UserHand::creditBalance(uint64_t amount) {
    // A zero credit makes no balance call at all.
    if (amount > 0)
        DataModel::sharedDataModel()->updateUserTotalAmount(amount, DataModel::kAddAmount,
                                                            BalanceReason::Payout);
}

void UserHand::chipsAddOnBetAmountCallback(uint64_t amount) {
    DataModel* data = DataModel::sharedDataModel();
    switch (
        HandRules::checkChip(ledger_.stake, amount, data->getUserTotalAmount(), data->getSelectedTable())) {
        case HandRules::ChipCheck::NoChipSelected:
            showNoteBox(kNoChipNote);
            return;
        case HandRules::ChipCheck::NeedMoreCoins:
            if (TableHost* table = TableHost::findFrom(this)) table->openBuyCoinsLayer(buyPageOutOfCredit);
            return;
        case HandRules::ChipCheck::Accepted:
            // The chip is paid first: a refused debit puts nothing on the circle.
            if (data->updateUserTotalAmount(amount, DataModel::kSubtractAmount, BalanceReason::Stake)) {
                ledger_.stake += amount;
                // The whole new stake is passed, not the chip: 100 plus a chip of 50 redraws the
                // stack as 150.
                addBetChipsOnBard(ledger_.stake, betCircle_ ? betCircle_->getPosition() : drawChipsPosition_);
            }
            break;
        case HandRules::ChipCheck::MaxLimit:
            showNoteBox(kMaxLimitNote);
            break;
        case HandRules::ChipCheck::Ignored:
            break;
    }
    // Keeps the amount at stake equal to the stake while betting: after 100 plus 50 both are 150,
    // and after a refused debit both stay at 100. The two cases that return early leave it
    // untouched.
    ledger_.atStake = ledger_.stake;
}

void UserHand::drawChipStack(uint64_t amount, Vec2 at, ChipList& list) {
    piece_layout::drawChipStack(this, amount, at, kChipZOrder, list);
}

void UserHand::addBetChipsOnBard(uint64_t amount, const Vec2& position) {
    isWorking_ = true;
    // The old stack goes first, or the new one would lie on top of it. The other mode would also
    // zero the stake and take the hand out of play.
    removeOfBetChipsOnBard(kRemoveChips);
    drawChipStack(amount, position, betChips_);
    // The label shows the ledger's stake, not amount, so callers must update the stake before
    // calling.
    if (betLabel_) betLabel_->setString(std::to_string(ledger_.stake));
    if (betBox_) betBox_->setVisible(true);
    GameManager::sharedGameManager()->playEffectSound("chips_place.mp3");
}

// The stacks are placed from drawChipsPosition_ or the bet circle, not from position. Even money
// and insurance also ignore amount and work from the stake.
void UserHand::addChipsOnBoardDoubleSplitInsuranceWin(int kind, uint64_t amount, const Vec2& position) {
    (void)position;
    GameManager* manager = GameManager::sharedGameManager();
    // A little under one chip width, so neighbouring stacks overlap slightly: a chip 100 wide
    // gives 87. The double goes left of the stake, winnings and even money go right.
    const float besideStake = 0.87f * piece_layout::chipSize().width;
    switch (kind) {
        case kChipsDouble:
            // The double was laid: its stake counts in a push even when the bust leaves no chips.
            ledger_.doubled = true;
            // Returning here also skips the closing chip sound.
            if (getStatus() == kCardStatusBust) return;
            drawChipStack(amount, Vec2(drawChipsPosition_.x - besideStake, drawChipsPosition_.y),
                          doubleChips_);
            break;
        case kChipsSplit:
            // Kept in betChips_, so these chips are removed, or sent off on a surrender, together
            // with the stake's.
            drawChipStack(amount, drawChipsPosition_, betChips_);
            break;
        case kChipsWin:
            manager->playEffectSound("chips_collect.mp3");
            // Counter 14 is updated only for a positive amount, counter 3 in either case.
            if (amount > 0) recordDaily(14, amount);
            recordDaily(3, amount);
            drawChipStack(amount, Vec2(drawChipsPosition_.x + besideStake, drawChipsPosition_.y), winChips_);
            break;
        case kChipsEvenMoney: {
            // The coins move first; the chips show what was laid.
            const uint64_t laid = ledger_.stake;
            if (!payEvenMoney()) return;
            drawChipStack(laid, Vec2(drawChipsPosition_.x + besideStake, drawChipsPosition_.y), winChips_);
            break;
        }
        case kChipsInsurance: {
            // The same calculation as in payInsurance, from the same stake, so the chips match the
            // debit.
            const uint64_t cost = HandRules::insuranceCost(ledger_.stake);
            if (!payInsurance()) return;
            const Vec2 circle = betCircle_ ? betCircle_->getPosition() : drawChipsPosition_;
            const float circleWidth = widthOf(betCircle_);
            const float middle = Director::getInstance()->getVisibleSize().width / 2;
            // Insurance lies 1.65 card heights above the circle and one circle width towards the
            // middle of the screen. With a screen 1000 wide and a circle 120 wide, x 200 becomes
            // 320 and x 800 becomes 680; a circle exactly in the middle is not shifted.
            Vec2 at(circle.x, circle.y + 1.65f * manager->getCardHeight());
            if (circle.x > middle)
                at.x -= circleWidth;
            else if (circle.x < middle)
                at.x += circleWidth;
            drawChipStack(cost, at, insuranceChips_);
            break;
        }
        default:
            return;
    }
    manager->playEffectSound("chips_place.mp3");
}

void UserHand::setPositionOfHandStatusBG(int status, int dealerStatus, int dealerTotal, bool flag) {
    (void)flag;
    const RefPtr<Ref> keepAlive(this);  // a credit can open popups that rebuild the table
    // The ledger takes the result already shown on the box before it judges the new one.
    ledger_.status = getStatus();
    // Saved because applyStatus can change atStake, while the win statistics need the amount that
    // was played for.
    const uint64_t atStakeBefore = ledger_.atStake;
    // Each step moves its coins and keeps its records first; its pictures and sounds follow.
    const HandLedger::Step result = ledger_.applyStatus(status);
    // When the ledger does not accept the result, no coins move and nothing is redrawn, so a
    // repeated call cannot pay twice.
    if (result.statusSet) {
        settleStatus(status, result, atStakeBefore);
        showStatus(status, result);
    }
    const HandLedger::Step payment = ledger_.payBlackjack(dealerStatus, dealerTotal);
    // A positive dealer total alone selects this payment; the hand's own status is not tested
    // here, so such a total belongs only to the call that pays a blackjack.
    if (dealerTotal > 0) {
        settleBlackjack(payment);
        // Only the text changes; the tag still says blackjack.
        if (payment.blackjackPush)
            statusLabel_->setString("PUSH");
        else
            addChipsOnBoardDoubleSplitInsuranceWin(kChipsWin, payment.winnings, drawChipsPosition_);
    }
}

void UserHand::settleStatus(int status, const HandLedger::Step& result, uint64_t atStakeBefore) {
    SeatAnalytics* analytics = SeatAnalytics::getInstance();
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    switch (status) {
        // Only the records move here; the coins wait for payBlackjack and settleBlackjack.
        case kCardStatusBlackjack:
            analytics->updateBlackJackWin();
            DataModel::sharedDataModel()->setDealBlackjackCount(
                DataModel::sharedDataModel()->getDealBlackjackCount() + 1);
            records->updateUserDailyChallgesRecord(12, 0);
            break;
        // No coins move: the stake left the balance when its chips were laid.
        case kCardStatusBust:
        case kCardStatusLose:
            analytics->updateTotalGamesLose();
            break;
        // A push counts as a won game, with atStake as it stands after applyStatus for its amount.
        case kCardStatusPush:
            creditBalance(result.credit);
            analytics->updateTotalGamesWin();
            analytics->updateTotalWinAmount(ledger_.atStake);
            break;
        case kCardStatusWin:
            analytics->updateTotalWinAmount(atStakeBefore);
            analytics->updateTotalGamesWin();
            creditBalance(result.credit);
            if (ledger_.insuranceChoice == 1) records->updateUserStatsRecord(9);
            if (ledger_.doubled) records->updateUserStatsRecord(8);
            break;
        // Some coins may come back through the credit, yet the game counts as lost.
        case kCardStatusSurrender:
            creditBalance(result.credit);
            analytics->updateTotalGamesLose();
            break;
        default:
            break;
    }
}

void UserHand::showStatus(int status, const HandLedger::Step& result) {
    GameManager* manager = GameManager::sharedGameManager();
    // From here on getStatus reports the result, which also stops a later double from drawing
    // chips on a bust hand.
    statusBox_->setTag(status);
    const float w = manager->getCardWidth();
    const float boxWidth = widthOf(statusBox_);
    if (!cardSprites_.empty()) {
        // The box goes on the side facing the middle of the screen. On the left half, a last card
        // at x 300, cards 100 wide and a box 200 wide give 300 + 50 + 90 = 440, so the box
        // overlaps the card by 10. The right half mirrors this from the first card.
        if (drawChipsPosition_.x < Director::getInstance()->getVisibleSize().width / 2) {
            const DrawCard* last = cardSprites_.back().get();
            statusBox_->setPosition(last->getPositionX() + w / 2 + 0.45f * boxWidth, last->getPositionY());
        } else {
            const DrawCard* first = cardSprites_.front().get();
            statusBox_->setPosition(first->getPositionX() - w / 2 - 0.45f * boxWidth, first->getPositionY());
        }
    } else {
        statusBox_->setPosition(drawChipsPosition_);
    }
    statusBox_->setVisible(true);
    // Must follow setPosition, which would undo the shift.
    keepStatusBoxClear(this);
    switch (status) {
        case kCardStatusBlackjack:
            statusLabel_->setString("BLACKJACK");
            manager->playEffectSound("bkj_on_win.mp3");
            break;
        case kCardStatusBust:
            statusLabel_->setString("BUST");
            // Only the pictures go; the stake stays in the ledger for a rebet.
            removeOfBetChipsOnBard(kRemoveChips);
            removeOfDoubleBetChipOnBoard();
            if (betBox_) betBox_->setVisible(false);
            manager->playEffectSound("bkj_on_bust.mp3");
            break;
        case kCardStatusPush:
            statusLabel_->setString("PUSH");
            manager->playEffectSound("bkj_on_push.mp3");
            break;
        case kCardStatusWin:
            statusLabel_->setString("WIN");
            addChipsOnBoardDoubleSplitInsuranceWin(kChipsWin, result.winnings, drawChipsPosition_);
            manager->playEffectSound("bkj_on_win.mp3");
            break;
        case kCardStatusLose:
            statusLabel_->setString("LOSE");
            // The box set visible above is hidden again, but its tag stays, so getStatus still
            // reports the loss.
            statusBox_->setVisible(false);
            removeOfBetChipsOnBard(kRemoveChips);
            removeOfDoubleBetChipOnBoard();
            if (betBox_) betBox_->setVisible(false);
            manager->playEffectSound("bkj_on_loss.mp3");
            break;
        case kCardStatusSurrender:
            statusLabel_->setString("SURRENDER");
            chipMoveAfterSurrenderTap();
            break;
        default:
            break;
    }
}

// Both outcomes count as a won game. Record 7 is updated only when the blackjack is paid, not when
// it pushes.
void UserHand::settleBlackjack(const HandLedger::Step& payment) {
    SeatAnalytics* analytics = SeatAnalytics::getInstance();
    if (payment.blackjackPush) {
        creditBalance(payment.credit);
        analytics->updateTotalWinAmount(ledger_.atStake);
    } else {
        analytics->updateTotalWinAmount(payment.winnings);
        creditBalance(payment.credit);
        UserDefaultsClass::getInstance()->updateUserStatsRecord(7);
    }
    analytics->updateTotalGamesWin();
}

void UserHand::removeOfBetChipsOnBard(uint64_t mode) {
    // Any other mode is ignored.
    if (mode != kRemoveChips && mode != kRemoveStakeAndChips) return;
    removeChips(betChips_);
    if (mode == kRemoveStakeAndChips) {
        // atStake is not touched here.
        ledger_.stake = 0;
        isWorking_ = false;
        if (betBox_) betBox_->setVisible(false);
    }
}

void UserHand::removeOfDoubleBetChipOnBoard() {
    removeChips(doubleChips_);
}

void UserHand::removeAllInsuranceChipDeck(bool flag) {
    (void)flag;
    removeChips(insuranceChips_);
}

void UserHand::chipMoveAfterSurrenderTap() {
    const Size visible = Director::getInstance()->getVisibleSize();
    // The target lies one chip height above the top edge, so the chips leave the view completely:
    // 768 plus 60 gives y 828. They stay in betChips_ until a later removal.
    for (const RefPtr<Sprite>& chip : betChips_)
        chip->runAction(
            MoveTo::create(kSurrenderChipTime, Vec2(visible.width / 2, visible.height + heightOf(chip))));
}

void UserHand::removeAllOnTable() {
    clear();
    // Only the chips are removed here, because the ledger's reset below decides whether the stake
    // survives.
    removeOfBetChipsOnBard(kRemoveChips);
    removeOfDoubleBetChipOnBoard();
    removeAllInsuranceChipDeck(false);
    if (scoreBar_) scoreBar_->setVisible(false);
    if (betBox_) betBox_->setVisible(false);
    ledger_.reset(withBetArea_);
    statusBox_->setVisible(false);
    // Without this, setPositionOfHandStatusBG would copy the last deal's result into the ledger
    // and judge the next one against it.
    statusBox_->setTag(0);
    removeChips(winChips_);
}

void UserHand::setScoreString(int total, const Vec2& position, bool move) {
    // A slide uses only position.x; total and position.y are ignored and the number shown stays.
    if (move)
        piece_layout::slideScoreBar(scoreBar_, position.x, kSlideTime);
    else
        piece_layout::showScoreBar(scoreBar_, scoreLabel_, total, position);
}

void UserHand::showNoteBox(const std::string& text) {
    if (noteBox_ == nullptr) return;
    // An older fade would keep lowering the new note: with 2 of its 3 seconds gone, the new text
    // would vanish after 1.
    noteBox_->stopAllActionsByTag(kNoteFadeTag);
    noteBox_->setOpacity(255);
    if (noteLabel_) {
        noteLabel_->setOpacity(255);
        noteLabel_->setString(text);
    }
    // The label fades with its box.
    Action* fade = FadeTo::create(kNoteFadeTime, 0);
    fade->setTag(kNoteFadeTag);
    noteBox_->runAction(fade);
}

void UserHand::setPositionOnBetBG(const Vec2& position) {
    GameManager* manager = GameManager::sharedGameManager();
    const float circleHeight = heightOf(betCircle_);
    if (betCircle_) {
        betCircle_->setPosition(position);
        betCircle_->setVisible(true);
    }
    if (circleGlow_) circleGlow_->setPosition(position);
    // The note box sits directly on top of the circle and the bet box directly below it. For y
    // 200, a circle 120 high and boxes 40 high, their centres are at 280 and 120.
    if (noteBox_) noteBox_->setPosition(position.x, position.y + circleHeight / 2 + heightOf(noteBox_) / 2);
    if (betBox_) betBox_->setPosition(position.x, position.y - circleHeight / 2 - heightOf(betBox_) / 2);
    // Half a card left of the circle's centre and half a card above its top edge: for (500, 200),
    // a circle 120 high and cards 80 by 110, this is (460, 315).
    cardPosition_ = Vec2(position.x - manager->getCardWidth() / 2,
                         position.y + circleHeight / 2 + manager->getCardHeight() / 2);
    drawChipsPosition_ = position;
}
