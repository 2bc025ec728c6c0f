#include "table/PieceLayout.h"

#include <string>

#include "app/GameManager.h"
#include "engine/actions/Actions.h"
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

void slideScoreBar(Sprite* bar, float x, float seconds) {
    if (bar) bar->runAction(MoveTo::create(seconds, Vec2(x - widthOf(bar) / 2, bar->getPositionY())));
}

void showScoreBar(Sprite* bar, Label* label, int total, const Vec2& position) {
    if (bar == nullptr) return;
    bar->setPosition(position.x - widthOf(bar) / 2, position.y - heightOf(bar) / 2);
    bar->setVisible(true);
    if (label) label->setString(std::to_string(total));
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
