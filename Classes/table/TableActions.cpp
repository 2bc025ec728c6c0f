/*
 * Sends a button's tag to the matching handler of the table and ignores any tag it doesn't know.
 * It does not check whether the button is shown, so that must be settled before the call.
 */
#include "table/TableActions.h"

#include "table/GameScene.h"
#include "table/TableButtons.h"

// A new button needs a case here as well as an entry in the picture table of TableActionButtons.
void TableActions::run(GameScene& table, int tag) {
    switch (tag) {
        case kSplitButton:
            table.clickOnSplitBtn();
            break;
        case kStandButton:
            table.standByPlayer();
            break;
        case kHitButton:
            table.clickOnHitBtn();
            break;
        case kSurrenderButton:
            table.clickOnSurrenderBtn();
            break;
        case kDoubleButton:
            table.clickOnDoublingDownBtn();
            break;
        case kDealButton:
            table.clickOnDealBtn(true);
            break;
        case kClearBetsButton:
            table.clickOnclearDealBtn();
            break;
        case kRebetButton:
            table.clickOnRepeatDealBtn();
            break;
        case kRebetDoubleButton:
            table.clickOnRebetDoubleBtn();
            break;
        case kNewGameButton:
            table.clickOnNewGameBtn();
            break;
        case kDeclineButton:
        case kInsuranceButton:
        case kEvenMoneyButton:
            // The three answers share one handler: 1 insures, 2 declines, 3 takes even money. The
            // offer ends only when it returns true.
            if (table.clickOnInsuranceBtn(tag == kInsuranceButton ? 1 : tag == kEvenMoneyButton ? 3 : 2))
                table.endInsuranceOffer();
            break;
        case kDeclineAllButton:
            table.declineAllInsurance();
            break;
        case kHintButton:
            table.hintForCurrentHand();
            break;
        default:
            break;
    }
}
