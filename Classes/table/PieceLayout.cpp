#include "table/PieceLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/GameManager.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "table/ChipStack.h"
#include "table/DrawCard.h"
#include "table/TableHost.h"
#include "table/UserHand.h"

using namespace engine;

namespace piece_layout {

float widthOf(const Node* node) {
    return node ? node->getContentSize().width * node->getScaleX() : 0.0f;
}

float heightOf(const Node* node) {
    return node ? node->getContentSize().height * node->getScaleY() : 0.0f;
}

Size chipSize() {
    const Sprite* chip = GameManager::sharedGameManager()->createSpriteAndSetPosition(
        "chips50_s.png", GameManager::kScaleX, Vec2::ZERO, 0);
    return Size(widthOf(chip), heightOf(chip));
}

namespace {
// Points kept between a score bar and the screen's left edge.
constexpr float kScreenMargin = 2.0f;

// The smallest x of the bar's centre on its parent that keeps its left edge on the screen.
float leftmostCentre(const Node* bar) {
    const Node* parent = bar->getParent();
    const float edge = parent ? parent->convertToNodeSpace(Vec2(kScreenMargin, 0)).x : kScreenMargin;
    return edge + widthOf(bar) / 2;
}
}  // namespace

void slideScoreBar(Sprite* bar, float x, float seconds) {
    if (bar == nullptr) return;
    const float centre = std::max(x - widthOf(bar) / 2, leftmostCentre(bar));
    bar->runAction(MoveTo::create(seconds, Vec2(centre, bar->getPositionY())));
}

void showScoreBar(Sprite* bar, Label* label, int total, const Vec2& position) {
    if (bar == nullptr) return;
    Vec2 centre(position.x - widthOf(bar) / 2, position.y - heightOf(bar) / 2);
    if (centre.x < leftmostCentre(bar)) centre = Vec2(leftmostCentre(bar), position.y + heightOf(bar) / 2);
    bar->setPosition(centre);
    bar->setVisible(true);
    if (label) label->setString(std::to_string(total));
}

Rect screenBoxOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

void moveClearOf(Node* node, const std::vector<const Node*>& others) {
    if (node == nullptr || node->getParent() == nullptr) return;
    const Rect mine = screenBoxOf(node);
    std::vector<Rect> taken;
    for (const Node* other : others)
        if (other && other != node && other->isVisibleInTree()) taken.push_back(screenBoxOf(other));
    auto clearAt = [&](float rise) {
        Rect moved = mine;
        moved.origin.y += rise;
        for (const Rect& box : taken)
            if (moved.intersectsRect(box)) return false;
        return true;
    };
    if (clearAt(0)) return;
    std::vector<float> rises;
    for (const Rect& box : taken) {
        rises.push_back(box.getMaxY() - mine.getMinY() + 1);
        rises.push_back(box.getMinY() - mine.getMaxY() - 1);
    }
    std::sort(rises.begin(), rises.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    for (float rise : rises) {
        if (!clearAt(rise)) continue;
        const float scale = node->getParent()->getNodeToWorldTransform().d;
        node->setPositionY(node->getPositionY() + rise / (scale != 0 ? scale : 1.0f));
        return;
    }
}

void keepStatusBoxClear(UserHand* hand) {
    auto* table = dynamic_cast<Node*>(TableHost::findFrom(hand));
    if (table == nullptr) return;
    std::vector<Node*> nodes;
    table->collectNodesInDrawOrder(nodes, true);
    std::vector<const Node*> others;
    for (Node* node : nodes)
        if (auto* other = dynamic_cast<UserHand*>(node); other && other != hand)
            others.push_back(other->getStatusBox());
    moveClearOf(hand->getStatusBox(), others);
}

void pointArrowAt(Sprite* arrow, const Vec2& position, float cardHeight,
                  const std::vector<UserHand*>& hands) {
    if (arrow == nullptr) return;
    const float length = heightOf(arrow);
    arrow->setRotation(0);
    arrow->setPosition(position.x, position.y + cardHeight / 2 + length / 2);
    const Rect above = screenBoxOf(arrow);
    UserHand* current = nullptr;
    bool onOtherCards = false;
    for (UserHand* hand : hands) {
        if (hand == nullptr) continue;
        if (hand->getCardPosition() == position && !hand->getCardSprites().empty()) {
            current = hand;
            continue;
        }
        for (const DrawCard* card : hand->getCardSprites())
            if (card->isVisibleInTree() && screenBoxOf(card).intersectsRect(above)) onOtherCards = true;
    }
    if (!onOtherCards || current == nullptr || arrow->getParent() == nullptr) return;
    Rect cards = screenBoxOf(current->getCardSprites().front());
    for (const DrawCard* card : current->getCardSprites()) cards = cards.unionWithRect(screenBoxOf(card));
    const float middle = Director::getInstance()->getVisibleSize().width / 2;
    const float gap = 4;
    Vec2 beside;
    if (cards.getMidX() < middle) {
        arrow->setRotation(90);  // pointing left, at the cards
        beside = Vec2(cards.getMaxX() + gap + length / 2, cards.getMidY());
    } else {
        arrow->setRotation(-90);  // pointing right
        beside = Vec2(cards.getMinX() - gap - length / 2, cards.getMidY());
    }
    arrow->setPosition(arrow->getParent()->convertToNodeSpace(beside));
}

void drawChipStack(Node* parent, uint64_t amount, Vec2 at, int z, std::vector<RefPtr<Sprite>>& list) {
    GameManager* manager = GameManager::sharedGameManager();
    for (uint64_t value : ChipStack::chipsFor(amount)) {
        Sprite* chip =
            manager->createSpriteAndSetPosition(ChipStack::imageForChip(value), GameManager::kScaleX, at, 0);
        if (chip == nullptr) continue;
        at.y += 0.05f * heightOf(chip);
        parent->addChild(chip, z);
        list.emplace_back(chip);
    }
}

void removeChips(std::vector<RefPtr<Sprite>>& list) {
    std::vector<RefPtr<Sprite>> chips;
    chips.swap(list);
    for (const RefPtr<Sprite>& chip : chips) {
        chip->stopAllActions();
        chip->removeFromParent();
    }
}

}  // namespace piece_layout
