/*
 * Builds the action buttons from a table of pictures and places, and keeps each key's visible and
 * enabled state in step with its flag in TableButtons. build comes first, since it fills the key
 * array by tag. After that, button sets, single changes and hideAll all pass through setShown,
 * where flag and key change together. The hint glow is a separate sprite just below the menu that
 * is moved to whichever key it marks.
 */
#include "table/TableActionButtons.h"

#include "common/GameManager.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "menus/CardoriaKey.h"

using namespace engine;

namespace {

struct ButtonArt {
    int tag;
    const char* normal;
    const char* pressed;
    float x, y;  // in design points; buttons of one moment never share a place
};

// Two rows on the bottom panel, right of the balance: the turn's buttons, or betting's, or the
// after-deal choice, or the insurance offer.
constexpr float kRowTop = 112, kRowBottom = 48;
constexpr float kColumn1 = 669, kColumn2 = 812, kColumn3 = 955;
// Hit, Rebet, Insurance and Even Money share one place, as do Double, Deal, New Game and Decline
// All. Before showing a button, whatever held its place must be hidden, or the two lie on top of
// each other.
const ButtonArt kActionButtons[] = {
    {kSplitButton, "splitbutton.png", "splitbutton_tap.png", kColumn1, kRowBottom},
    {kStandButton, "standbutton.png", "standbutton_tap.png", kColumn2, kRowTop},
    {kHitButton, "hitbutton.png", "hitbutton_tap.png", kColumn1, kRowTop},
    {kSurrenderButton, "surrenderbutton.png", "surrenderbutton_tap.png", kColumn2, kRowBottom},
    {kDoubleButton, "doublebutton.png", "doublebutton_tap.png", kColumn3, kRowTop},
    {kDealButton, "dealbutton.png", "dealbutton_tap.png", kColumn3, kRowTop},
    {kClearBetsButton, "clearbetsbutton.png", "clearbetsbutton_tap.png", kColumn2, kRowTop},
    {kRebetButton, "rebetbutton.png", "rebetbutton_tap.png", kColumn1, kRowTop},
    {kRebetDoubleButton, "rebet2button.png", "rebet2button_tap.png", kColumn2, kRowTop},
    {kNewGameButton, "newgamebutton.png", "newgamebutton_tap.png", kColumn3, kRowTop},
    {kDeclineButton, "declinebutton.png", "declinebutton_tap.png", kColumn2, kRowTop},
    {kInsuranceButton, "insurebutton.png", "insurebutton_tap.png", kColumn1, kRowTop},
    {kEvenMoneyButton, "evenbutton.png", "evenbutton_tap.png", kColumn1, kRowTop},
    {kDeclineAllButton, "declineallbutton.png", "declineallbutton_tap.png", kColumn3, kRowTop},
    {kHintButton, "hintbutton.png", "hintbutton_tap.png", kColumn3, kRowBottom},
};

}  // namespace

void TableActionButtons::build(Layer* table, const Tapped& tapped) {
    GameManager* manager = GameManager::sharedGameManager();
    menu_ = Menu::create();
    table->addChild(menu_, 20);
    hintGlow_ = manager->createSpriteAndSetPosition("button_glow.png", GameManager::kScaleY, Vec2::ZERO, -1);
    // Without the glow picture the hint calls do nothing, and the buttons work as usual.
    if (hintGlow_) {
        hintGlow_->setVisible(false);
        table->addChild(hintGlow_, 19);
    }
    for (const ButtonArt& art : kActionButtons) {
        CardoriaKey* made = CardoriaKey::create(art.normal, art.pressed, GameManager::kScaleY,
                                                Vec2(art.x, art.y), tapped, art.tag);
        // A missing picture leaves its slot null, which the other methods allow for.
        if (!made) continue;
        menu_->addChild(made);
        // Split, tag 10, goes to slot 0 and Hint, tag 24, to slot 14. Every tag in kActionButtons
        // must lie in that range.
        keys_[art.tag - TableButtons::kFirstTag] = made;
    }
}

CardoriaKey* TableActionButtons::key(int tag) const {
    return TableButtons::isActionTag(tag) ? keys_[tag - TableButtons::kFirstTag] : nullptr;
}

// The flag changes even when the key has no picture, so isShown follows the table's rules rather
// than the sprites.
void TableActionButtons::setShown(int tag, bool shown) {
    if (!TableButtons::isActionTag(tag)) return;
    if (shown)
        shown_.show(tag);
    else
        shown_.hide(tag);
    if (CardoriaKey* made = key(tag)) {
        made->setVisible(shown);
        made->setEnabled(shown);
    }
}

void TableActionButtons::hideAll() {
    // Goes tag by tag, because TableButtons::hideAll would clear the flags and leave the keys on
    // screen.
    for (int tag = TableButtons::kFirstTag; tag <= TableButtons::kLastTag; ++tag) setShown(tag, false);
}

void TableActionButtons::apply(int set, bool hideMode) {
    // Takes the change from changeOf without applying it to shown_, as setShown updates flag and
    // key together.
    const TableButtons::Change change = TableButtons::changeOf(set, hideMode);
    for (int tag : change.hide) setShown(tag, false);
    for (int tag : change.show) setShown(tag, true);
}

void TableActionButtons::spendWaitingTaps() {
    for (CardoriaKey* made : keys_) {
        if (!made) continue;
        made->stopAllActions();
        // Stopping an action midway can leave the key at an in-between size, so its base scale is
        // put back.
        made->setScale(made->getBaseScale());
    }
}

void TableActionButtons::showHint(int tag) {
    CardoriaKey* made = key(tag);
    if (!made || !hintGlow_) return;
    const float scale = made->getScale();
    // The key's position is in its menu's space and the glow's in the table's; they agree as long
    // as the menu stays at the table's origin.
    hintGlow_->setPosition(made->getPosition());
    // Ends the pulse from an earlier hint, so that two never scale the glow at once.
    hintGlow_->stopAllActions();
    hintGlow_->setScale(scale);
    hintGlow_->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.5f, 1.1f * scale), ScaleTo::create(0.5f, 0.95f * scale), nullptr)));
    hintGlow_->setVisible(true);
}

void TableActionButtons::hideHint() {
    if (!hintGlow_ || !hintGlow_->isVisible()) return;
    hintGlow_->stopAllActions();
    hintGlow_->setVisible(false);
}
