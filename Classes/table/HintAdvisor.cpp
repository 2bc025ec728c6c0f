/*
 * Suggests a move from the hand's total and maps it to a button tag.
 */
#include "table/HintAdvisor.h"

#include "table/TableButtons.h"

// The random ranges rely on stand, hit and double being consecutive values. A kept choice ignores
// a changed total up to 16 until clear().
int HintAdvisor::suggest(int total, bool doubleShown) {
    if (total > 16) return kStand;  // not kept: a stand is never random
    if (choice_ == kNone) {
        if (total >= 11)
            choice_ = random_(kStand, doubleShown ? kDouble : kHit);
        else
            choice_ = doubleShown ? random_(kHit, kDouble) : kHit;
    }
    return choice_;
}

int HintAdvisor::buttonOf(int choice) {
    switch (choice) {
        case kStand:
            return kStandButton;
        case kHit:
            return kHitButton;
        case kDouble:
            return kDoubleButton;
        default:
            return 0;
    }
}
