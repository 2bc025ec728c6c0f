/*
 * Measures table pieces, places score bars, moves a node off others it overlaps, and builds and
 * removes chip stacks. Sizes are content size times the node's own scale, while overlap is judged
 * in screen coordinates and converted back to the parent's.
 */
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
    // The margin is a screen position, so it is converted into the parent's space before being
    // compared with the bar's x.
    const float edge = parent ? parent->convertToNodeSpace(Vec2(kScreenMargin, 0)).x : kScreenMargin;
    return edge + widthOf(bar) / 2;
}
}  // namespace

void slideScoreBar(Sprite* bar, float x, float seconds) {
    if (bar == nullptr) return;
    // x is the right edge: a bar 40 wide sent to x 100 gets its centre at 80, unless that would
    // cross the left margin.
    const float centre = std::max(x - widthOf(bar) / 2, leftmostCentre(bar));
    bar->runAction(MoveTo::create(seconds, Vec2(centre, bar->getPositionY())));
}

void showScoreBar(Sprite* bar, Label* label, int total, const Vec2& position) {
    if (bar == nullptr) return;
    Vec2 centre(position.x - widthOf(bar) / 2, position.y - heightOf(bar) / 2);
    // Adding half the height instead of subtracting it lifts the bar above the corner, so the
    // shift to the right does not cover what lies beside it.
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
        // Each box offers two moves, just above it and just below it, with a gap of one point. A
        // node spanning 10 to 30 against a box spanning 20 to 50 can rise 41 or drop 11, so the
        // drop is tried first.
        rises.push_back(box.getMaxY() - mine.getMinY() + 1);
        rises.push_back(box.getMinY() - mine.getMaxY() - 1);
    }
    std::sort(rises.begin(), rises.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    for (float rise : rises) {
        // A move that clears one box may land on another, so each is tested against them all.
        if (!clearAt(rise)) continue;
        const float scale = node->getParent()->getNodeToWorldTransform().d;
        // The rise is in screen points; dividing by the parent's vertical scale turns it into the
        // parent's units.
        node->setPositionY(node->getPositionY() + rise / (scale != 0 ? scale : 1.0f));
        return;
    }
}

void drawChipStack(Node* parent, uint64_t amount, Vec2 at, int z, std::vector<RefPtr<Sprite>>& list) {
    GameManager* manager = GameManager::sharedGameManager();
    for (uint64_t value : ChipStack::chipsFor(amount)) {
        Sprite* chip =
            manager->createSpriteAndSetPosition(ChipStack::imageForChip(value), GameManager::kScaleX, at, 0);
        if (chip == nullptr) continue;
        // Raises the position for the next chip only; a chip that could not be created leaves no
        // gap.
        at.y += 0.05f * heightOf(chip);
        parent->addChild(chip, z);
        list.emplace_back(chip);
    }
}

void removeChips(std::vector<RefPtr<Sprite>>& list) {
    std::vector<RefPtr<Sprite>> chips;
    // The local list keeps the chips alive until the loop is done, even once their parent lets go
    // of them.
    chips.swap(list);
    for (const RefPtr<Sprite>& chip : chips) {
        chip->stopAllActions();
        chip->removeFromParent();
    }
}

}  // namespace piece_layout
