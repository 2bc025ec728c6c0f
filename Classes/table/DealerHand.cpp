/*
 * Shows the dealer's cards and plays his turn as a chain of callbacks, each step starting when the
 * card before it has landed. The table adds a card to the hand and then has it shown; turning the
 * hole card starts the turn, in which fillCardsOnDealerHand and drawNextCard call each other until
 * the total stands. The cards of the inherited Hand give the totals, while cardSprites_ holds only
 * what is seen, so the two can differ during a sweep. The status lives in the tag of the status
 * box, and removeAllOnTable has to clear it before another deal can set one.
 */
#include "table/DealerHand.h"

#include <algorithm>
#include <memory>

#include "cards/Card.h"
#include "cards/Deck.h"
#include "common/GameManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "table/DrawCard.h"
#include "table/PieceLayout.h"
#include "table/TableHost.h"

using namespace engine;
using piece_layout::heightOf;
using piece_layout::widthOf;

namespace {

constexpr const char* kFont = "fonts/gadugib.ttf";
constexpr int kNoScale = 3;
constexpr int kChipZOrder = 40;
constexpr float kSlideTime = 0.3f;
constexpr float kSurrenderChipTime = 0.2f;

// A sprite with a label of size 35 centred on it, both hidden with the sprite.
Sprite* boxWithLabel(const std::string& image, Label*& label) {
    GameManager* manager = GameManager::sharedGameManager();
    Sprite* box = manager->createSpriteAndSetPosition(image, GameManager::kScaleX, Vec2::ZERO, 0);
    // A missing picture gives an empty sprite, so the callers can use the box without a null
    // check.
    if (box == nullptr) box = Sprite::create();
    const Size size = box->getContentSize();
    label = manager->createLabelAndSetPosition("0", kFont, 35, Color3B::WHITE,
                                               Vec2(size.width / 2, size.height / 2), kNoScale, 0);
    if (label) box->addChild(label);
    box->setVisible(false);
    return box;
}

}  // namespace

DealerHand* DealerHand::create() {
    return finishCreate(new DealerHand());
}

bool DealerHand::init() {
    if (!Layer::init()) return false;
    scoreBar_ = boxWithLabel("scorebar.png", scoreLabel_);
    addChild(scoreBar_, 11);
    statusBox_ = boxWithLabel("valuebox.png", statusLabel_);
    statusBox_->setTag(0);
    addChild(statusBox_, -1);
    return true;
}

int DealerHand::getShowCardValueInHand() const {
    Card* up = getCard(0);
    if (up == nullptr) return 0;
    return blackjackTotal({up});
}

int DealerHand::getStatus() const {
    return statusBox_ ? statusBox_->getTag() : 0;
}

// The list is a copy, so a loop over it keeps its place even if cardSprites_ changes meanwhile;
// its pointers hold no reference.
std::vector<DrawCard*> DealerHand::getCardSprites() const {
    return {cardSprites_.begin(), cardSprites_.end()};
}

std::vector<Sprite*> DealerHand::getSurrenderChips() const {
    return {surrenderChips_.begin(), surrenderChips_.end()};
}

void DealerHand::addCardOnCardoriaBoard(Card* card, int hand, Node* shoeSprite, int marker,
                                        Continuation continuation, bool faceDown) {
    if (card == nullptr) return;
    GameManager* manager = GameManager::sharedGameManager();
    const float w = manager->getCardWidth();
    // Example with w = 100 and a start at x = 500: the first card goes to 450, the second to 500
    // while the first slides to 400, the third to 550 with the others at 350 and 450. The middle
    // stays at 450. cardPosition_ drifts with every card and is not reset here, so the table must
    // set it again for a new deal.
    cardPosition_.x += cardSprites_.empty() ? -w / 2 : w / 2;
    for (size_t i = 0; i < cardSprites_.size(); ++i) {
        DrawCard* shown = cardSprites_[i].get();
        // The target is taken from the present x, so the spacing stays even only if the previous
        // slide has finished.
        const Vec2 moved(shown->getPositionX() - w / 2, shown->getPositionY());
        shown->runAction(MoveTo::create(kSlideTime, moved));
        if (i == 0) showHandScoreWithAnimation(Vec2(moved.x - widthOf(shown) / 2, moved.y), true);
    }
    DrawCard* sprite = DrawCard::create(card->getImgName(), hand, cardPosition_, faceDown, shoeSprite);
    // The card already counts in the hand, so the continuation still runs and the deal goes on
    // without a sprite.
    if (sprite == nullptr) {
        log("DealerHand: no face image %s", card->getImgName().c_str());
        if (continuation) continuation();
        return;
    }
    if (marker == 18) {
        sprite->setResponseCallBack([this, continuation, faceDown] {
            const RefPtr<Ref> keepAlive(this);  // the continuation may take the dealer off the table
            if (continuation) continuation();
            // The total includes the hole card, so a refresh after a face-down landing would give
            // its value away.
            if (!faceDown) refreshScore();
        });
    }
    addChild(sprite);
    cardSprites_.emplace_back(sprite);
}

void DealerHand::openflipCardinDealerHand(TotalContinuation continuation, bool play) {
    // Shared by both ways in: run when the flip ends, or at once when there is no second sprite to
    // turn.
    auto afterFlip = [this, continuation, play] {
        if (!play) {
            refreshScore();
            const int total = getBlackjackValue();
            if (total == 21) showStatusOfHand(kCardStatusBlackjack);
            if (continuation) continuation(total);
            return;
        }
        fillCardsOnDealerHand([this, continuation] {
            const int total = getBlackjackValue();
            if (total > 21) showStatusOfHand(kCardStatusBust);
            // Only two cards make a blackjack: 10 and 6 with a drawn 5 also total 21, but the
            // status stays 0.
            if (getCardCount() == 2 && total == 21) showStatusOfHand(kCardStatusBlackjack);
            if (continuation) continuation(total);
        });
    };
    if (cardSprites_.size() < 2) {
        afterFlip();
        return;
    }
    cardSprites_[1]->openDealerflipCard(afterFlip);
}

// One round of the turn. From 12, a drawn 4 gives 16 and leads to another round; a 5 then gives 21
// and ends it. An Ace with a 6 counts 17 and draws nothing.
void DealerHand::fillCardsOnDealerHand(Continuation continuation) {
    refreshScore();
    if (!drawsOn(getBlackjackValue())) {
        if (continuation) continuation();
        return;
    }
    drawNextCard(std::move(continuation));
}

void DealerHand::drawNextCard(Continuation continuation) {
    TableHost* table = TableHost::findFrom(this);
    Deck* deck = table ? table->getTableDeck() : nullptr;
    Card* card = deck ? deck->dealCard() : nullptr;
    // Without a table, shoe or card the turn ends on the present total, even below 17, so that the
    // caller's continuation still runs.
    if (card == nullptr) {
        log("DealerHand: no shoe to draw from; the dealer stands on %d", getBlackjackValue());
        if (continuation) continuation();
        return;
    }
    // The card must be in the hand before it is shown, because the landing callback decides on the
    // total that includes it.
    addCard(card);
    table->dealerCardDrawn(card);
    addCardOnCardoriaBoard(
        card, kCTypeDealer, table->getShoeSprite(), 18,
        [this, continuation] {
            // The score is refreshed here only when the turn ends; otherwise fillCardsOnDealerHand
            // does it at the start of the next round.
            if (!drawsOn(getBlackjackValue())) {
                refreshScore();
                if (continuation) continuation();
            } else {
                fillCardsOnDealerHand(continuation);
            }
        },
        false);
}

void DealerHand::showStatusOfHand(int status) {
    if (statusBox_ == nullptr || statusBox_->getTag() != 0) return;
    if (!cardSprites_.empty()) {
        const DrawCard* up = cardSprites_[0].get();
        const float w = GameManager::sharedGameManager()->getCardWidth();
        // The box sits left of the up card: with a card at x = 400, w = 100 and a box 80 wide, its
        // x is 400 - 50 - 36 = 314.
        statusBox_->setPosition(up->getPositionX() - w / 2 - 0.45f * widthOf(statusBox_), up->getPositionY());
    }
    if (status == kCardStatusBlackjack || status == kCardStatusBust) {
        if (statusLabel_) statusLabel_->setString(status == kCardStatusBlackjack ? "BLACKJACK" : "BUST");
        statusBox_->setVisible(true);
    }
    // Any other status is recorded in the tag too, but with no text and the box left hidden.
    statusBox_->setTag(status);
}

void DealerHand::showHandScoreWithAnimation(const Vec2& position, bool move) {
    if (scoreBar_ == nullptr) return;
    if (move) {
        piece_layout::slideScoreBar(scoreBar_, position.x, kSlideTime);
        return;
    }
    // The first dealer sprite anchors the score; if there is none, the score bar stays as it was.
    for (DrawCard* card : getCardSprites()) {
        if (card->getHandType() != kCTypeDealer) continue;
        setScoreString(getBlackjackValue(), Vec2(card->getPositionX() - widthOf(card) / 2,
                                                 card->getPositionY() + heightOf(card) / 2));
        return;
    }
}

void DealerHand::setScoreString(int total, const Vec2& position) {
    piece_layout::showScoreBar(scoreBar_, scoreLabel_, total, position);
}

void DealerHand::chipMoveAfterSurrenderTap(uint64_t amount, const Vec2& target) {
    const Size visible = Director::getInstance()->getVisibleSize();
    // Capped like every stack on the table: half a no-limit stake would otherwise be millions of chips.
    const size_t before = surrenderChips_.size();
    piece_layout::drawChipStack(this, amount, Vec2(visible.width / 2, visible.height * 0.9f), kChipZOrder,
                                surrenderChips_);
    // Only the chips appended by this call fly, so those of an earlier surrender stay where they
    // are.
    for (size_t i = before; i < surrenderChips_.size(); ++i) {
        Sprite* chip = surrenderChips_[i].get();
        chip->runAction(MoveTo::create(kSurrenderChipTime, Vec2(target.x + widthOf(chip) / 2, target.y)));
    }
    GameManager::sharedGameManager()->playEffectSound("chips_collect.mp3");
}

void DealerHand::removeAllCardFromTable(Node* collectorSprite, Continuation continuation) {
    auto sweep = CallFunc::create([this, collectorSprite] {
        // The snapshot and the counter are shared by all landing callbacks. With three cards the
        // first two landings only count and the third removes all three; the references in the
        // snapshot keep the sprites alive until then.
        auto swept = std::make_shared<std::vector<RefPtr<DrawCard>>>(cardSprites_);
        auto landed = std::make_shared<size_t>(0);
        for (DrawCard* card : getCardSprites()) {
            card->cardCollectMoveAnimation(collectorSprite, [this, swept, landed] {
                if (++*landed < swept->size()) return;
                // Only the swept cards go: a new deal may already have dealt the next ones.
                for (const RefPtr<DrawCard>& gone : *swept) {
                    cardSprites_.erase(std::remove(cardSprites_.begin(), cardSprites_.end(), gone),
                                       cardSprites_.end());
                    gone->removeObjectFromParentLayer();
                }
            });
        }
        // The hand, score and status are reset while the sprites still fly, so the continuation
        // that follows already finds an empty hand.
        removeAllOnTable();
    });
    auto next = CallFunc::create([continuation] {
        if (!continuation) return;
        // Running a local copy keeps the callable alive even if the call releases the action that
        // holds it.
        Continuation run = continuation;
        run();
    });
    runAction(Sequence::create(sweep, next));
}

void DealerHand::removeAllOnTable() {
    clear();
    if (scoreBar_) scoreBar_->setVisible(false);
    if (statusBox_) {
        statusBox_->setVisible(false);
        statusBox_->setTag(0);
    }
    betAmount_ = 0;
    piece_layout::removeChips(surrenderChips_);
}
