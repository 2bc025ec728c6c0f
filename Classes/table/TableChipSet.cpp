/*
 * Lays out the chips along the bottom panel and handles picking one or dragging it to a seat.
 * build fills chips_ once, and showing and selecting walk that list. hover and drop both test the
 * bet circles of the seats' first hands in the order given and settle on the first one under the
 * point.
 */
#include "table/TableChipSet.h"

#include "common/GameManager.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "player/DataModel.h"
#include "table/BlackJackChip.h"
#include "table/BlackJackUserHand.h"
#include "table/UserHand.h"

using namespace engine;

void TableChipSet::build(Layer* table, const Sprite* bottomPanel) {
    DataModel* data = DataModel::sharedDataModel();
    const Size size = Director::getInstance()->getVisibleSize();
    // Without a panel the layout falls back to the full screen width and a height of 150.
    const float panelWidth = bottomPanel ? bottomPanel->getBoundingBox().size.width : size.width;
    const float panelHeight = bottomPanel ? bottomPanel->getBoundingBox().size.height : 150;
    const float panelLeft = bottomPanel ? bottomPanel->getBoundingBox().getMinX() : 0;
    Vec2 position(panelLeft + panelWidth * 0.04f + 30, panelHeight * 0.70f);
    const float drops[] = {0.51f, 0.39f, 0.05f};
    // Chip 4 is leftmost and chip 1 rightmost.
    for (int number = 4; number >= 1; --number) {
        BlackJackChip* chip =
            BlackJackChip::create(data->getImageOfChip(number), data->getTapImageOfChip(number), 1, position,
                                  data->getChipTag(number));
        // Skipped before the position moves on, so the next chip takes the free place.
        if (!chip) continue;
        table->addChild(chip, 5);
        chips_.push_back(chip);
        const Size chipSize = chip->getBoundingBox().size;
        // The index 4 - number runs from 0 to 2 for chips 4 to 2; chip 1 has no neighbour to place
        // and would read past the three drops.
        if (number > 1)
            position = Vec2(position.x + chipSize.width, position.y - drops[4 - number] * chipSize.height);
    }
    // The last chip made, normally chip 1, starts out highlighted.
    if (!chips_.empty()) chips_.back()->selectChipAnimation();
}

void TableChipSet::setShown(bool shown) {
    for (BlackJackChip* chip : chips_) {
        chip->setVisible(shown);
        // A hidden chip must not take touches either.
        chip->setTouchEnabled(shown);
    }
}

void TableChipSet::select(BlackJackChip* chip) {
    GameManager::sharedGameManager()->playEffectSound("chips_collect.mp3");
    DataModel::sharedDataModel()->setSelectedChipValue(chip->getChipValue());
    // This stops the chosen chip's animation as well, so its highlight has to be started after
    // this call.
    for (BlackJackChip* other : chips_) other->stopAnimation();
}

void TableChipSet::drop(BlackJackChip* chip, const Vec2& location,
                        const std::vector<BlackJackUserHand*>& seats) {
    for (BlackJackUserHand* seat : seats) {
        UserHand* first = seat->getFirstHand();
        ui::Button* circle = first->getBetCircle();
        if (!circle || !circle->hitTest(location)) continue;
        GameManager::sharedGameManager()->playEffectSound("chips_collect.mp3");
        // Bets the value of the dragged chip, whichever chip is selected.
        first->chipsAddOnBetAmountCallback(uint64_t(chip->getChipValue()));
        if (Sprite* glow = first->getCircleGlow()) glow->setVisible(false);
        // One drop makes one bet, even where circles overlap; a drop outside them all changes
        // nothing.
        return;
    }
}

void TableChipSet::hover(const Vec2& location, const std::vector<BlackJackUserHand*>& seats) {
    bool found = false;
    for (BlackJackUserHand* seat : seats) {
        UserHand* first = seat->getFirstHand();
        ui::Button* circle = first->getBetCircle();
        Sprite* glow = first->getCircleGlow();
        if (!circle || !glow) continue;
        // Once one circle is lit the rest are switched off, and a point over none of them clears
        // every glow.
        const bool over = !found && circle->hitTest(location);
        glow->setVisible(over);
        found = found || over;
    }
}
