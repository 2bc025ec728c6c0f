/*
 * Holds the rules for which buttons a set hides and shows, and one shown flag per action button.
 * changeOf only looks up the rule and touches no flag, so a caller can carry out the change
 * itself; apply also sets the flags. Tags outside the action range are ignored when set and read
 * as not shown.
 */
#include "table/TableButtons.h"

TableButtons::Change TableButtons::changeOf(int set, bool hideMode) {
    // The mode picks the group of rules first, so kActionRunningSet without hide mode changes
    // nothing.
    if (!hideMode) {
        switch (set) {
            case kInsuranceOfferSet:
                // Insurance and Even Money share a place, so each offer hides the other's button.
                return {{kEvenMoneyButton}, {kDeclineButton, kInsuranceButton, kDeclineAllButton}};
            case kAfterDealSet:
                // Sets like this one only add buttons; those of the moment before stay until the
                // caller hides them.
                return {{}, {kRebetButton, kRebetDoubleButton, kNewGameButton}};
            case kBetsOnTableSet:
                return {{}, {kDealButton, kClearBetsButton}};
            case kFirstDecisionSet:
                return {{}, {kHitButton, kStandButton, kDoubleButton, kSurrenderButton, kHintButton}};
            case kFreshHandSet:
                return {{}, {kDoubleButton, kSurrenderButton, kHitButton, kStandButton}};
            case kSplitAllowedSet:
                return {{}, {kSplitButton}};
            case kHitAndStandSet:
                return {{}, {kHitButton, kStandButton}};
            case kEvenMoneyOfferSet:
                return {{kInsuranceButton, kDeclineAllButton}, {kEvenMoneyButton, kDeclineButton}};
            default:
                return {};
        }
    }
    switch (set) {
        case kHideSurrenderSet:
            return {{kSurrenderButton}, {}};
        case kActionRunningSet:
            // Hint is not in this set and keeps its state.
            return {{kSplitButton, kDoubleButton, kSurrenderButton, kStandButton, kHitButton}, {}};
        default:
            return {};
    }
}

TableButtons::Change TableButtons::apply(int set, bool hideMode) {
    Change change = changeOf(set, hideMode);
    // Hides run first, so a tag in both lists would end up shown.
    for (int tag : change.hide) hide(tag);
    for (int tag : change.show) show(tag);
    return change;
}

void TableButtons::show(int tag) {
    if (isActionTag(tag)) shown_[tag - kFirstTag] = true;
}

void TableButtons::hide(int tag) {
    if (isActionTag(tag)) shown_[tag - kFirstTag] = false;
}

void TableButtons::hideAll() {
    shown_.fill(false);
}

bool TableButtons::isShown(int tag) const {
    return isActionTag(tag) && shown_[tag - kFirstTag];
}

std::vector<int> TableButtons::shownTags() const {
    std::vector<int> tags;
    for (int tag = kFirstTag; tag <= kLastTag; ++tag)
        if (isShown(tag)) tags.push_back(tag);
    return tags;
}
