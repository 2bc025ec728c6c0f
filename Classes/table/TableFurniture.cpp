/*
 * Builds the table's fixed sprites, gives the home positions of the seats and the dealer as
 * fractions of the visible size, and moves the arrow and the hands during play. buildFelt and
 * buildTrays fill the public sprite pointers, which stay null when a sprite can't be made, so they
 * are tested before use. pointArrowAt needs the arrow from buildFelt and does nothing without it.
 * gatherHands touches none of these sprites: it animates the hands and the dealer, then hands
 * control back through its continuation.
 */
#include "table/TableFurniture.h"

#include <algorithm>

#include "common/GameManager.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "table/BlackJackUserHand.h"
#include "table/DealerHand.h"
#include "table/DrawCard.h"
#include "table/PieceLayout.h"
#include "table/UserHand.h"

using namespace engine;

namespace {
GameManager* manager() {
    return GameManager::sharedGameManager();
}

// The turn arrow over the hand whose next card goes to position (table space): above its cards
// (cardHeight tall), or, where that would lie on another hand's cards (the first hand above a split's
// second), beside them on the side of the table's middle, turned to point at them.
void placeTurnArrow(Sprite* arrow, const Vec2& position, float cardHeight,
                    const std::vector<UserHand*>& hands) {
    if (arrow == nullptr) return;
    // The arrow's length is its height while upright; once turned by 90 degrees the same length
    // counts along x.
    const float length = piece_layout::heightOf(arrow);
    // An earlier call may have left the arrow turned, and the box tested below must be that of an
    // upright one.
    arrow->setRotation(0);
    // Half the card plus half the arrow: a card height of 100 and an arrow of 40 put the arrow 70
    // above position, just touching the card's top edge.
    arrow->setPosition(position.x, position.y + cardHeight / 2 + length / 2);
    const Rect above = piece_layout::screenBoxOf(arrow);
    UserHand* current = nullptr;
    bool onOtherCards = false;
    for (UserHand* hand : hands) {
        if (hand == nullptr) continue;
        // The hand being pointed at is known only by its next card position, compared exactly, so
        // callers must pass the value the hand itself reports. Its own cards are left out of the
        // overlap test.
        if (hand->getCardPosition() == position && !hand->getCardSprites().empty()) {
            current = hand;
            continue;
        }
        for (const DrawCard* card : hand->getCardSprites())
            if (card->isVisibleInTree() && piece_layout::screenBoxOf(card).intersectsRect(above))
                onOtherCards = true;
    }
    // Without a current hand there are no cards to stand beside, and without a parent the screen
    // point below can't be converted, so the arrow stays above.
    if (!onOtherCards || current == nullptr || arrow->getParent() == nullptr) return;
    // The union starts from a real card, since an empty rectangle would pull the box towards the
    // origin.
    Rect cards = piece_layout::screenBoxOf(current->getCardSprites().front());
    for (const DrawCard* card : current->getCardSprites())
        cards = cards.unionWithRect(piece_layout::screenBoxOf(card));
    const float middle = Director::getInstance()->getVisibleSize().width / 2;
    const float gap = 4;
    Vec2 beside;
    // Cards left of the middle get the arrow on their right, the others on their left. With a
    // right edge at 300 and a length of 40, the arrow's x is 300 + 4 + 20 = 324.
    if (cards.getMidX() < middle) {
        arrow->setRotation(90);  // pointing left, at the cards
        beside = Vec2(cards.getMaxX() + gap + length / 2, cards.getMidY());
    } else {
        arrow->setRotation(-90);  // pointing right
        beside = Vec2(cards.getMinX() - gap - length / 2, cards.getMidY());
    }
    // The boxes are in screen space while a node's position is in its parent's, hence the
    // conversion.
    arrow->setPosition(arrow->getParent()->convertToNodeSpace(beside));
}
}  // namespace

void TableFurniture::buildFelt(Layer* table, int tableKind) {
    const Size size = Director::getInstance()->getVisibleSize();
    // A kind other than 1 or 2 gets the red felt.
    const char* felt = tableKind == 1   ? "gameplayBG.png"
                       : tableKind == 2 ? "game-playbg_blue.png"
                                        : "game-playbg_red.png";
    if (Sprite* background = manager()->createSpriteAndSetPosition(
            felt, GameManager::kScaleX, Vec2(size.width / 2, size.height / 2), -1)) {
        // Replaces the scale set at creation with one for each axis, so the felt fills the visible
        // area exactly, even if that stretches it: a picture 1000 wide on a width of 1280 is
        // scaled by 1.28.
        background->setScale(size.width / background->getContentSize().width,
                             size.height / background->getContentSize().height);
        table->addChild(background, -1);
    }
    bottomPanel = manager()->createSpriteAndSetPosition("bottom_panel.png", GameManager::kScaleX,
                                                        Vec2(size.width / 2, 0), -1);
    if (bottomPanel) {
        // Anchored at its bottom edge, the panel stands on y 0; a centred anchor would put half of
        // it below the screen.
        bottomPanel->setAnchorPoint(Vec2(0.5f, 0));
        table->addChild(bottomPanel, 1);
    }
    if (Sprite* logo = manager()->createSpriteAndSetPosition("gamelogo.png", GameManager::kScaleX,
                                                             Vec2(size.width * 0.5f, size.height * 0.6f), -1))
        table->addChild(logo, 0);

    arrow = manager()->createSpriteAndSetPosition("arrow.png", GameManager::kScaleX, Vec2::ZERO, -1);
    if (arrow) {
        arrow->setVisible(false);
        // One cycle takes two seconds and runs on while the arrow is hidden, so pointArrowAt only
        // has to show it.
        arrow->runAction(RepeatForever::create(
            Sequence::create(FadeTo::create(1.0f, 50), FadeTo::create(1.0f, 245), nullptr)));
        table->addChild(arrow, 15);
    }
}

void TableFurniture::buildTrays(Layer* table) {
    const Size size = Director::getInstance()->getVisibleSize();
    // The shoe's top card and the collector's pile sit in the windows of their trays.
    const Vec2 holderAt(size.width - 72, size.height - 74), collectorAt(142, size.height - 74);
    if (Sprite* holder =
            manager()->createSpriteAndSetPosition("card-holder.png", GameManager::kScaleY, holderAt, -1)) {
        table->addChild(holder, 3);
        shoeSprite = manager()->createSpriteAndSetPosition("card_back.png", GameManager::kScaleX,
                                                           holderAt + Vec2(-2, 6), -1);
        if (shoeSprite) {
            // The factor multiplies the scale given at creation, so the card back keeps its
            // adaptation to the screen.
            shoeSprite->setScale(shoeSprite->getScale() * 0.72f);
            shoeSprite->setRotation(-8);
            table->addChild(shoeSprite, 4);
        }
    }
    if (Sprite* collector = manager()->createSpriteAndSetPosition("card-collector.png", GameManager::kScaleY,
                                                                  collectorAt, -1)) {
        table->addChild(collector, 3);
        collectorSprite = manager()->createSpriteAndSetPosition("card_back.png", GameManager::kScaleX,
                                                                collectorAt + Vec2(0, 8), -1);
        if (collectorSprite) {
            collectorSprite->setScale(collectorSprite->getScale() * 0.72f);
            collectorSprite->setRotation(6);
            table->addChild(collectorSprite, 4);
        }
    }
    if (Sprite* board = manager()->createSpriteAndSetPosition("chipsetBoard.png", GameManager::kScaleY,
                                                              Vec2(size.width / 2, size.height - 36), -1))
        table->addChild(board, 2);
}

// The index goes straight into the arrays, so it must be 0 to 2. On a width of 1280, seat 0 is at
// x 1088 and seat 2 at 192, mirrored about the middle.
Vec2 TableFurniture::seatHome(int index) {
    const Size size = Director::getInstance()->getVisibleSize();
    static const float kX[] = {0.85f, 0.5f, 0.15f};
    static const float kY[] = {0.43f, 0.28f, 0.43f};
    return Vec2(size.width * kX[index], size.height * kY[index]);
}

Vec2 TableFurniture::dealerHome() {
    const Size size = Director::getInstance()->getVisibleSize();
    return Vec2(size.width * 0.5f, size.height * 0.78f);
}

// Both hands of each seat are collected, so the arrow also keeps clear of the other hand of a
// split. The seats must not be null, though a hand may be.
void TableFurniture::pointArrowAt(const Vec2& position, const std::vector<BlackJackUserHand*>& seats) const {
    if (!arrow) return;
    std::vector<UserHand*> hands;
    for (BlackJackUserHand* seat : seats) {
        hands.push_back(seat->getFirstHand());
        hands.push_back(seat->getSecondHand());
    }
    placeTurnArrow(arrow, position, manager()->getCardHeight(), hands);
    arrow->setVisible(true);
}

void TableFurniture::gatherHands(const std::vector<BlackJackUserHand*>& seats, DealerHand* dealer,
                                 const std::function<void()>& continuation) {
    size_t most = 0;
    bool split = false;
    for (BlackJackUserHand* seat : seats) {
        most = std::max({most, size_t(seat->getFirstHand()->getCardCount()),
                         size_t(seat->getSecondHand()->getCardCount())});
        // A second hand with a value above 0 is what marks a seat as split.
        if (seat->getSecondHand()->getBlackjackValue() > 0) split = true;
    }
    // Here the continuation runs inside this call, otherwise about 0.3 s later, so a caller must
    // be ready for both.
    if (!split && most <= 6) {
        if (continuation) continuation();
        return;
    }
    const Size size = Director::getInstance()->getVisibleSize();
    // Each card of the longest hand takes 2 percent off: 7 cards give a scale of 0.86. dx and dy
    // are half of the freed width and height, here 7 percent of each.
    const float s = 1.0f - 0.02f * float(most);
    const float dx = size.width * (1 - s) / 2;
    const float dy = size.height * (1 - s) / 2;
    Vec2 centreTarget;
    for (size_t i = 0; i < seats.size(); ++i) {
        // k is 2, 1 and 0 for seats 0, 1 and 2. On a width of 1000 with 7 cards dx is 70, so the
        // right seat moves by 140, the centre by 70 and the left by 0.
        const float k = float(2 - int(i));
        UserHand* first = seats[i]->getFirstHand();
        const Vec2 target(first->getPositionX() + k * dx, dy);
        if (i == 1) centreTarget = target;
        // Both hands of a seat share the target taken from the first one. The dealer later gets
        // the centre seat's target, so those move alike.
        for (UserHand* hand : {first, seats[i]->getSecondHand()}) {
            hand->setScale(s);
            hand->runAction(MoveTo::create(0.3f, target));
        }
    }
    dealer->setScale(s);
    // A copy, because the caller's function may be gone by the time the move ends.
    std::function<void()> next = continuation;
    dealer->runAction(Sequence::create(MoveTo::create(0.3f, centreTarget), CallFunc::create([next] {
                                           if (next) next();
                                       }),
                                       nullptr));
}
